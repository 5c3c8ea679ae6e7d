/*
 * Runs a card point window whose numbers live in the texts of read-only edits and are parsed again
 * for each calculation. Keypad and inquiry presses come through KeyUp to Press, which edits
 * CurrEdit, starts the inquiry or passes the tag to the derived class's Command. The event filter
 * on the edits feeds card reader keys to CardReaderKey and turns a touch into a new CurrEdit.
 * QueryOKCash fills the current and usable points; ProposePoints and Recompute work from those and
 * hand their result to SetPoints, which refreshes the dependent fields.
 */
#include "payment/ui/PointWindow.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "records/ApprovalPoints.h"
#include "controls/NumPad.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Read-only keeps typed characters out of the edit itself; its text changes through setText() from
// the keypad, the card reader and the calculations. The edit starts 132 into the place, so a place
// 360 wide leaves it 228.
QLineEdit* PointField(QWidget* parent, const char* name, const QString& caption, int tag, QRect at)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(at.x(), at.y(), 130, at.height());
    label->setFont(TouchFont(11, true));
    // A caption wider than its place takes two lines in a smaller type.
    if (label->fontMetrics().horizontalAdvance(caption) > label->width()) {
        label->setFont(TouchFont(9, true));
        label->setWordWrap(true);
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setProperty("Tag", tag);
    edit->setGeometry(at.x() + 132, at.y(), at.width() - 132, at.height());
    edit->setFont(TouchFont(13, true));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setReadOnly(true);
    edit->setText(QStringLiteral("0"));
    return edit;
}

} // namespace

TPointWindow::TPointWindow(const QString& objectName, const QString& caption, const QString& memoName,
                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(760, 560);
    setAutoFillBackground(true);
    auto* title = new QLabel(caption, this);
    title->setGeometry(0, 0, 700, 44);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(TouchFont(16, true));
    auto* close = new TTavroTrnBtn(this);
    close->setObjectName(QStringLiteral("TavroTrnBtn3"));
    close->Tag = 605;
    close->SetCaption(QStringLiteral("X"));
    close->setGeometry(716, 4, 40, 40);
    close->OnClick = [this](TTouchControl* s) {
        UpdateLog(LogPrefix() + static_cast<TTavroTrnBtn*>(s)->Caption());
        done(mrCancel);
    };

    edt_Amount = PointField(this, "edt_Amount", QStringLiteral("총결제금액"), 0, {12, 52, 360, 34});
    edt_Balance = PointField(this, "edt_Balance", QStringLiteral("잔여  금액"), 0, {12, 90, 360, 34});
    edt_CardNo = PointField(this, "edt_CardNo", QStringLiteral("카드번호"), 1100, {12, 128, 360, 34});
    edt_CardNo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Press appends digits to the text, so the "0" that PointField puts in would stay in front of
    // the card number.
    edt_CardNo->clear();
    edt_YY = PointField(this, "edt_YY", QStringLiteral("유효기간 년"), 1101, {12, 166, 200, 34});
    edt_MM = PointField(this, "edt_MM", QStringLiteral("월"), 1102, {216, 166, 156, 34});
    edt_Pass = PointField(this, "edt_Pass", QStringLiteral("비밀번호"), 1103, {12, 204, 360, 34});
    edt_Pass->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {edt_YY, edt_MM, edt_Pass})
        e->clear();
    edt_CurrPoint = PointField(this, "edt_CurrPoint", QStringLiteral("현재 포인트"), 0, {12, 242, 360, 34});
    edt_Usable = PointField(this, "edt_Usable", QStringLiteral("가용 포인트"), 0, {12, 280, 360, 34});
    edt_UsePoint = PointField(this, "edt_UsePoint", QStringLiteral("포인트 사용"), 1111, {12, 318, 360, 34});
    edt_ExtraPoint = PointField(this, "edt_ExtraPoint", QStringLiteral("잔여 총 포인트"), 0, {12, 356, 360, 34});
    edt_UsablePoint = PointField(this, "edt_UsablePoint", QStringLiteral("사용 가능한 잔여 포인트"), 0,
                                 {12, 394, 360, 34});
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(memoName);
    memo_->setReadOnly(true);
    memo_->setGeometry(12, 434, 360, 116);
    body_ = new QWidget(this);
    body_->setGeometry(384, 52, 364, 200);
    // Has to follow the PointField calls: findChildren() sees the edits that exist at this moment,
    // and one that a derived class adds later gets no filter from here.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { KeyUp(s); };
    NumPad::Build(this, {384, 260, 364, 290}, up);
    auto* inquiry = new TTavroImgBtn(this);
    inquiry->setObjectName(QStringLiteral("btn_Query"));
    inquiry->Tag = 603;
    inquiry->SetCaption(QStringLiteral("조회"));
    inquiry->setFont(TouchFont(11, true));
    // This place lies inside the area of body_. The button shows because a sibling created later
    // is stacked above an earlier one.
    inquiry->setGeometry(384, 128, 80, 34);
    inquiry->OnMouseUp = up;
    CurrEdit = edt_CardNo;
}

QString TPointWindow::CardData() const
{
    return PointCardData(edt_CardNo->text(), edt_YY->text(), edt_MM->text());
}

