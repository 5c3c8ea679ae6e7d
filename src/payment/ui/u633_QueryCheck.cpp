/*
 * Takes a cheque's details on a 1024 by 768 window, asks whether the cheque is usable and records
 * both the answer and a later use. Typed gathers the inputs into one TCheque, Inquire sends and
 * stores it, and a positive answer keeps that copy in inquired_. Use works from this copy alone,
 * so an inquiry has to succeed before it within the same opening. The shared F403_keyboard is
 * shown with the window, follows the field that was pressed and is closed in done.
 */
#include "payment/ui/u633_QueryCheck.h"

#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "shell/ui/u401_Dialog.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

const QString kLogPrefix = QStringLiteral("TF633_QueryCheck:");
const QString kFontFamily = QStringLiteral("NanumGothic");
const QColor kKeyFace(0x3d, 0x4b, 0x60);

// Builds a label and its input inside one rectangle: the label takes 130 pixels and the input
// starts at 140, so {30, 80, 420, 44} puts the input at x 170 with a width of 280. A maxLength of
// 0 keeps Qt's default limit. The digit validator is owned by the input and accepts an empty field
// too.
QLineEdit* Edit(QWidget* parent, const QString& name, int tag, const QString& caption, int maxLength, bool digits,
                const QRect& place)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(place.x(), place.y(), 130, place.height());
    label->setFont(QFont(kFontFamily, 14, QFont::Bold));
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setProperty("Tag", tag);
    e->setGeometry(place.x() + 140, place.y(), place.width() - 140, place.height());
    e->setFont(QFont(kFontFamily, 16));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (digits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

QPushButton* Button(QWidget* parent, const QString& name, int tag, const QString& caption, const QRect& place)
{
    QPushButton* b = MakeDialogButton(parent, name, tag, kKeyFace);
    b->setText(caption);
    b->setGeometry(place);
    b->setFont(QFont(kFontFamily, 15, QFont::Bold));
    return b;
}

} // namespace

