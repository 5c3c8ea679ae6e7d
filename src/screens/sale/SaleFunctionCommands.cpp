// The function commands by Tag: the line keys, the payment commands (cash,
// complete, card, the payment right), the past receipts and the open-item
// correction of a line; the line-flag and counter commands run in
// SaleCommands.h.
#include "screens/sale/u601_Sale.h"
#include "screens/closing/MiddleSettlement.h"
#include "screens/closing/u675_MiddleCollectDeposit.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "payment/ui/u602_GiftCardInventory.h"
#include "screens/backoffice/u636_EailyExpense.h"
#include "screens/backoffice/u638_AttendModify.h"
#include "screens/backoffice/u639_MemberNotice.h"
#include "screens/backoffice/ProductRegisterCommand.h"
#include "screens/receipts/u608_Receipt.h"
#include "screens/sale/KeyboardShift.h"
#include "screens/sale/SaleCashPage.h"
#include "screens/sale/SaleCommands.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/SaleSetEditor.h"
#include "screens/sale/dialogs/u613_TempItems.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "shell/OrderingProgram.h"
#include "platform/PosDialog.h"
#include "shell/RemoteSupportPage.h"
#include "platform/TextHelpers.h"
#include "controls/ModalSeam.h"
#include "shell/ui/u640_Notification.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include <memory>

namespace {

// Numbers the dispatcher knows as commands; any other runs nothing.
bool IsCommand(int tag)
{
    // The gaps, such as 709, 807 and 822, count as no command: RunCommand answers Done for them,
    // so the press still goes to the trail. A number inside the ranges that has no case in
    // RunCommand answers NotBuilt, so a new command needs both its range here and its case there.
    return (tag >= 701 && tag <= 708) || (tag >= 711 && tag <= 717) || (tag >= 721 && tag <= 726)
        || (tag >= 731 && tag <= 734) || (tag >= 801 && tag <= 806) || (tag >= 808 && tag <= 821)
        || (tag >= 823 && tag <= 829) || (tag >= 831 && tag <= 834);
}

// Clears the payment flag and ends the temporary login on every way out of a
// payment command that was granted its right.
class TPaymentRun {
public:
    // Build this only after GrantPayment has returned true. The constructor sets nothing itself;
    // it takes over the flag and the login that GrantPayment left set.
    explicit TPaymentRun(TF601_Sale& sale) : sale_(sale) {}
    ~TPaymentRun()
    {
        // Runs at each return below the guard, and also when an exception leaves the command for
        // the handler in tibMenuBtnClick. Without it pbOnSst would stay true and the cash and card
        // keys would return at their first test.
        DM->UnCheckLogin();
        sale_.pbOnSst = false;
    }
    // A copy would end the login and clear the flag a second time, possibly while the payment is
    // still running.
    TPaymentRun(const TPaymentRun&) = delete;
    TPaymentRun& operator=(const TPaymentRun&) = delete;

private:
    TF601_Sale& sale_;
};

// The payment right. A refusal gives the flag back at once: a flag left set
// would keep every payment key dead.
bool GrantPayment(TF601_Sale& sale)
{
    // Set before the right is asked, so that a cash or card command entered while CheckLogin is
    // still running returns at its own pbOnSst test.
    sale.pbOnSst = true;
    if (DM->CheckLogin(5, gConfig.CbSettle))
        return true;
    DM->UnCheckLogin();
    sale.pbOnSst = false;
    return false;
}

void MakeCurrent(TF601_Sale& sale, QLineEdit* edit)
{
    // Selecting the whole text makes the next typed character replace it instead of being added to
    // it.
    sale.edt_Curr1 = edit;
    edit->setFocus();
    edit->selectAll();
}

}  // namespace