void TPointWindow::Note(const QString& line)
{
    memo_->appendPlainText(line);
}

Currency TPointWindow::Points() const
{
    return StrCmInt(edt_UsePoint->text());
}

// A failed request sets both point fields to 0, while the memo shows the message either way.
// pbQuery keeps the outcome after the call.
void TPointWindow::QueryOKCash()
{
    QString message;
    int usable = 0;
    int total = 0;
    pbQuery = RequestApprovalPoints(*DM, 4, Currency(), Currency(), CardData(), QString(), QString(), QString(),
                                    QString(), QString(), false, Clock().now(), message, usable, total);
    edt_CurrPoint->setText(IntCmStr(pbQuery ? Currency(total) : Currency()));
    edt_Usable->setText(IntCmStr(pbQuery ? Currency(usable) : Currency()));
    memo_->setPlainText(message);
}

// Writes the points as given, without a limit of its own; Recompute and ProposePoints run
// AllowedPoints first. With an amount of 10,000, 5,000 current points, 3,000 usable and 2,000 to
// use, edt_ExtraPoint becomes 3,000, edt_UsablePoint 1,000 and edt_Balance 8,000.
void TPointWindow::SetPoints(Currency points)
{
    edt_UsePoint->setText(IntCmStr(points));
    edt_ExtraPoint->setText(IntCmStr(StrCmInt(edt_CurrPoint->text()) - points));
    edt_UsablePoint->setText(IntCmStr(StrCmInt(edt_Usable->text()) - points));
    edt_Balance->setText(IntCmStr(StrCmInt(edt_Amount->text()) - points));
}

// Reads the points-to-use field and writes the allowed value back into the same field, so the
// typed figure is gone when the rules change it.
void TPointWindow::Recompute()
{
    SetPoints(AllowedPoints(Points(), StrCmInt(edt_Amount->text()), StrCmInt(edt_Usable->text()),
                            {gConfig.StaticOKRatio, gConfig.MaxOKRatio}));
}

// The proposal goes through AllowedPoints as well, which holds it to the same rules that Recompute
// applies to a typed value.
void TPointWindow::ProposePoints()
{
    SetPoints(AllowedPoints(ProposedPoints(StrCmInt(edt_Amount->text()), StrCmInt(edt_Usable->text()), Points(),
                                           {gConfig.StaticOKRatio, gConfig.MaxOKRatio}),
                            StrCmInt(edt_Amount->text()), StrCmInt(edt_Usable->text()),
                            {gConfig.StaticOKRatio, gConfig.MaxOKRatio}));
}

void TPointWindow::Touch(QLineEdit* edit)
{
    CurrEdit = edit;
    edit->setFocus();
    edit->selectAll();
}

void TPointWindow::CardReaderKey(const QString& text, bool enter)
{
    // psCardNo is moved to the field and emptied before processEvents(), which can deliver further
    // keys; those then start a new reading instead of joining this one. The call also lets the
    // number be painted before the request starts.
    if (enter) {
        edt_CardNo->setText(psCardNo);
        psCardNo.clear();
        QApplication::processEvents();
        QueryOKCash();
        return;
    }
    for (QChar c : text)
        if (c != u';' && c != u'?')
            psCardNo += c;
}

void TPointWindow::Press(int tag)
{
    if (tag >= 0 && tag <= 9) {
        if (CurrEdit)
            CurrEdit->setText(CurrEdit->text() + QString::number(tag));
        // Comes after the digit is in the text, so the derived class reads the new value.
        if (CurrEdit == edt_UsePoint)
            UsePointTyped();
        return;
    }
    if (tag == NumPad::tagBack) {
        if (CurrEdit)
            CurrEdit->setText(CurrEdit->text().chopped(std::min<int>(1, CurrEdit->text().size())));
        return;
    }
    if (tag == 603) {
        // The inquiry button needs at least 16 characters. Enter from the reader calls QueryOKCash
        // directly.
        if (edt_CardNo->text().size() > 15)
            QueryOKCash();
        else
            PosDialog(QStringLiteral("카드번호를 정확하게 입력해주세요."), dtOK, 3000);
        return;
    }
    Command(tag);
}

void TPointWindow::KeyUp(TTouchControl* key)
{
    // The cast holds only for TTavroImgBtn controls, so the handler must not be given to another
    // kind of control.
    auto* b = static_cast<TTavroImgBtn*>(key);
    Press(b->Tag);
}

bool TPointWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Returning true keeps these keys from the edit and from the dialog, where Enter could
        // press a default button. Keys without text, such as Shift and the arrows, pass on.
        if (enter || !key->text().isEmpty()) {
            CardReaderKey(key->text(), enter);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        Touch(edit);
        // The proposal is written before Touched runs, so an override already sees the new points.
        if (edit == edt_UsePoint)
            ProposePoints();
        Touched(edit);
    }
    return QDialog::eventFilter(watched, event);
}

void TPointWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each opening starts without an inquiry result. pbCashMode is left alone because the opener
    // sets it before the window is shown.
    pbSst = false;
    pbQuery = false;
    Touch(edt_CardNo);
}

void TPointWindow::done(int result)
{
    // Delivers pending events while the window is still open, before the base call hides it.
    QApplication::processEvents();
    QDialog::done(result);
}
