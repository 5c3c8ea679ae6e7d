// The page and pad dispatcher: one mouse-up event for the keys of the
// payment pages and the numeric pads, told apart by the key's Tag. The pads'
// generic keys are here; each page's commands live with their page.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroDBEdit.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "screens/sale/dialogs/NumPad.h"
#include "shell/Log.h"
#include "shell/TextHelpers.h"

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

} // namespace

void TF601_Sale::TavroMouseUp(TTouchControl* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    auto* key = static_cast<TTouchButton*>(Sender);
    const int tag = key->Tag;
    bool ranToEnd = true;
    if (tag >= 0 && tag <= 9) {
        if (QLineEdit* edit = Showing(edt_Curr1))
            TypeKey(edit, tag);
    } else {
        switch (tag) {
        case NumPad::tagOK:
            ranToEnd = PadOkKey();
            break;
        case NumPad::tagCancel:
            ranToEnd = PadCancelKey();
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
            ranToEnd = BankTransfer();
            break;
        case 555:
            ranToEnd = OKCashbagPoints();
            break;
        case 558:
            ranToEnd = CashReceiptRequest();
            break;
        case 559:
            ranToEnd = ForcedCashReceipt();
            break;
        case 600:
            ranToEnd = ChequeInquiry();
            break;
        case 605:
            ranToEnd = CarrierMembership();
            break;
        default:
            // 556 and 557 choose the cash-receipt kind by their Down state;
            // the keys of the customer, card, part-payment, discount and memo
            // pages have no command on this screen yet.
            break;
        }
    }
    if (ranToEnd)
        UpdateLog(QStringLiteral("F601_Sale:") + key->Caption());
}

bool TF601_Sale::PadOkKey()
{
    switch (pgc_SaleMenu->currentIndex()) {
    case pgCash:
        if (!CashOkKey())
            return false;
        break;
    default:
        // Items, memo and waiting orders have no OK; the customer, card,
        // part-payment and discount pages' OK is not on this screen yet.
        break;
    }
    tib_CashRequest->show();
    return true;
}

bool TF601_Sale::PadCancelKey()
{
    switch (pgc_SaleMenu->currentIndex()) {
    case pgItems:
    case pgMemo:
        UpPushedBtn();
        return true;
    case pgCash:
        return CashCancelKey();
    default:
        // Waiting orders have no cancel; the customer, card, part-payment
        // and discount pages' cancel is not on this screen yet.
        return true;
    }
}

void TF601_Sale::PadClearKey()
{
    if (QLineEdit* edit = Showing(edt_Curr1)) {
        // Telephone, card number and buyer edits are emptied for a new
        // number (asking for it on the signature pad is not built yet).
        switch (EditTag(edit)) {
        case 1001:
        case 1002:
        case 1005:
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
    edt_RecvAmt->setText(note.isEmpty() ? QStringLiteral("0") : note);
    if (auto* cardAmount = findChild<QLineEdit*>(QStringLiteral("edt_CardAmt")))
        edt_MoneyChange(cardAmount);
    TavroDBEdit11->setText(IntCmStr(StrCmInt(edt_RecvAmt->text()) - StrCmInt(edt_CashTTamt->text())));
}
