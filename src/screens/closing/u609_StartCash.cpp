/*
 * Shows a modal pad on which the opening float is typed or counted, and records it through
 * DM->StartCash. Showing the dialog runs FormShow, which starts the amount at 0 and replaces it
 * with a float already recorded. The buttons then go through btn_MnuMouseUp to Command, which
 * edits edt_StartCash, opens the count by denomination or ends the dialog. The edit's text is the
 * amount itself, with no number kept beside it: edt_StartCashChange reformats it after a change
 * and RecordFloat parses it on OK.
 */
#include "screens/closing/u609_StartCash.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/TextHelpers.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u405_Dialog.h"
#include "controls/ModalSeam.h"
#include "screens/closing/u610_CountCash.h"

#include <exception>

TF609_StartCash* F609_StartCash = nullptr;

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kLogPrefix = QStringLiteral("TF609_StartCash:");

// The pad adds no digit beyond ten (billions of won, more than any drawer
// holds), which keeps the amount far inside the money range.
constexpr int kMaxDigits = 10;

const QColor kDigitFace(0x3d, 0x4b, 0x60);
const QColor kKeyFace(0x7d, 0x87, 0x96);
const QColor kOkFace(0x2e, 0x8b, 0x57);
const QColor kCancelFace(0x9a, 0x4a, 0x4a);

// Passes over the commas, so the limit applies to the number and not to the length of its text:
// "1,234" counts 4.
int DigitCount(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += c.isDigit() ? 1 : 0;
    return n;
}

} // namespace

// Cuts by position without checking the content. An empty number gives an empty text and not two
// bare hyphens; "12345" gives "123-45-", and characters after the tenth are dropped.
QString RegNoText(const QString& regNo)
{
    if (regNo.isEmpty())
        return QString();
    return regNo.mid(0, 3) + u'-' + regNo.mid(3, 2) + u'-' + regNo.mid(5, 5);
}

