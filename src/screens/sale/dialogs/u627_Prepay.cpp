/*
 * Shows a member's prepayment balance, takes an amount and reports which of three buttons was
 * pressed. A show runs FormShow, which resets the choice and reloads the fields from the bill
 * header, and then Place. Keypad keys arrive in TavroMouseUp and edit the amount only while
 * CurrEdit points at it; the text's change signal then regroups the digits. tib_Mnu3Click checks
 * the amount against the bill, and Choose stores the option for caller and engine before it closes
 * the window. Every other way out leaves the option at 0.
 */
#include "screens/sale/dialogs/u627_Prepay.h"

#include "controls/TavroBack.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "controls/NumPad.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "staff/ui/u403_keyboard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>

#include <exception>

TF627_Prepay* F627_Prepay = nullptr;

namespace {

// MakeAction puts these on the buttons as Tag. tib_Mnu3Click tests for refund and cash and takes
// what is left as card, so a fourth button would need a test of its own.
enum : int { tagRefund = 1101, tagCash = 1102, tagCard = 1103 };
constexpr int kMessageTime = 2000;

void Tell(const QString& message) { PosDialog(message, dtInfo, kMessageTime); }

} // namespace

TF627_Prepay::TF627_Prepay(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F627_Prepay"));
    setWindowTitle(QStringLiteral("선수금 입금"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(620, 278);
    TavroBack1 = MakeDialogBack(this);
    MakeDialogTitle(TavroBack1, QStringLiteral("lb_Title"), QStringLiteral("선수금 입금"), QRect(18, 10, 250, 32));
    TavroTrnBtn1 = MakeCloseButton(TavroBack1, QStringLiteral("TavroTrnBtn1"), -1, 572, 8);
    TavroTrnBtn1->OnClick = [this](TTouchControl* Sender) { TavroTrnBtnClick(Sender); };

    edt_CustName = MakeEdit(QStringLiteral("edt_CustName"), QStringLiteral("고객명"), 56, false);
    edt_CustName->setAlignment(Qt::AlignCenter);
    edt_Prepay = MakeEdit(QStringLiteral("edt_Prepay"), QStringLiteral("현재잔액"), 104, false);
    edt_Amount = MakeEdit(QStringLiteral("edt_Amount"), QStringLiteral("입금/환불"), 152, true);
    // Twelve digits with separators: far beyond any balance.
    edt_Amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(?:[0-9],?){0,12}")), edt_Amount));
    // textChanged also fires for setText, not just for keyboard typing, so text set by the keypad
    // or by FormShow is regrouped too.
    connect(edt_Amount, &QLineEdit::textChanged, this, [this] { edt_AmountChange(); });

    tib_Mnu3 = MakeAction(QStringLiteral("tib_Mnu3"), QStringLiteral("환 불"), tagRefund, 14);
    TavroImgBtn19 = MakeAction(QStringLiteral("TavroImgBtn19"), QStringLiteral("현 금"), tagCash, 130);
    TavroImgBtn20 = MakeAction(QStringLiteral("TavroImgBtn20"), QStringLiteral("카 드"), tagCard, 246);

    pnl_NumPad = new QWidget(TavroBack1);
    pnl_NumPad->setObjectName(QStringLiteral("pnl_NumPad"));
    pnl_NumPad->setGeometry(374, 56, 236, 212);
    NumPad::Build(pnl_NumPad, pnl_NumPad->rect(),
                  [this](TTouchControl* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                      TavroMouseUp(Sender);
                  });
    // TavroMouseUp compares this with edt_Amount before it types, so it must be set before the
    // first key.
    CurrEdit = edt_Amount;
    piPreOption = 0;
}

TF627_Prepay::~TF627_Prepay()
{
    // The global is cleared only if it still points here; destroying another instance leaves it
    // alone.
    if (F627_Prepay == this)
        F627_Prepay = nullptr;
}

QLineEdit* TF627_Prepay::MakeEdit(const QString& name, const QString& label, int y, bool typed)
{
    auto* caption = new QLabel(label, TavroBack1);
    caption->setGeometry(14, y, 90, 40);
    caption->setFont(TouchFont(12, true));
    caption->setStyleSheet(QStringLiteral("color: #1f3350;"));
    auto* edit = new QLineEdit(TavroBack1);
    edit->setObjectName(name);
    edit->setGeometry(104, y, 250, 40);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(TouchFont(typed ? 16 : 13, true));
    edit->setReadOnly(!typed);
    // The display fields never take the focus, so touching one leaves the caret in the amount.
    edit->setFocusPolicy(typed ? Qt::ClickFocus : Qt::NoFocus);
    edit->setStyleSheet(typed ? QStringLiteral("QLineEdit { color: #10243e; background: #fffdf2; border: 2px solid #2f6db5; }")
                              : QStringLiteral("QLineEdit { color: #10243e; background: #eef2f7; border: 1px solid #8a9ab0; }"));
    // All three fields are watched, since eventFilter has to notice a touch on a display field as
    // well.
    edit->installEventFilter(this);
    return edit;
}

TTavroImgBtn* TF627_Prepay::MakeAction(const QString& name, const QString& caption, int tag, int x)
{
    auto* button = new TTavroImgBtn(TavroBack1);
    button->setObjectName(name);
    button->Tag = tag;
    const TFacePictures faces = RoundedFaces(QSize(108, 62), tag == tagRefund ? TColor(0x3A4FB0) : TColor(0x8A5A2E));
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->SetCaption(caption);
    button->SetFontColor(clWhite);
    button->setFont(TouchFont(15, true));
    button->move(x, 204);
    button->OnClick = [this](TTouchControl* Sender) { tib_Mnu3Click(Sender); };
    return button;
}

Currency TF627_Prepay::Amount() const
{
    // The text still holds its separators here. The click handler compares the result with
    // Currency(), which stands for zero.
    return StrCmInt(edt_Amount->text()).truncWon();
}

void TF627_Prepay::edt_AmountChange()
{
    const QString text = edt_Amount->text();
    // An emptied field stays empty while the user is typing instead of being turned back into a
    // number.
    if (text.isEmpty())
        return;
    // Typing 4 after "123" gives "1234", which is rewritten as "1,234". That setText enters this
    // method again, the text now equals its formatted form, and the recursion ends.
    const QString formatted = IntCmStr(StrCmInt(text));
    if (formatted != text) {
        edt_Amount->setText(formatted);   // comes back once with nothing to change
        edt_Amount->end(false);
    }
}

void TF627_Prepay::FormShow()
{
    // A choice of an earlier show must not reach this bill.
    piPreOption = 0;
    // Both copies of the option are cleared before a field is read, so a failed read, which
    // showEvent merely logs, still leaves no choice behind.
    DM->ScreenAmounts.PreOption = 0;
    TVirtualTable& mst = DM->vtb_MST;
    edt_Amount->setText(QStringLiteral("0"));
    edt_Prepay->setText(IntCmStr(mst.FieldByName(QStringLiteral("PREPAY")).AsCurrency()));
    CurrEdit = edt_Amount;
    edt_Amount->setFocus();
    // With the "0" selected, the first digit from a keyboard replaces it instead of following it.
    edt_Amount->selectAll();
    edt_CustName->setText(mst.FieldByName(QStringLiteral("MBR_NM")).AsString());
}

void TF627_Prepay::Place()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->geometry().size() : QSize(1024, 768);
    // With the on-screen keyboard up, the window's lower edge ends 31 pixels above it (309 less
    // the height of 278). Otherwise it sits a little above the middle: on 1024 x 768 at x 202, y
    // 229.
    const int top = F403_keyboard && F403_keyboard->isVisible() ? F403_keyboard->y() - 309 : area.height() / 2 - 155;
    move(area.width() / 2 - 310, top);
}

void TF627_Prepay::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window system also sends show events, for example on restoring a minimised window;
    // running FormShow then would wipe an amount already typed.
    if (event->spontaneous())
        return;
    // Qt does not support exceptions leaving an event handler, so a failed read is logged and the
    // window is still placed.
    try {
        FormShow();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF627_Prepay.FormShow Error:") + QString::fromUtf8(e.what()));
    }
    Place();
}