TF601_Sale::TRun TF601_Sale::RunCommand(TTouchButton* button)
{
    // The result decides what tibMenuBtnClick does next: Done keeps the counter bill and writes
    // the trail, Stopped does neither, and NotBuilt shows a notice. The line keys 701 to 707
    // answer with a bool that is mapped here; 708 is not one of them and has its own case below.
    const int tag = button->Tag;
    if (tag >= 701 && tag <= 707)
        return PressLineCommand(tag) ? TRun::Done : TRun::Stopped;
    switch (tag) {
    case 717:
        return WaitingOrdersCommand(button);
    case 721:
        return ReceiptsCommand();
    case 731:
        return CashCommand(button);
    case 732:
        // The answer is Stopped whatever happened inside, which keeps the caller from writing a
        // second trail entry and also skips its KeepCounterBill.
        tib_Sst2MouseUp(button);   // logs its own trail
        return TRun::Stopped;
    case 733:
        return CardCommand(button);
    case 734:
        return PaymentRight();
    case 711:
        return SaleTypePanel(button);
    case 827:
        // 827 is the coupon command with one step before it: DtlToDsv(0) has to run first, then
        // the case falls into 712.
        DM->DtlToDsv(0);
        [[fallthrough]];
    case 712:
        return CouponCommand();
    case 722:
        return DiscountPageCommand(button);
    case 725:
        return CustomerSearchCommand(button);
    case 723:
        return MemoPageCommand();
    case 821:
        return MobileCouponCommand();
    case 826:
        return CarrierDiscountCommand();
    case 708:
        return ConvertPointCommand();
    case 834:
        return CardSaleWithoutApproval();
    case 802:
        return OpenItemCommand();
    case 803: {   // the expense book
        TF636_EailyExpense book(this);
        ShowModal(&book);
        return TRun::Done;
    }
    case 805:   // staff attendance
        return TF638_AttendModify::OpenAfterLogin(this) ? TRun::Done : TRun::Stopped;
    case 828:   // the gift certificate stock book
        // When this window does not exist nothing opens, and the command still counts as done.
        if (F602_GIFTCARDINVENTORY)
            ShowModal(F602_GIFTCARDINVENTORY);
        return TRun::Done;
    case 823: {   // the staff notice board
        TF639_MemberNotice board(this);
        ShowModal(&board);
        return TRun::Done;
    }
    case 824: {   // the head office's notice board
        TF640_Notification board(this);
        ShowModal(&board);
        return TRun::Done;
    }
    case 804:
        // A settlement that did not go through leaves the cashier's name on the screen as it was.
        if (!RunMiddleSettlement(this))
            return TRun::Stopped;
        lb_MngName->setText(TrimStr(gConfig.CnUserName, 11));   // the next cashier's name
        return TRun::Done;
    case 806:   // remote support
        return OpenRemoteSupportPage() ? TRun::Done : TRun::Stopped;
    case 816: {   // middle collection and deposit
        TF675_MiddleCollectDeposit window(this);
        ShowModal(&window);
        return TRun::Done;
    }
    case 713:
    case 715:
    case 716:
    case 724:
    case 808:
    case 819:
    case 820:
        return SaleCommands::LineCommand(*this, *button);
    case 714:
    case 809:
    case 810:
    case 811:
    case 813:
    case 814:
    case 815:
    case 817:
    case 818:
    case 831:
    case 832:
    case 833:
        return SaleCommands::CounterCommand(*this, *button);
    case 825:
        return ProductRegisterCommand(*this) ? TRun::Done : TRun::Stopped;
    case 829:
        return SaleCommands::LastReceiptCommand(*this);
    case 726:
        return SaleCommands::TableOrderCommand(*this);
    case 812:
        return SaleSetEditor::Open(*this);
    case 801:   // the ordering program
        return StartOrderingProgram(gsHomeDir) ? TRun::Done : TRun::Stopped;
    default:
        // Reached by numbers without a case. Done is the harmless answer for a number that is no
        // command, NotBuilt tells the cashier that the function is not ready.
        return IsCommand(tag) ? TRun::NotBuilt : TRun::Done;
    }
}

void TF601_Sale::RunMenuCommand(int tag)
{
    // Only the direct children of pnl_MenuCtl are searched and the first match wins; with no match
    // nothing happens. The command goes through tibMenuBtnClick, so it gets the same preparation,
    // trail and error message as a real press.
    for (QObject* child : pnl_MenuCtl->children())
        if (auto* button = qobject_cast<TTavroImgBtn*>(child); button && button->Tag == tag) {
            tibMenuBtnClick(button);
            return;
        }
}

