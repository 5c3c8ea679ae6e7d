// The cash page's OK and cancel keys: complete the cash payment (or issue
// the cash receipt of a past sale), and cancel the payment in progress.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "screens/sale/SaleCashPage.h"
#include "screens/sale/SaleFlags.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/TextHelpers.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <utility>

using namespace SaleCash;

namespace {

const QString kReceivedShort = QStringLiteral("받은금액이 결제금액보다 작습니다. 금액을 수정해주세요.");
const QString kNothingDue = QStringLiteral("결제할 금액이 없습니다.");

// Runs `onExit` on every way out of the scope it guards, a thrown one too.
template <class F>
class TOnExit {
public:
    explicit TOnExit(F f) : f_(std::move(f)) {}
    ~TOnExit() { f_(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    F f_;
};

} // namespace

void TF601_Sale::EnableCashEntry(bool enabled)
{
    edt_RecvAmt->setEnabled(enabled);
    for (TTavroImgBtn* b : tib_RcvCash)
        b->setEnabled(enabled);
}

bool TF601_Sale::CashOkKey()
{
    if (Bill_dbchk > 0)
        return false;   // a cash-receipt request is running
    // The key's own run guard: a press that arrives while a dialog of this
    // payment waits does nothing, whatever became of pbOnSst meanwhile.
    if (tmpCashbtnChk)
        return false;
    tmpCashbtnChk = true;
    if (pbOnSst) {
        // Another payment completes: this press only empties the amounts.
        edt_RecvAmt->clear();
        edt_CashTTamt->clear();
        tmpCashbtnChk = false;
        return true;
    }
    pbOnSst = true;
    const TOnExit done([this] {
        pbOnSst = false;
        tmpCashbtnChk = false;
    });

    if (gbCashBill) {
        EnableCashEntry(false);
        const QString buyer = edt_CashCust->text();
        if (buyer.size() < 7) {
            PosDialog(QStringLiteral("현금영수증 승인요청할 고객정보를 입력해주세요."), dtOK, 2000);
            tib_CashRequest->show();
            return false;
        }
        QString message;
        if (DM->ConverCashBill(buyer, CashReceiptKind(), message)) {
            CashBillIssued(message);
        } else {
            mmo_Cash->setPlainText(message);
            PosDialog(QStringLiteral("현금 영수증 요청을 실패하였습니다1. 관리자에게 문의하여 주세요."), dtOK, 2000);
        }
        tib_CashRequest->show();
        return false;
    }

    const Currency toPay = CashDue(edt_CashTTamt);
    const Currency received = Typed(edt_RecvAmt);
    if (toPay <= Currency()) {
        PosDialog(kNothingDue, dtOK, 2000);
        tib_CashRequest->show();
        return false;
    }
    if (received < toPay) {
        PosDialog(kReceivedShort, dtOK, 2000);
        tib_CashRequest->show();
        return false;
    }
    if (!ChangeAccepted(received - toPay)) {
        SelectReceived();
        tib_CashRequest->show();
        return false;
    }
    gbinternetcheck = false;
    // A split bill's cash is booked like any other: a cash row carrying a
    // pattern number would not be kept, and the cash taken would be lost.
    BookCash(QStringLiteral("현금"), toPay);
    BookChange(received, toPay);
    DM->SaveSaleSst();
    if (piLastPage == 1)
        LeaveCardRest(*this);
    EndWhenCovered(*this);
    pagechk = QStringLiteral("0");
    edt_RecvAmt->clear();
    edt_CashTTamt->clear();
    return true;
}

bool TF601_Sale::CashCancelKey()
{
    for (const char* name : {"tib_DirSign", "btn_Simple"})
        if (auto* toggle = findChild<TTouchButton*>(QLatin1String(name)); toggle && toggle->Down())
            toggle->SetDown(false);
    if (!tib_Personal->Down())
        tib_Personal->SetDown(true);

    if (gbCashBill) {
        if (PosDialog(QStringLiteral("현금 영수증 변환을 취소하시겠습니까?"), dtYesNo) == mrYes)
            EndCashBill();
        return false;
    }
    if (btn_OKCash->Down()
        && PosDialog(QStringLiteral("OK캐쉬백 적립중입니다. 취소하시겠습니까?"), dtYesNo) != mrYes)
        return false;

    if (piLastPage == 1) {
        tgd_SaleItems->setFocus();
        DM->DelSstNotApp();
        DM->SaveSaleSst();
        LeaveCardRest(*this);
        QCoreApplication::processEvents();
        if (auto* cardAmount = findChild<QLineEdit*>(QStringLiteral("edt_CardAmt")))
            cardAmount->setText(IntCmStr(RestToPay(*DM)));
        pagechk = QStringLiteral("0");
        return true;
    }

    QString message;
    if (!DM->ReturnRequest(message, true)) {
        UpdateLog(QStringLiteral("현금영수증 OK캐쉬 취소:") + message);
        if (PosDialog(QStringLiteral("결제 취소에 문제가 발생했습니다. 관리자에게 문의하시기 바랍니다. 결과를 무시하시고 "
                                     "계속 진행하시겠습니까?"),
                      dtYesNo)
            != mrYes)
            return false;
    }
    tgd_SaleItems->setFocus();
    DM->DelSstNotApp();
    DM->SaveSaleSst();
    if (pagechk == u"1" || pagechk == u"2")
        pgc_SaleMenu->setCurrentIndex(0);
    UpPushedBtn();
    pagechk = QStringLiteral("0");
    return true;
}