bool TF627_Prepay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit == edt_Amount || edit == edt_Prepay || edit == edt_CustName) {   // EditMouseUp
            // After a touch on the name or the balance, digits are ignored until the amount is
            // touched, the next key is pressed or the window is shown again.
            CurrEdit = edit;
            // The name stays out of the log.
            LogPress(this, edit == edt_CustName ? edit->objectName() : edit->text());
        }
    }
    // The release is passed on, so the field still handles it itself.
    return QDialog::eventFilter(watched, event);
}

void TF627_Prepay::TavroMouseUp(TTouchControl* Sender)
{
    const int tag = Sender->Tag;
    // Only the amount is typed; the two others are for reading.
    QLineEdit* target = CurrEdit == edt_Amount ? edt_Amount : nullptr;
    // This key cannot finish the entry because it does not tell cash from card; it only points to
    // the two buttons.
    if (tag == 501) {
        Tell(QStringLiteral("선입금 입금을 원하시면 결제 수단에 따라서 현금 버튼이나 카드 버튼을 눌러주세요."));
    } else if (tag == NumPad::tagCancel) {
        done(mrCancel);
    } else if (tag == NumPad::tagNext) {
        CurrEdit = edt_Amount;
        edt_Amount->setFocus();
        edt_Amount->selectAll();
    } else if (target) {
        NumPad::EditKey(target, tag);
    }
    // Every key is logged, including the one that has just closed the window. The cast requires
    // that each sender is a TTouchButton.
    LogPress(this, static_cast<TTouchButton*>(Sender)->Caption());
}