TF633_QueryCheck::TF633_QueryCheck(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F633_QueryCheck"));
    setWindowTitle(QStringLiteral("수표조회"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setStyleSheet(QStringLiteral("TF633_QueryCheck { background: #eef1f5; }"));
    auto* title = new QLabel(QStringLiteral("수표조회"), this);
    title->setGeometry(30, 14, 300, 44);
    title->setFont(QFont(kFontFamily, 22, QFont::Bold));

    edt_Num1 = Edit(this, QStringLiteral("edt_Num1"), 1201, QStringLiteral("수표번호"), 8, true, {30, 80, 420, 44});
    edt_Num21 = Edit(this, QStringLiteral("edt_Num21"), 1202, QStringLiteral("은행코드"), 2, true, {30, 134, 260, 44});
    edt_Num22 = Edit(this, QStringLiteral("edt_Num22"), 1203, QStringLiteral("지점코드"), 4, false, {300, 134, 300, 44});
    edt_Num3 = Edit(this, QStringLiteral("edt_Num3"), 1204, QStringLiteral("계좌번호"), 6, true, {30, 188, 420, 44});
    dt_Check = Edit(this, QStringLiteral("dt_Check"), 0, QStringLiteral("발행일자"), 8, true, {30, 242, 420, 44});
    dt_Check->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dt_Check->setPlaceholderText(QStringLiteral("(예: 20120501)"));
    auto* amountLabel = new QLabel(QStringLiteral("금    액"), this);
    amountLabel->setGeometry(30, 296, 130, 44);
    amountLabel->setFont(QFont(kFontFamily, 14, QFont::Bold));
    edt_NumAmount = new QComboBox(this);
    edt_NumAmount->setObjectName(QStringLiteral("edt_NumAmount"));
    edt_NumAmount->setGeometry(170, 296, 280, 44);
    edt_NumAmount->setFont(QFont(kFontFamily, 16));
    edt_NumAmount->setEditable(true);
    edt_NumAmount->addItems({QStringLiteral("100000"), QStringLiteral("300000"), QStringLiteral("500000"),
                             QStringLiteral("1000000")});
    edt_C1 = Edit(this, QStringLiteral("edt_C1"), 1206, QStringLiteral("이서명"), 0, false, {490, 80, 500, 44});
    edt_C2 = Edit(this, QStringLiteral("edt_C2"), 1207, QStringLiteral("고객정보"), 0, false, {490, 134, 500, 44});
    edt_C3 = Edit(this, QStringLiteral("edt_C3"), 1208, QStringLiteral("주  소"), 0, false, {490, 188, 500, 44});

    btn_QueryCheck = Button(this, QStringLiteral("btn_QueryCheck"), 501, QStringLiteral("수표 조회"), {490, 296, 160, 60});
    TavroTrnBtn3 = Button(this, QStringLiteral("TavroTrnBtn3"), 502, QStringLiteral("사용 내역"), {660, 296, 160, 60});
    TavroTrnBtn2 = Button(this, QStringLiteral("TavroTrnBtn2"), 503, QStringLiteral("수표 사용"), {830, 296, 160, 60});
    TavroTrnBtn1 = Button(this, QStringLiteral("TavroTrnBtn1"), -1, QStringLiteral("닫 기"), {900, 14, 100, 48});
    // Stays disabled until SetChequeList supplies something to open.
    TavroTrnBtn3->setEnabled(false);
    connect(TavroTrnBtn3, &QPushButton::clicked, this, [this] {
        UpdateLog(kLogPrefix + TavroTrnBtn3->text());
        if (openList_)
            openList_(this);
    });

    // The log line is written after Inquire returns, so it follows whatever the inquiry and its
    // message boxes do.
    connect(btn_QueryCheck, &QPushButton::clicked, this, [this] {
        Inquire();
        UpdateLog(kLogPrefix + btn_QueryCheck->text());
    });
    connect(TavroTrnBtn2, &QPushButton::clicked, this, [this] { Use(); });
    connect(TavroTrnBtn1, &QPushButton::clicked, this, [this] {
        UpdateLog(kLogPrefix + TavroTrnBtn1->text());
        done(mrCancel);
    });
    // A full field hands on to the next one.
    const std::pair<QLineEdit*, QLineEdit*> chain[] = {{edt_Num1, edt_Num21}, {edt_Num21, edt_Num22},
                                                       {edt_Num22, edt_Num3}};
    for (const auto& [from, to] : chain)
        connect(from, &QLineEdit::textChanged, this, [from, to](const QString& text) {
            // The chained fields all have a positive maximum, so clearing one never moves the
            // focus. The eighth digit of edt_Num1 does: it hands over to edt_Num21, with the old
            // text there selected so that typing replaces it.
            if (text.size() >= from->maxLength()) {
                to->setFocus();
                to->selectAll();
            }
        });
    // The amount combo box is not in this list, so its events do not pass through eventFilter.
    for (QLineEdit* e : {edt_Num1, edt_Num21, edt_Num22, edt_Num3, edt_C1, edt_C2, edt_C3, dt_Check})
        e->installEventFilter(this);
}

// Serves two purposes for the watched inputs: a mouse press aims the on-screen keyboard at the
// pressed field, and Escape is taken over while the field holds text. Presses are passed on, so
// the field still gets its focus and cursor.
bool TF633_QueryCheck::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on the issue date empties it, so a new date is typed from the start and need not
        // be corrected in place.
        if (edit == dt_Check)
            dt_Check->clear();
        if (F403_keyboard)
            F403_keyboard->CurrEdit = edit;
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
               && !edit->text().isEmpty()) {
        // Escape empties a filled field; in an empty one it closes the window.
        edit->clear();
        // Consuming the key matters: QDialog would otherwise treat the same Escape as a rejection
        // and close the window.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// May be called again to replace the opener; an empty function disables the button.
void TF633_QueryCheck::SetChequeList(std::function<void(QWidget*)> open)
{
    openList_ = std::move(open);
    TavroTrnBtn3->setEnabled(bool(openList_));
}

void TF633_QueryCheck::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(0, 0);
    // The window object can be shown repeatedly. Without this reset, a cheque accepted in an
    // earlier opening could be used without a new inquiry.
    inquired_.reset();
    edt_Num1->setFocus();
    if (F403_keyboard) {
        F403_keyboard->CurrEdit = edt_Num1;
        F403_keyboard->pCurrForm = this;
        F403_keyboard->move(70, 480);
        F403_keyboard->show();
    }
}

// QDialog's own reject ends here as well, so the keyboard is closed for Escape just as for the
// buttons.
void TF633_QueryCheck::done(int r)
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
    QDialog::done(r);
}

// Copies the inputs as they stand, without checking that they are filled. The amount must be a
// plain integer: " 100000 " gives 100000, while "100,000", empty text or a number too large for
// int gives 0.
TCheque TF633_QueryCheck::Typed() const
{
    bool ok = false;
    const int face = edt_NumAmount->currentText().trimmed().toInt(&ok);
    return {edt_Num1->text(), edt_Num21->text(), edt_Num22->text(), edt_Num3->text(), dt_Check->text(),
            ok ? face : 0, edt_C1->text(), edt_C2->text(), edt_C3->text()};
}

// The inputs are read once, so the inquiry, the stored record and inquired_ all describe the same
// cheque. Every inquiry is stored with its outcome, and a failed one also discards a cheque
// accepted earlier.
void TF633_QueryCheck::Inquire()
{
    const TCheque cheque = Typed();
    QString message;
    if (InquireCheque(cheque, message)) {
        PosDialog(QStringLiteral("사용 가능한 수표입니다.(") + message + QStringLiteral(")"), dtOK, 2000);
        StoreCheque(cheque, true);
        inquired_ = cheque;
    } else {
        PosDialog(QStringLiteral("사용할 수 없는 수표입니다.(") + message + QStringLiteral(")"), dtOK, 2000);
        StoreCheque(cheque, false);
        inquired_.reset();
    }
}

void TF633_QueryCheck::Use()
{
    // This check also guards the dereference below: pcAmount is 0 whenever inquired_ is empty, and
    // a face value that maps to amount 0 stops here too.
    if (pcAmount() == 0) {
        PosDialog(QStringLiteral("사용할 수표를 먼저 조회해 주세요."), dtOK, 2000);
        return;
    }
    // The use is stored before the window closes with mrOk; no new inquiry is made.
    StoreCheque(*inquired_, true);
    UpdateLog(kLogPrefix + TavroTrnBtn2->text());
    done(mrOk);
}
