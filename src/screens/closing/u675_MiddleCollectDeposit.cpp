/*
 * Takes two amounts, cash collected from and cash paid into the drawer, shows what the drawer
 * holds afterwards, stores both and prints a slip. Keypad clicks go through one handler that
 * dispatches on the button's tag and edits the current entry field, which follows the focus. Each
 * change of an entry field reformats it and recomputes the resulting amount. Showing the window
 * reads the held amount first; confirming stores, then prints, then closes with mrOk. Reading and
 * storing both choose between head office and local database by the same switch.
 */
#include "screens/closing/u675_MiddleCollectDeposit.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "receipts/MiddleCollectSlip.h"
#include "screens/closing/SettleStore.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u405_Dialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <exception>

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kLogPrefix = QStringLiteral("TF675_MiddleCollectDeposit:");
// Counts characters, so the thousands commas use up part of it: twelve digits already take 15.
constexpr int kMaxLength = 16;

const QColor kDigitFace(0x3d, 0x4b, 0x60);
const QColor kKeyFace(0x7d, 0x87, 0x96);
const QColor kOkFace(0x2e, 0x8b, 0x57);
const QColor kCancelFace(0x9a, 0x4a, 0x4a);

// This window chooses by the local-work switch alone.
bool HeadOffice()
{
    // Any setting other than "1", an empty one included, selects the head office.
    return gConfig.localyn != u"1";
}

QString BusinessDate()
{
    // The configured business date, not the clock's: after midnight the entry still belongs to the
    // open business day. The slip, in contrast, carries the clock's time.
    return gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
}