void TF627_Prepay::tib_Mnu3Click(TTouchControl* Sender)
{
    TVirtualTable& mst = DM->vtb_MST;
    const Currency amount = Amount();
    const bool hasItems = mst.FieldByName(QStringLiteral("ITMCNT")).AsInteger() > 0;
    if (Sender->Tag == tagRefund) {
        if (amount == Currency()) {
            Tell(QStringLiteral("환불할 금액을 입력해주세요"));
            return;
        }
        if (hasItems) {
            Tell(QStringLiteral("판매창에 메뉴가 등록돼 있으면 환불 처리를 할 수 없습니다."));
            return;
        }
        // The whole balance may go back: with 30,000 on the account, 30,000 passes and 30,001 is
        // refused with the window left open.
        if (amount > mst.FieldByName(QStringLiteral("PREPAY")).AsCurrency()) {
            Tell(QStringLiteral("환불요청금액이 현재 고객의 선입금 잔액보다 큽니다."));
            CurrEdit = edt_Amount;
            edt_Amount->setFocus();
            return;
        }
        QString who = mst.FieldByName(QStringLiteral("MBR_NM")).AsString();
        // A member without a name is shown by MBR_PK, so the question never names nobody.
        if (who.isEmpty())
            who = mst.FieldByName(QStringLiteral("MBR_PK")).AsString();
        const bool yes = PosDialog(who + QStringLiteral("님의 선입금을 정말 환불하시겠습니까?"), dtYesNo) == mrYes;
        LogPress(this, static_cast<TTouchButton*>(Sender)->Caption());
        if (yes)
            Choose(1);
        // A refund ends here for either answer; after No the window stays open with the amount
        // kept.
        return;
    }
    if (amount == Currency()) {
        Tell(QStringLiteral("결제할 금액을 입력해주세요"));
        return;
    }
    if (hasItems) {
        Tell(QStringLiteral("판매창에 메뉴가 등록돼 있으면 선입금 처리를 할 수 없습니다."));
        return;
    }
    LogPress(this, static_cast<TTouchButton*>(Sender)->Caption());
    // A deposit has no upper limit against the balance, unlike a refund. Tag 1102 gives option 2,
    // and 1103 gives 3.
    Choose(Sender->Tag == tagCash ? 2 : 3);
}

void TF627_Prepay::Choose(qint8 option)
{
    // The option is stored before done, because the caller reads it as soon as the modal loop
    // ends.
    piPreOption = option;
    DM->ScreenAmounts.PreOption = option;
    done(mrOk);
}

void TF627_Prepay::TavroTrnBtnClick(TTouchControl* Sender)
{
    LogPress(this, static_cast<TTavroTrnBtn*>(Sender)->Caption());
    done(mrCancel);
}