TF609_StartCash::TF609_StartCash(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF609_StartCash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(420, 586);
    setFont(QFont(kFontFamily, 12));

    // The title bar hands its caption label back through lb_Caption, so this call has to come
    // before the label's first use.
    img_Title = MakeMenuDialogTitle(this, &lb_Caption);
    lb_Caption->setText(QStringLiteral("영업준비금"));
    btn_Close = MakeDialogButton(img_Title, QStringLiteral("btn_Close"), tagClose, kKeyFace);
    btn_Close->setText(QStringLiteral("닫 기"));
    btn_Close->setGeometry(326, 5, 84, 30);
    btn_Close->setFont(QFont(kFontFamily, 11, QFont::Bold));
    connect(btn_Close, &QPushButton::clicked, this, [this] { btn_MnuMouseUp(btn_Close); });
    btn_Count = MakeDialogButton(img_Title, QStringLiteral("btn_Count"), tagCount, kKeyFace);
    btn_Count->setText(QStringLiteral("화폐권"));
    btn_Count->setGeometry(236, 5, 84, 30);
    btn_Count->setFont(QFont(kFontFamily, 11, QFont::Bold));
    connect(btn_Count, &QPushButton::clicked, this, [this] { btn_MnuMouseUp(btn_Count); });

    pnl_Info = new QFrame(this);
    pnl_Info->setObjectName(QStringLiteral("pnl_Info"));
    pnl_Info->setGeometry(15, 52, 390, 80);
    pnl_Info->setStyleSheet(QStringLiteral(
        "QFrame#pnl_Info { background: white; border: 1px solid #b8c2d0; border-radius: 6px; }"));
    const auto infoLabel = [this](const QString& name, const QRect& place, int size, bool bold) {
        auto* l = new QLabel(pnl_Info);
        l->setObjectName(name);
        l->setGeometry(place);
        l->setFont(QFont(kFontFamily, size, bold ? QFont::Bold : QFont::Normal));
        l->setStyleSheet(QStringLiteral("color: #1f3350;"));
        return l;
    };
    lb_PosNo = infoLabel(QStringLiteral("lb_PosNo"), QRect(12, 8, 130, 28), 13, true);
    lb_StoreName = infoLabel(QStringLiteral("lb_StoreName"), QRect(142, 8, 236, 28), 13, true);
    lb_StoreName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lb_RegNoTitle = infoLabel(QStringLiteral("lb_RegNoTitle"), QRect(12, 44, 130, 28), 12, false);
    lb_RegNoTitle->setText(QStringLiteral("●사업자번호"));
    lb_RegNo = infoLabel(QStringLiteral("lb_RegNo"), QRect(142, 44, 236, 28), 12, false);
    lb_RegNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lb_StartCashTitle = new QLabel(QStringLiteral("●영업준비금"), this);
    lb_StartCashTitle->setObjectName(QStringLiteral("lb_StartCashTitle"));
    lb_StartCashTitle->setGeometry(15, 146, 130, 52);
    lb_StartCashTitle->setFont(QFont(kFontFamily, 14, QFont::Bold));
    lb_StartCashTitle->setStyleSheet(QStringLiteral("color: #1f3350;"));

    edt_StartCash = new QLineEdit(this);
    edt_StartCash->setObjectName(QStringLiteral("edt_StartCash"));
    edt_StartCash->setGeometry(145, 146, 260, 52);
    edt_StartCash->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edt_StartCash->setFont(QFont(kFontFamily, 22, QFont::Bold));
    // Ten digits take three commas, so 13 characters are let through, as in "9,999,999,999". The
    // validator limits typing on the keyboard; setText passes it by, which is why AppendDigit
    // counts the digits itself.
    edt_StartCash->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,]{0,%1}").arg(kMaxDigits + kMaxDigits / 3)), edt_StartCash));
    edt_StartCash->setStyleSheet(QStringLiteral(
        "QLineEdit { color: #10243e; background: #fffdf2; border: 2px solid #2f6db5; border-radius: 6px; padding: 0 8px; }"));
    connect(edt_StartCash, &QLineEdit::textChanged, this, &TF609_StartCash::edt_StartCashChange);

    // The pad: 7 8 9 / 4 5 6 / 1 2 3 / 0 with the keys beside them, OK and
    // cancel below.
    const auto key = [this](const QString& name, int tag, const QString& caption, const QColor& face,
                            const QRect& place, int fontSize) {
        QPushButton* b = MakeDialogButton(this, name, tag, face);
        b->setText(caption);
        b->setGeometry(place);
        b->setFont(QFont(kFontFamily, fontSize, QFont::Bold));
        // b is captured by value, since the local pointer is gone by the time the key is clicked.
        connect(b, &QPushButton::clicked, this, [this, b] { btn_MnuMouseUp(b); });
        return b;
    };
    constexpr int left = 15, width = 90, height = 66, gap = 10, top = 214;
    // Columns and rows count from 0 at the top left, in steps of 100 across and 74 down. A key
    // over several columns takes in the gaps between them: three columns are 3 * 90 + 2 * 10 = 290
    // wide.
    const auto cell = [&](int column, int row, int columns = 1) {
        return QRect(left + column * (width + gap), top + row * (height + 8), columns * width + (columns - 1) * gap,
                     height);
    };
    // Puts 7 8 9 in the top row: 7 goes to column 6 % 3 = 0, row 2 - 6 / 3 = 0, and 1 to column 0,
    // row 2. The digit is also the key's Tag, which Command relies on.
    for (int digit = 1; digit <= 9; ++digit)
        btn_Num[digit] = key(QStringLiteral("btn_Num%1").arg(digit), digit, QString::number(digit), kDigitFace,
                             cell((digit - 1) % 3, 2 - (digit - 1) / 3), 22);
    btn_Num[0] = key(QStringLiteral("btn_Num0"), 0, QStringLiteral("0"), kDigitFace, cell(0, 3, 3), 22);
    btn_Back = key(QStringLiteral("btn_Back"), tagBack, QStringLiteral("←"), kKeyFace, cell(3, 0), 20);
    btn_Clear = key(QStringLiteral("btn_Clear"), tagClear, QStringLiteral("C"), kKeyFace, cell(3, 1), 20);
    // Stretched by one row step of 74, so the key stands beside the 1 2 3 row and the 0 row.
    btn_Next = key(QStringLiteral("btn_Next"), tagNext, QStringLiteral("다 음"), kKeyFace, cell(3, 2, 1).adjusted(0, 0, 0, height + 8), 15);
    btn_Cancel = key(QStringLiteral("btn_Cancel"), tagCancel, QStringLiteral("취 소"), kCancelFace,
                     QRect(left, 516, 2 * width + gap, 55), 16);
    btn_OK = key(QStringLiteral("btn_OK"), tagOK, QStringLiteral("확 인"), kOkFace,
                 QRect(left + 2 * (width + gap), 516, 2 * width + gap, 55), 16);
}

// Exceptions stop here, as they must not travel up through Qt's signal handling. The caption is
// logged after the command, so a failed command leaves its error line first and then its caption.
void TF609_StartCash::btn_MnuMouseUp(QPushButton* button)
{
    try {
        Command(button->property("Tag").toInt());
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF609_StartCash.btn_MnuMouseUp Error:") + QString::fromUtf8(e.what()));
    }
    UpdateLog(kLogPrefix + button->text());
}