// False, with the message and the part-payment page when it holds lines,
// while the bill has nothing to pay for.
bool TF601_Sale::HasItemsToPay(const QString& message)
{
    // The answer stays false even after command 734 has run, so the calling payment command stops
    // in either case.
    if (DM->IsSaleItemData(1))
        return true;
    PosDialog(message, dtInfo, 2000);
    if (DM->vtb_PRT.Active() && !DM->vtb_PRT.IsEmpty())
        RunMenuCommand(734);
    return false;
}

TF601_Sale::TRun TF601_Sale::CashCommand(TTouchButton* button)
{
    // The cash page is set up before the flag is tested, so a press during a running payment still
    // brings the page up and then returns. The "1" in pagechk is what CardCommand later reads to
    // know that cash entry was under way.
    EnableCashEntry(true);
    tib_CashRequest->show();
    pgc_SaleMenu->setCurrentIndex(0);
    pagechk = QStringLiteral("1");
    if (pbOnSst)
        return TRun::Done;
    if (!GrantPayment(*this))
        return TRun::Stopped;
    const TPaymentRun run(*this);
    // The order matters: with nothing to pay for, the message appears and the gift certificate
    // check is not run at all.
    if (!HasItemsToPay(QStringLiteral("메뉴를 먼저 골라주세요-111")) || GiftCertificatesStop())
        return TRun::Stopped;
    lf_showwindow_cash();
    // The key works as a toggle, with GroupIndex as its memory. At 0 it is up, so this press sets
    // 2002 and pushes it down; at 2002 the press releases it and recalculates from the received
    // amount.
    if (button->GroupIndex() != 0) {
        button->SetGroupIndex(0);
        button->SetDown(false);
        edt_MoneyChange(edt_RecvAmt);
    } else {
        button->SetGroupIndex(2002);
        button->SetDown(true);
        // The received amount is what the cashier keys next; its text is
        // selected so that the first digit replaces the amount due.
        MakeCurrent(*this, edt_RecvAmt);
    }
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::CardCommand(TTouchButton* button)
{
    // Both buttons are looked up by object name, and one that does not exist is skipped.
    if (auto* part = findChild<TTouchButton*>(QStringLiteral("btn_part")))
        part->SetCaption(QStringLiteral("부분결제"));
    if (auto* okCard = findChild<TTouchButton*>(QStringLiteral("btn_OKCard")))
        okCard->SetCaption(QStringLiteral("OK 캐쉬백"));
    // An unfinished cash entry blocks the card. With 10,000 in edt_CashTTamt and 5,000 in
    // edt_RecvAmt the two differ, so the cashier gets the notice and the card command ends; equal
    // amounts let it go on.
    if (pagechk == u"1" && SaleCash::Typed(edt_CashTTamt) != SaleCash::Typed(edt_RecvAmt)) {
        pgc_SaleMenu->setCurrentIndex(2);
        PosDialog(QStringLiteral("현금계산 중입니다 "), dtOK, 3000);
        // This is a nested run of the dispatcher. It comes before GrantPayment, so the flag this
        // command would set cannot block the command started here.
        tibMenuBtnClick(tib_Sst1);
        return TRun::Stopped;
    }
    UpdateLog(QStringLiteral(" 1q"));
    if (pbOnSst)
        return TRun::Done;
    if (!GrantPayment(*this))
        return TRun::Stopped;
    // From here on every return ends the login and clears the flag, so the checks below can simply
    // return.
    const TPaymentRun run(*this);
    if (!HasItemsToPay(QStringLiteral("메뉴를 먼저 골라주세요-333")))
        return TRun::Stopped;
    ReleaseShift(this);
    if (GiftCertificatesStop())
        return TRun::Stopped;
    UpdateLog(QStringLiteral(" 2q"));
    // Off page 3 the card panel is shown and raised. If page 3 is already open, the press goes
    // back to page 0, except when direct_gb is "Di", which keeps the page.
    if (pgc_SaleMenu->currentIndex() != 3) {
        card_Cal->show();
        card_Cal->raise();
        lf_showwindow_card();
    } else if (direct_gb != u"Di") {
        pgc_SaleMenu->setCurrentIndex(0);
    }
    // The same toggle as the cash key, with 2003 as the pushed value; only pushing it down moves
    // the focus to the card entry.
    if (button->GroupIndex() != 0) {
        button->SetGroupIndex(0);
        button->SetDown(false);
    } else {
        UpdateLog(QStringLiteral(" 3q"));
        button->SetGroupIndex(2003);
        button->SetDown(true);
        MakeCurrent(*this, edt_CardInfo);
    }
    UpdateLog(QStringLiteral(" 4q"));
    // Both button stacks change page whether the key went down or came up.
    pgc_Btns1->setCurrentIndex(1);
    pgc_Btns2->setCurrentIndex(1);
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::PaymentRight()
{
    // Unlike GrantPayment this leaves pbOnSst alone, because no payment starts here; a flag set
    // here would have no TPaymentRun to clear it.
    if (DM->CheckLogin(5, gConfig.CbSettle))
        return TRun::Done;   // the temporary login stays for the command that follows
    DM->UnCheckLogin();
    return TRun::Stopped;
}

TF601_Sale::TRun TF601_Sale::ReceiptsCommand()
{
    // The shared window is used when it exists. Otherwise own holds one made for this call and
    // frees it on return, while the shared one is not deleted here.
    std::unique_ptr<TF608_Receipt> own;
    TF608_Receipt* receipts = F608_Receipt;
    if (!receipts) {
        own = std::make_unique<TF608_Receipt>(this);
        receipts = own.get();
    }
    const int result = ShowModal(receipts);
    // Results 1 and 10 refresh the customer data, and 6 starts a cash receipt. The flag gbCashBill
    // has to be set before command 731 runs, since that run is finished by the time RunMenuCommand
    // returns. Any other result only leads to the rebuilt item buttons.
    if (result == 1 || result == 10) {
        tde_CustomerInfoChange();
    } else if (result == 6) {
        gbCashBill = true;
        RunMenuCommand(731);
    }
    StoreItemsBtn();
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::OpenItemCommand()
{
    if (!DM->IsSaleItemData(2)) {
        PosDialog(QStringLiteral("메뉴를 먼저 골라주세요-666"), dtInfo, 2000);
        return TRun::Stopped;
    }
    TVirtualTable& lines = DM->vtb_DTL;
    if (!lines.Active() || lines.IsEmpty())
        return TRun::Stopped;
    std::unique_ptr<TF613_TempItems> own;
    TF613_TempItems* dialog = F613_TempItems;
    if (!dialog) {
        own = std::make_unique<TF613_TempItems>(this);
        dialog = own.get();
    }
    // The dialog may be the shared one and still hold the values of an earlier line, so all three
    // fields are filled on each call.
    dialog->edt_ItemName->setText(lines.FieldByName(QStringLiteral("ITEM_NAME")).AsString());
    dialog->edt_Unit2->setText(IntCmStr(Currency(lines.FieldByName(QStringLiteral("DV_QTY")).AsInteger())));
    dialog->edt_Prc->setText(IntCmStr(lines.FieldByName(QStringLiteral("ITEM_PRICE")).AsCurrency()));
    // Cancelling leaves the line untouched but still counts as done, so the press is logged.
    if (ShowModal(dialog) != mrOk)
        return TRun::Done;
    // The line number is read before the edit, so that the same line can be made current again
    // should posting move the cursor.
    const int line = lines.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger();
    lines.Edit();
    lines.FieldByName(QStringLiteral("DV_QTY")).SetAsInteger(dialog->Quantity());
    lines.FieldByName(QStringLiteral("ITEM_PRICE")).SetAsCurrency(dialog->Amount());
    lines.Post();
    lines.Locate(QStringLiteral("ITEM_IDX"), line);
    return TRun::Done;
}
