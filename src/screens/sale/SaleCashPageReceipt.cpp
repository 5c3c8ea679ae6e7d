// The cash page's cash-receipt commands: the request through the card
// network, the forced record of a receipt approved on a backup terminal,
// and the bank transfer with or without a cash receipt.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/SystemClock.h"
#include "screens/receipts/u608_Receipt.h"
#include "screens/sale/SaleCashPage.h"
#include "screens/sale/SaleFlags.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

using namespace SaleCash;

namespace {

// A buyer's number (telephone, card or registration number) has at least 7 characters.
constexpr int kBuyerMinLength = 7;

} // namespace

// The checks on amount, change and buyer's number come before Bill_dbchk is raised, so those
// refusals leave the counter and the request key as they were. Then the work splits: with
// gbCashBill a past sale is converted through ConverCashBill, otherwise an approval is requested
// for the open bill and its change is booked. A refused approval still returns true, with its
// message in mmo_Cash; a failed conversion returns false.
bool TF601_Sale::CashReceiptRequest()
{
    const Currency toPay = CashDue(edt_CashTTamt);
    const Currency received = Typed(edt_RecvAmt);
    if (received < toPay) {
        PosDialog(QStringLiteral("받은금액이 결제금액보다 작습니다. 금액을 수정해주세요."), dtOK, 2000);
        return false;
    }
    // The difference is zero or more here, as a smaller received amount was turned away above:
    // 10,000 received for 8,500 due asks about 1,500 of change.
    if (!ChangeAccepted(received - toPay))
        return false;
    const QString buyer = edt_CashCust->text();
    if (buyer.size() < kBuyerMinLength) {
        PosDialog(QStringLiteral("구매자 정보를 정확하게 입력해주세요."), dtOK, 2000);
        return false;
    }
    UpdateLog(QStringLiteral("test1"));
    // The first press takes the counter from 0 to 1 and goes on; a second one arriving meanwhile
    // makes it 2 and leaves. CashOkKey reads the same counter and does nothing while it is above
    // 0.
    if (++Bill_dbchk > 1)
        return false;   // a request is already running
    tib_CashRequest->setEnabled(false);
    if (!DupCheck(QStringLiteral("002"), SaleDate()))
        return false;

    QString message;
    if (gbCashBill) {
        if (!DM->ConverCashBill(buyer, CashReceiptKind(), message)) {
            UpdateLog(QStringLiteral("test2-6"));
            mmo_Cash->setPlainText(message);
            PosDialog(QStringLiteral("현금 영수증 요청을 실패하였습니다2. 관리자에게 문의하여 주세요."), dtOK, 2000);
            Bill_dbchk = 0;
            return false;
        }
        UpdateLog(QStringLiteral("test2-5"));
        // The entry is locked just for the time of storing and printing: CashBillIssued ends in
        // EndCashBill, which unlocks it again.
        EnableCashEntry(false);
        tib_CashRequest->setEnabled(true);
        CashBillIssued(message);
        Bill_dbchk = 0;
        if (gConfig.PosMode == u'2' || gConfig.PosMode == u'3' || gConfig.PosMode == u'4')
            done(1);
    } else {
        UpdateLog(QStringLiteral("test2-1"));
        DM->TempVat = Header("VTAMT");
        const bool approved = DM->RequestApproval(2, toPay, Currency(), buyer, CashReceiptKind(), QString(), QString(),
                                                  QString(), QString(), false, Clock().now(), message);
        tib_CashRequest->setEnabled(true);
        mmo_Cash->appendPlainText(message);
        if (!approved) {
            UpdateLog(QStringLiteral("test2-3"));
            Bill_dbchk = 0;
        } else {
            // Plain cash is set to zero, unlike in CashOkKey, which books toPay as cash: here the
            // approved receipt stands for that money.
            BookCash(QString(), Currency());
            BookChange(received, toPay);
            DM->SaveSaleSst();
            if (piLastPage == 1)
                LeaveCardRest(*this);
            // EndWhenCovered stands first, so it runs during a part payment too. The typed amounts
            // are emptied only when the bill is covered and no part payment is open.
            if (EndWhenCovered(*this) && !gbPartSst) {
                edt_RecvAmt->clear();
                edt_CashTTamt->clear();
                tib_CashRequest->setEnabled(true);
            }
        }
        UpdateLog(QStringLiteral("test2-2"));
    }
    UpdateLog(QStringLiteral("test2"));
    Bill_dbchk = 0;
    return true;
}

// CashOkKey and CashReceiptRequest both end a successful conversion here. EndCashBill must come
// last: it drops gbCashBill and clears the bill whose OG_DATE and SALE_NO the printing reads. A
// failed print is only reported, and the conversion is finished all the same.
void TF601_Sale::CashBillIssued(const QString& message)
{
    DM->UpStoreSST(gConfig.CnUserID);
    mmo_Cash->setPlainText(message);
    // Printed while the flag stands: the cash-receipt copies are counted.
    std::unique_ptr<TF608_Receipt> own;
    // The shared receipt window is used when there is one; otherwise `own` holds a window that
    // lives until this method returns.
    TF608_Receipt* receipts = F608_Receipt;
    if (!receipts) {
        own = std::make_unique<TF608_Receipt>(this);
        receipts = own.get();
    }
    TVirtualTable& mst = DM->vtb_MST;
    if (!receipts->PrintStoredSale(mst.FieldByName("OG_DATE").AsString(), mst.FieldByName("SALE_NO").AsString()))
        PosDialog(QStringLiteral("현금영수증은 승인되었으나 영수증을 출력하지 못했습니다. 영수증재발행으로 출력해주세요."),
                  dtOK, 2000);
    PosDialog(QStringLiteral("현금 영수증 요청이 완료되었습니다."), dtInfo, 2000);
    EndCashBill();
}