QString Message(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

TF675_MiddleCollectDeposit::TF675_MiddleCollectDeposit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF675_MiddleCollectDeposit"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(560, 640);
    setFont(QFont(kFontFamily, 12));

    img_Title = MakeMenuDialogTitle(this, &lb_Caption);
    lb_Caption->setText(QStringLiteral("중간회수/입금"));
    btn_Close = MakeDialogButton(img_Title, QStringLiteral("btn_Close"), tagClose, kKeyFace);
    btn_Close->setText(QStringLiteral("닫 기"));
    btn_Close->setGeometry(466, 5, 84, 30);
    btn_Close->setFont(QFont(kFontFamily, 11, QFont::Bold));
    connect(btn_Close, &QPushButton::clicked, this, [this] { btnMouseUp(btn_Close); });

    const auto field = [this](const QString& name, const QString& caption, int top, bool entry) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(15, top, 180, 44);
        label->setFont(QFont(kFontFamily, 14, QFont::Bold));
        label->setStyleSheet(QStringLiteral("color: #1f3350;"));
        // The "0" is set before textChanged is connected. A change signal at this point would
        // reach ShowAfterAmount while some of the four fields do not exist yet.
        auto* edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(name);
        edit->setGeometry(195, top, 350, 44);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setFont(QFont(kFontFamily, 18, QFont::Bold));
        edit->setReadOnly(!entry);
        // The two display fields cannot take the focus, so a tap on them leaves the current entry
        // field as it is.
        edit->setFocusPolicy(entry ? Qt::StrongFocus : Qt::NoFocus);
        edit->setStyleSheet(entry ? QStringLiteral("QLineEdit { background: #fffdf2; border: 2px solid #2f6db5; "
                                                   "border-radius: 6px; padding: 0 8px; }")
                                  : QStringLiteral("QLineEdit { background: #eef1f5; border: 1px solid #b8c2d0; "
                                                   "border-radius: 6px; padding: 0 8px; }"));
        // Only the entry fields report changes. Setting the held amount triggers no recalculation,
        // which is why FormShow calls ShowAfterAmount itself.
        if (entry) {
            edit->setMaxLength(kMaxLength);
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { FieldChange(edit); });
        }
        return edit;
    };
    edt_BouMoney = field(QStringLiteral("edt_BouMoney"), QStringLiteral("현재 보유 금액"), 52, false);
    edt_MiddleCollect = field(QStringLiteral("edt_MiddleCollect"), QStringLiteral("중 간  회 수 금"), 102, true);
    edt_MiddleCollect->setProperty("Tag", 1001);
    edt_MiddleDeposit = field(QStringLiteral("edt_MiddleDeposit"), QStringLiteral("중  간    입  금"), 152, true);
    edt_MiddleDeposit->setProperty("Tag", 1002);
    edt_CollectDepositMoney = field(QStringLiteral("edt_CollectDepositMoney"), QStringLiteral("회수/입금후금액"), 202, false);
    // Gives the keypad a target before the first focus event arrives; Command() uses current_
    // without a null check.
    current_ = edt_MiddleCollect;

    auto* notes = new QLabel(QStringLiteral("* 중간회수금 과 중간입금 금액을 넣으신 후, 확인 버튼을 눌러주시면 금액이 확정됩니다.\n"
                                            "* ENTER 버튼을 누르면 다음 칸으로 이동합니다."),
                             this);
    notes->setGeometry(15, 252, 530, 48);
    notes->setWordWrap(true);
    notes->setFont(QFont(kFontFamily, 10));
    notes->setStyleSheet(QStringLiteral("color: #5a6474;"));

    const auto key = [this](const QString& name, int tag, const QString& caption, const QColor& face,
                            const QRect& place, int fontSize) {
        QPushButton* b = MakeDialogButton(this, name, tag, face);
        b->setText(caption);
        b->setGeometry(place);
        b->setFont(QFont(kFontFamily, fontSize, QFont::Bold));
        b->setFocusPolicy(Qt::NoFocus);   // the entry field keeps the focus
        connect(b, &QPushButton::clicked, this, [this, b] { btnMouseUp(b); });
        return b;
    };
    constexpr int left = 15, width = 124, height = 60, gap = 10, top = 306;
    // Columns step by 134 pixels and rows by 68. A key spanning several columns also takes in the
    // gaps between them, so the double-width 0 is 2 * 124 + 10 = 258 wide.
    const auto cell = [&](int column, int row, int columns = 1) {
        return QRect(left + column * (width + gap), top + row * (height + 8), columns * width + (columns - 1) * gap,
                     height);
    };
    // Lays the digits out with 7 8 9 on top and 1 2 3 at the bottom: digit 5 goes to column 1, row
    // 1, and digit 7 to column 0, row 0.
    for (int digit = 1; digit <= 9; ++digit)
        btn_Num[digit] = key(QStringLiteral("btn_Num%1").arg(digit), digit, QString::number(digit), kDigitFace,
                             cell((digit - 1) % 3, 2 - (digit - 1) / 3), 20);
    btn_Num[0] = key(QStringLiteral("btn_Num0"), 0, QStringLiteral("0"), kDigitFace, cell(0, 3, 2), 20);
    btn_Zero = key(QStringLiteral("btn_Zero"), tagZero, QStringLiteral("C"), kKeyFace, cell(2, 3), 18);
    btn_Back = key(QStringLiteral("btn_Back"), tagBack, QStringLiteral("←"), kKeyFace, cell(3, 0), 18);
    // Stretched by one row step to cover rows 1 and 2 of the last column, which is why the next
    // key there is placed in row 3.
    btn_Switch = key(QStringLiteral("btn_Switch"), tagSwitch, QStringLiteral("ENTER"), kKeyFace,
                     cell(3, 1).adjusted(0, 0, 0, height + 8), 15);
    btn_OK = key(QStringLiteral("btn_OK"), tagOK, QStringLiteral("확 인"), kOkFace, cell(3, 3), 16);
    btn_Cancel = key(QStringLiteral("btn_Cancel"), tagCancel, QStringLiteral("취 소"), kCancelFace,
                     QRect(left, 580, 4 * width + 3 * gap, 48), 15);
}

