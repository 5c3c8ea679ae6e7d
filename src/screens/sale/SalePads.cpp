// The page and pad dispatcher: one mouse-up event for the keys of the
// payment pages and the numeric pads, told apart by the key's Tag. The pads'
// generic keys are here; each page's commands live with their page.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroDBEdit.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "screens/sale/SaleCashPage.h"
#include "controls/NumPad.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"

#include <QLineEdit>
#include <QStackedWidget>

namespace {

enum TSalePage { pgItems, pgCustomer, pgCash, pgCard, pgPart, pgDiscount, pgMemo, pgWaiting };

// The current edit when it is set and shows on the screen.
QLineEdit* Showing(QLineEdit* edit)
{
    return edit && edit->isVisible() ? edit : nullptr;
}

// A pad key on an edit the staff may not type into still types.
bool TypeKey(QLineEdit* edit, int tag)
{
    const bool readOnly = edit->isReadOnly();
    edit->setReadOnly(false);
    const bool done = NumPad::EditKey(edit, tag);
    edit->setReadOnly(readOnly);
    return done;
}

// The keys of the part-payment, discount and memo pages.
bool PageKeyTag(int tag)
{
    return (tag >= 570 && tag <= 599) || tag == 604 || tag == 5970 || tag == 5971;
}

TF601_Sale::TRun Ran(bool done)
{
    return done ? TF601_Sale::TRun::Done : TF601_Sale::TRun::Stopped;
}

} // namespace

void TF601_Sale::TavroMouseUp(TTouchControl* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    auto* key = static_cast<TTouchButton*>(Sender);
    const int tag = key->Tag;
    TRun run = TRun::Done;
    if (tag >= 0 && tag <= 9) {
        if (QLineEdit* edit = Showing(edt_Curr1))
            TypeKey(edit, tag);
    } else if (tag >= -5 && tag <= -2) {
        CardMonths(tag);
    } else if ((tag >= 551 && tag <= 553) || (tag >= 601 && tag <= 603) || tag == 608 || tag == 609) {
        run = CustomerCommand(tag);
    } else if (PageKeyTag(tag)) {
        run = PageKey(tag, key);
    } else {
        switch (tag) {
        case NumPad::tagOK:
            run = PadOkKey();
            break;
        case NumPad::tagCancel:
            run = PadCancelKey();
            break;
        case NumPad::tagNext:
            PadNextKey();
            break;
        case NumPad::tagClear:
            PadClearKey();
            break;
        case NumPad::tagBack:
            if (QLineEdit* edit = Showing(edt_Curr1))
                TypeKey(edit, tag);
            break;
        case 521: case 522: case 523: case 524: case 525: case 526:
            QuickCash(key);
            break;
        case 554:
            run = Ran(BankTransfer());
            break;
        case 555:
            run = Ran(OKCashbagPoints());
            break;
        case 558:
            run = Ran(CashReceiptRequest());
            break;
        case 559:
            run = Ran(ForcedCashReceipt());
            break;
        case 560:
            run = Ran(CardAmountInCash());
            break;
        case 563:
            run = Ran(ForcedCardRecord());
            break;
        case 564:
            run = Ran(CardCancelRow());
            break;
        case 566:
            run = Ran(CardApproval());
            break;
        case 568:
        case 569:
            run = VoucherCountKey(tag);
            break;
        case 600:
            run = Ran(ChequeInquiry());
            break;
        case 605:
            run = Ran(CarrierMembership());
            break;
        default:
            // 556 and 557 choose the cash-receipt kind and 561 and 562 the
            // receipt's form by their Down state; 574 has no command.
            break;
        }
    }
    if (run == TRun::Done)
        UpdateLog(QStringLiteral("F601_Sale:") + key->Caption());
}

TF601_Sale::TRun TF601_Sale::PadOkKey()
{
    switch (pgc_SaleMenu->currentIndex()) {
    case pgCash:
        if (!CashOkKey())
            return TRun::Stopped;
        break;
    case pgCard:
        if (!CardOkKey())
            return TRun::Stopped;
        break;
    case pgPart:
        return PartOkKey();
    case pgDiscount:
        return DiscountOkKey();
    case pgCustomer:
        return CustomerOkKey();
    default:
        break;   // items, memo and waiting orders have no OK
    }
    tib_CashRequest->show();
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::PadCancelKey()
{
    switch (pgc_SaleMenu->currentIndex()) {
    case pgItems:
    case pgMemo:
        UpPushedBtn();
        return TRun::Done;
    case pgCash:
        return Ran(CashCancelKey());
    case pgCard:
        return Ran(CardCancelKey());
    case pgPart:
        return PartCancelKey();
    case pgDiscount:
        return DiscountCancelKey();
    case pgCustomer:
        return CustomerCancelKey();
    default:
        return TRun::Done;   // waiting orders have no cancel
    }
}

void TF601_Sale::PadClearKey()
{
    if (QLineEdit* edit = Showing(edt_Curr1)) {
        // Telephone, card number and buyer edits are emptied for a new
        // number, which the customer is asked to key on the signature pad.
        switch (EditTag(edit)) {
        case 1001:
        case 1002:
        case 1005:
            edit->clear();
            edt_CashCustEnter();
            break;
        case 1008:
            edit->clear();
            break;
        default:
            edit->setText(QStringLiteral("0"));
            edit->setFocus();
            edit->selectAll();
            break;
        }
    }
    psCardNo.clear();
    psCardNoTmp.clear();
}

void TF601_Sale::QuickCash(TTouchButton* key)
{
    const QString note = key->Caption();
    // A note tapped after a part payment emptied the amounts pays the rest.
    if (SaleCash::Typed(edt_CashTTamt) <= Currency())
        edt_CashTTamt->setText(IntCmStr(SaleCash::CashDue(edt_CashTTamt)));
    edt_RecvAmt->setText(note.isEmpty() ? QStringLiteral("0") : note);
    if (auto* cardAmount = findChild<QLineEdit*>(QStringLiteral("edt_CardAmt")))
        edt_MoneyChange(cardAmount);
    TavroDBEdit11->setText(IntCmStr(StrCmInt(edt_RecvAmt->text()) - StrCmInt(edt_CashTTamt->text())));
}