void TF609_StartCash::Command(int tag)
{
    if (tag >= 0 && tag <= 9) {
        AppendDigit(tag);
        return;
    }
    switch (tag) {
    case tagOK:
        RecordFloat();
        break;
    case tagCancel:
    case tagClose:
        done(mrCancel);
        break;
    case tagCount:
        CountFloat();
        break;
    case tagClear:
        // The 0 is left selected so that the next digit replaces it.
        edt_StartCash->setText(QStringLiteral("0"));
        edt_StartCash->selectAll();
        break;
    // Takes off the last character even when the amount is selected, so a proposed 100,000 becomes
    // 10,000 and is not wiped. The change handler moves the commas: "1,234" is cut to "1,23" and
    // then reads "123".
    case tagBack: {
        edt_StartCash->deselect();
        QString text = edt_StartCash->text();
        text.chop(1);
        edt_StartCash->setText(text);
        edt_StartCash->end(false);
        break;
    }
    default:   // tagNext: nothing
        break;
    }
}

void TF609_StartCash::AppendDigit(int digit)
{
    // A selected amount (the float proposed at the start) is typed over, not
    // added to: 100,000 and a 5 make 5, never 1,000,005.
    const QString text = edt_StartCash->hasSelectedText() ? QString() : edt_StartCash->text();
    edt_StartCash->deselect();
    // Checked after the selection rule, so a selected ten-digit amount can still be typed over,
    // while an eleventh digit is dropped without a message.
    if (DigitCount(text) >= kMaxDigits)
        return;
    edt_StartCash->setText(text + QString::number(digit));
    edt_StartCash->end(false);
}

// The field always reads as amount text: a digit added to "1,234" gives "12,345".
void TF609_StartCash::edt_StartCashChange()
{
    const QString text = edt_StartCash->text();
    // An emptied field is left empty; formatting it could put an amount back while the user is
    // still deleting.
    if (text.isEmpty())
        return;
    const QString formatted = IntCmStr(StrCmInt(text));
    if (formatted != text) {
        edt_StartCash->setText(formatted);   // comes back here once with nothing to change
        // Added or removed commas shift the positions, so the cursor goes to the end after a
        // rewrite.
        edt_StartCash->end(false);
    }
}

void TF609_StartCash::RecordFloat()
{
    // The second argument picks the action by character code, not by the characters '0' and '1':
    // QChar(1) records the amount, QChar(0) in FormShow reads it.
    if (!DM->StartCash(StrCmInt(edt_StartCash->text()), QChar(1)))
        return;   // StartCash logged why; the store opens only once the float is recorded
    PosDialog(QStringLiteral("영업준비금 ") + edt_StartCash->text() + QStringLiteral("원이 기록되었습니다."), dtInfo, 2000);
    done(mrOk);
}

void TF609_StartCash::CountFloat()
{
    TF610_CountCash count(this);
    // Set before the dialog is shown, because its FormShow chooses title and size by the mode.
    count.piMode = TF610_CountCash::modeCountOnly;
    // A cancelled count leaves the typed amount alone. The dialog lives on the stack until this
    // method returns, so its total can still be read after it has closed.
    if (ShowModal(&count) == mrOk)
        edt_StartCash->setText(count.edt_TotalAmount->text());
}

void TF609_StartCash::FormShow()
{
    edt_StartCash->setText(QStringLiteral("0"));
    edt_StartCash->setFocus();
    edt_StartCash->selectAll();
    lb_RegNo->setText(RegNoText(gConfig.RegNo));
    TRowSet row;
    // The 0 set above stands when StartCash answers false or the row has no PLYAMT column.
    if (DM->StartCash(Currency(0), QChar(0), &row) && row.ColumnIndex(QStringLiteral("PLYAMT")) >= 0)
        edt_StartCash->setText(IntCmStr(row.FieldByName(QStringLiteral("PLYAMT")).AsCurrency()));
    // setText dropped the earlier selection, so it is made again; the first digit then replaces
    // the proposed float.
    edt_StartCash->selectAll();
    lb_PosNo->setText(QStringLiteral("POS No:") + gConfig.PosID);
    lb_StoreName->setText(u'(' + gConfig.StoreName + u')');
}

void TF609_StartCash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Running FormShow then would overwrite an amount being typed.
    if (event->spontaneous())
        return;
    // A failed fill is logged, and the dialog still opens centred with what was filled in before
    // the failure.
    try {
        FormShow();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF609_StartCash.FormShow Error:") + QString::fromUtf8(e.what()));
    }
    CentreOnMainWindow(this);
}

void TF609_StartCash::paintEvent(QPaintEvent*)
{
    PaintMenuDialog(this);
}