// Makes the keypad follow a tap on an entry field. The event is only observed and passed on, so
// the field still handles its focus as usual.
bool TF675_MiddleCollectDeposit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == edt_MiddleCollect || watched == edt_MiddleDeposit))
        current_ = static_cast<QLineEdit*>(watched);
    return QDialog::eventFilter(watched, event);
}

void TF675_MiddleCollectDeposit::btnMouseUp(QPushButton* button)
{
    // Exceptions are stopped here because Qt does not support letting them leave a slot into the
    // event loop.
    try {
        Command(button->property("Tag").toInt());
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF675_MiddleCollectDeposit.btnMouseUp Error:") + Message(e));
        PosDialog(QStringLiteral("처리 중 오류가 발생했습니다.") + u'\r' + Message(e), dtOK);
    }
    // Written after the command and also after a failed one, so a press shows up in the log below
    // the error it caused.
    UpdateLog(kLogPrefix + button->text());
}

void TF675_MiddleCollectDeposit::Command(int tag)
{
    // The tags 0 to 9 are the digits themselves, so no command tag may fall in that range.
    if (tag >= 0 && tag <= 9) {
        current_->deselect();
        // A thirteenth digit passes this check but does not stay: "1,234,567,890,123" is 17
        // characters, the field cuts it to 16, and formatting the rest gives "123,456,789,012"
        // again.
        if (current_->text().size() < kMaxLength)
            current_->setText(current_->text() + QString::number(tag));
        current_->end(false);
        return;
    }
    switch (tag) {
    case tagOK:
        Record();
        break;
    case tagCancel:
    case tagClose:
        done(mrCancel);
        break;
    case tagSwitch:
        // With two entry fields the switch is a plain toggle. Selecting the text lets typing on a
        // keyboard replace the amount, while the keypad drops the selection and appends.
        current_ = current_ == edt_MiddleCollect ? edt_MiddleDeposit : edt_MiddleCollect;
        current_->setFocus();
        current_->selectAll();
        break;
    case tagZero:
        // Leaves "0" and not an empty field; the next digit gives for example "05", which
        // FieldChange turns into "5".
        current_->setText(QStringLiteral("0"));
        current_->selectAll();
        break;
    case tagBack: {
        current_->deselect();
        QString text = current_->text();
        // Removes the last character and leaves the commas to FieldChange: "1,234" becomes "1,23"
        // and then "123". Removing the only digit leaves the field empty.
        text.chop(1);
        current_->setText(text);
        current_->end(false);
        break;
    }
    default:
        break;
    }
}

// A field always reads as amount text: a digit added to "1,234" gives "12,345".
void TF675_MiddleCollectDeposit::FieldChange(QLineEdit* field)
{
    const QString text = field->text();
    // An empty field is left alone; formatting it would put text back right after the last digit
    // was deleted.
    if (!text.isEmpty()) {
        const QString formatted = IntCmStr(StrCmInt(text));
        if (formatted != text) {
            field->setText(formatted);   // comes back here once with nothing to change
            field->end(false);
            // The nested call made by setText has already updated the resulting amount, so this
            // outer one stops here.
            return;
        }
    }
    ShowAfterAmount();
}

void TF675_MiddleCollectDeposit::ShowAfterAmount()
{
    // Held minus collected plus deposited: 100,000 held, 30,000 collected and 5,000 deposited show
    // 75,000.
    edt_CollectDepositMoney->setText(IntCmStr(StrCmInt(edt_BouMoney->text()) - StrCmInt(edt_MiddleCollect->text())
                                              + StrCmInt(edt_MiddleDeposit->text())));
}

