// The card page's keys: the card approval, the card amount paid in cash, the
// pad's OK and cancel while the page shows, and the instalment months. Each
// answers true when it ran to its end (the dispatcher then logs).
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "payment/ui/u606_BackupCard.h"
#include "platform/SystemClock.h"
#include "screens/sale/SaleCashPage.h"
#include "screens/sale/SaleFlags.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "platform/TextHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

using namespace SaleCash;

namespace {

void Release(TTouchButton* toggle)
{
    if (toggle && toggle->Down())
        toggle->SetDown(false);
}

}  // namespace

void TF601_Sale::CardMonths(int tag)
{
    const int index = tag == -3 ? 2 : tag == -4 ? 5 : tag == -5 ? 11 : 0;
    cbx_CardMonth->setCurrentIndex(index);
}

bool TF601_Sale::CardApproval()
{
    const qsizetype separator = psCardNo.indexOf(u'=');
    if (psCardNo.size() < 20 || separator < 13) {
        PosDialog(QStringLiteral("카드번호를 확인해주세요."), dtOK, 2000);
        return false;
    }
    return CardRequest(TCardEntry::Key);
}

bool TF601_Sale::ForcedCardRecord()
{
    constexpr quint8 kManagerRight = 6;
    const Currency amount = Typed(edt_CardAmt);
    if (amount == Currency()) {
        PosDialog(QStringLiteral("결제금액을 적어 주세요."), dtOK, 2000);
        return false;
    }
    // A payment without an approval is the manager's to record.
    const bool granted = DM->CheckLogin(kManagerRight, true);
    const bool backedUp =
        granted && PosDialog(QStringLiteral("BackUp 단말기에서 신용카드 승인 받으셨습니까?"), dtYesNo) == mrYes;
    if (backedUp) {
        TF606_BackupCard window(amount, this);
        if (ShowModal(&window) == mrOk)
            aCardBackup = true;
        edt_MoneyChange(edt_Point);
    }
    DM->UnCheckLogin();
    return backedUp;
}

bool TF601_Sale::CardAmountInCash()
{
    if (Typed(edt_CardAmt) == Currency()) {
        PosDialog(QStringLiteral("결제할 금액을 입력해주세요."), dtOK, 2000);
        return false;
    }
    piLastPage = 1;
    if (pgc_SaleMenu->currentIndex() == 2) {
        SelectReceived();
        return true;
    }
    edt_CashTTamt->setText(edt_CardAmt->text());
    edt_RecvAmt->setText(edt_CardAmt->text());
    edt_TrimAmt->setEnabled(false);   // disabled first: the cut is the card page's
    edt_TrimAmt->setText(edt_CuttedAmt->text());
    btn_OKCash->hide();
    pgc_SaleMenu->setCurrentIndex(2);
    tib_CashRequest->setEnabled(true);
    QCoreApplication::processEvents();
    SpreadCashRcvBtn();
    edt_MoneyChange(edt_RecvAmt);
    SelectReceived();
    return true;
}

// The received amount is what the cashier keys next: all of it selected, so
// the first digit replaces the amount due instead of joining it (the money
// handler puts the caret at the end, so the selection comes after it).
void TF601_Sale::SelectReceived()
{
    edt_Curr1 = edt_RecvAmt;
    edt_RecvAmt->setFocus();
    edt_RecvAmt->selectAll();
}

bool TF601_Sale::CardOkKey()
{
    if (part_accunt == u"Part_A" && edt_CardAmt->text() == u"0" && edt_SSTED->text() == u"0") {
        PosDialog(QStringLiteral("선택된 자료가 없습니다!!"), dtOK, 3000);
        return false;
    }
    piLastPage = 0;
    if (pbOnSst)
        return true;
    pbOnSst = true;
    const Currency card = Typed(edt_CardAmt);
    if (card != Currency()) {
        // Every way out gives the flag back: a flag left set would keep the
        // payment keys dead until the screen is opened again.
        if (tib_DirSign->Down()) {
            PosDialog(QStringLiteral("직접서명 결제를 하려면 \"카드승인\" 버튼을 눌러주세요."), dtOK, 3000);
            pbOnSst = false;
            return false;
        }
        if (PosDialog(QStringLiteral("현금으로 결재가 처리됩니다.\r\r계속 진행하시겠습니까?"), dtYesNo) != mrYes
            || !DupCheck(QStringLiteral("001"), SaleDate())) {
            pbOnSst = false;
            return false;
        }
        DM->UpsertSST(QStringLiteral("001"), QStringLiteral("1"), QString(), QStringLiteral("현금"), QString(), QString(),
                      QString(), QString(), QString(), QString(), QString(), QString(), Cashier(), QString(), card,
                      Currency(), 0, 1, 0, 0, 0, 0, 0, true, false);
        DM->SaveSaleSst();
    }
    edt_MoneyChange(edt_Point);
    const Currency bill = Header("BILL_AMT");
    const bool covered = bill == Currency() ? NetReceived(*DM) >= Typed(edt_EXTED) : BillCovered(*DM);
    if (covered && DoSale(SaleType(), Cashier()) && !gbPartSst)
        UpPushedBtn();
    pbOnSst = false;
    edt_RecvAmt->clear();
    edt_CashTTamt->clear();
    tmpCashbtnChk = false;
    return true;
}

bool TF601_Sale::CardCancelKey()
{
    piLastPage = 0;
    Release(tib_DirSign);
    Release(btn_Simple);
    if (!tib_Personal->Down())
        tib_Personal->SetDown(true);
    if (Header("RECVAMT") != Currency()
        && PosDialog(QStringLiteral("진행중인 결제 내역이 있습니다. 모든 결제내역을 취소하시겠습니까?"), dtYesNo) != mrYes)
        return false;
    if (DM->ps_kyty == u"card") {
        lf_show_CafeOrderWindow();
        PNN_FUNCTION->show();
        pgc_SaleMenu->setCurrentIndex(0);
        card_Cal->hide();
        return false;
    }
    // The payments are cancelled, the order stays: the staff asked about the
    // payments only, and the lines are still the customer's order.
    QString message;
    if (!DM->ReturnRequest(message, true)
        && PosDialog(QStringLiteral("결제 취소에 문제가 발생했습니다. 관리자에게 문의하시기 바랍니다."), dtYesNo) != mrYes) {
        UpdateLog(message);
        return false;
    }
    DM->DelSstNotApp();
    UpPushedBtn();
    tmpCashbtnChk = false;
    return true;
}