void TF601_Sale::EndCashBill()
{
    // Floor and table are read before ItemClear, because DelSales below still needs the numbers of
    // the bill being cleared.
    const int floor = DM->vtb_MST.FieldByName("FL_NO").AsInteger();
    const int table = DM->vtb_MST.FieldByName("TBL_NO").AsInteger();
    gbCashBill = false;
    EnableCashEntry(true);
    DM->ItemClear(false, false);
    // The bill was never an order: what its work kept under its reserved
    // table goes with it.
    if (floor == 103)
        DM->DelSales(qint8(floor), qint8(table));
    UpPushedBtn();
}

// Nothing is sent for approval here; the staff's answer stands in for it. Booking starts only
// after the amount, the change, that answer and DupCheck have passed, so a refusal at any of them
// leaves the payment rows untouched.
bool TF601_Sale::ForcedCashReceipt()
{
    if (gbCashBill) {
        PosDialog(QStringLiteral("현금영수증 변환은 강제 처리할 수 없습니다."), dtOK, 2000);
        return false;
    }
    const Currency toPay = CashDue(edt_CashTTamt);
    const Currency received = Typed(edt_RecvAmt);
    if (received < toPay) {
        PosDialog(QStringLiteral("받은금액이 결제금액보다 작습니다. 금액을 수정해주세요."), dtOK, 2000);
        return false;
    }
    if (!ChangeAccepted(received - toPay))
        return false;
    if (PosDialog(QStringLiteral("BackUp 단말기에서 현금영수증 승인 받으셨습니까?"), dtYesNo) != mrYes)
        return false;
    if (!DupCheck(QStringLiteral("002"), SaleDate()))
        return false;
    // The cash row goes to zero because the 002 row below carries the whole of toPay; booking both
    // would count the same money twice.
    BookCash(QString(), Currency());
    BookRow(QStringLiteral("002"), QStringLiteral("2"), QStringLiteral("현금영수증"), toPay);
    BookChange(received, toPay);
    DM->SaveSaleSst();
    if (piLastPage == 1)
        LeaveCardRest(*this);
    else
        DM->SaveSaleSst();
    EndWhenCovered(*this);
    // These fields belong to several payment pages and are looked up by name, so one that does not
    // exist is skipped.
    for (const char* name : {"edt_RecvAmt", "edt_CashTTamt", "edt_SSTED", "edt_CardAmt", "edt_EXTED", "EDT_DUTCH",
                             "edt_CuttedAmt", "edt_Point", "edt_Prepay1", "edt_Stock1", "edt_StockIn1"})
        if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
            edit->clear();
    return true;
}

// A transfer is recorded in one of two ways: as a receipt approval when the staff ask for one, or
// as a plain 004 row for toPay. Both then meet again to book the change, save and end the bill if
// it is covered.
bool TF601_Sale::BankTransfer()
{
    const Currency toPay = CashDue(edt_CashTTamt);
    const Currency received = Typed(edt_RecvAmt);
    if (received < toPay) {
        PosDialog(QStringLiteral("받은금액이 결제금액보다 작습니다. 받은금액을 확인해주세요."), dtOK, 2000);
        return false;
    }
    if (!ChangeAccepted(received - toPay))
        return false;
    const bool withReceipt =
        PosDialog(QStringLiteral("통장입금에 대해 현금영수증 승인을 받으시겠습니까?"), dtYesNo) == mrYes;
    if (withReceipt) {
        const QString buyer = edt_CashCust->text();
        if (buyer.size() < kBuyerMinLength) {
            PosDialog(QStringLiteral("구매자 정보를 먼저 입력해주세요."), dtOK, 2000);
            return false;
        }
        QString message;
        // The request matches the one in CashReceiptRequest except for the "1" in the ninth
        // argument, which is empty there.
        const bool approved = DM->RequestApproval(2, toPay, Currency(), buyer, CashReceiptKind(), QString(), QString(),
                                                  QString(), QStringLiteral("1"), false, Clock().now(), message);
        mmo_Cash->appendPlainText(message);
        // After a refusal neither change nor transfer is booked and nothing is saved; the reason
        // stays readable in mmo_Cash.
        if (!approved)
            return true;
    } else {
        BookRow(QStringLiteral("004"), QStringLiteral("1"), QStringLiteral("통장입금"), toPay);
    }
    BookChange(received, toPay);
    DM->SaveSaleSst();
    if (piLastPage == 1)
        LeaveCardRest(*this);
    EndWhenCovered(*this);
    return true;
}