void TF675_MiddleCollectDeposit::Record()
{
    // The held amount is used for the slip only; the stored procedure gets just the collected and
    // the deposited amount.
    const Currency held = StrCmInt(edt_BouMoney->text());
    const Currency collected = StrCmInt(edt_MiddleCollect->text());
    const Currency deposited = StrCmInt(edt_MiddleDeposit->text());
    const bool headOffice = HeadOffice();
    try {
        // For this procedure the local call names its parameters with a leading "@" and the head
        // office call without it; the rest of the list is shared.
        const QString at = headOffice ? QString() : QStringLiteral("@");
        const TProcParams params = {Param(at + QStringLiteral("A_DECMCD"), gConfig.CompanyCode),
                                    Param(at + QStringLiteral("A_DEBUUT"), gConfig.StoreCode),
                                    Param(at + QStringLiteral("A_DEPOID"), gConfig.PosID),
                                    Param(at + QStringLiteral("A_DEDATE"), BusinessDate()),
                                    Param(at + QStringLiteral("A_camt"), collected.wholeWon()),
                                    Param(at + QStringLiteral("A_iamt"), deposited.wholeWon()),
                                    Param(at + QStringLiteral("A_DEWORK"), gConfig.CnUserID),
                                    Param(at + QStringLiteral("A_DEPGID"), QStringLiteral("F675_MiddleCollectDeposit"))};
        if (headOffice)
            DM->ServerProc(QStringLiteral("GP_INSERT_F6200_CollectAmount"), params);
        else
            DM->LocalProc(QStringLiteral("GP_INSERT_F6200_CollectAmount_local"), params);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F675_MiddleCollectDeposit.cds_F6200_i Execute Error.") + Message(e));
        PosDialog(QStringLiteral("중간회수/입금을 기록하지 못했습니다. 다시 시도해 주세요."), dtOK);
        // The window stays open with both amounts still in their fields, so the staff can confirm
        // again without retyping.
        return;
    }
    PosDialog(QStringLiteral("중간회수/입금이 완료되었습니다"), dtInfo, 2000);
    // Printing comes after the amounts are stored, so a slip that does not print is only reported:
    // the entry stands and the window still closes with mrOk.
    if (!SettleStore::PrintSheet(MiddleCollectSlip::Lines(Clock().now(), held, collected, deposited))) {
        UpdateLog(QStringLiteral("TF675_MiddleCollectDeposit.Print Error."));
        PosDialog(QStringLiteral("중간회수/입금 영수증을 출력하지 못했습니다."), dtInfo, 2000);
    }
    done(mrOk);
}

void TF675_MiddleCollectDeposit::FormShow()
{
    edt_MiddleCollect->setFocus();
    // Set directly as well, because setFocus() delivers no focus event while the window is not yet
    // active, and the event filter would then not run.
    current_ = edt_MiddleCollect;
    try {
        TProcParams params = {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                              Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
                              Param(QStringLiteral("A_POID"), gConfig.PosID),
                              Param(QStringLiteral("A_DATE"), BusinessDate())};
        const TRowSet rows = HeadOffice() ? DM->ServerProc(QStringLiteral("GF_GET_CurrencyHoldAmount"), params)
                                          : DM->LocalProc(QStringLiteral("GF_GET_CurrencyHoldAmount_local"), params);
        // Without a row, or after a failed read, the field keeps the text it had, which is "0" in
        // a newly built window.
        if (!rows.IsEmpty())
            edt_BouMoney->setText(IntCmStr(rows.FieldByName(QStringLiteral("aResult")).AsCurrency()));
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF675_MiddleCollectDeposit.edt_BouMoney Error.") + Message(e));
        PosDialog(QStringLiteral("현재 보유 금액을 읽지 못했습니다."), dtInfo, 2000);
    }
    // Placed after the try block so that the resulting amount is also brought up to date when the
    // read fails.
    ShowAfterAmount();
}

void TF675_MiddleCollectDeposit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; they must not read the held amount again or move the focus during an entry.
    if (event->spontaneous())
        return;
    FormShow();
    CentreOnMainWindow(this);
}

void TF675_MiddleCollectDeposit::paintEvent(QPaintEvent*)
{
    PaintMenuDialog(this);
}
