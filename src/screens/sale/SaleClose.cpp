// The sale screen's close: the questions asked before a bill is left.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "screens/sale/SaleBillState.h"
#include "screens/sale/SaleFlags.h"
#include "controls/ModalSeam.h"
#include "screens/sale/dialogs/u610_PrintOption.h"

#include <memory>

using namespace SaleBillState;

namespace {

// A payment the card company approved and nobody cancelled: the bill that
// holds it must not be thrown away, or the customer is charged for nothing.
bool HoldsStandingApproval()
{
    TVirtualTable& payments = DM->vtb_SST;
    if (!payments.Active())
        return false;
    for (int n = 1; n <= payments.RecordCount(); ++n) {
        const TRecordView row = payments.RecordView(n);
        if (!row.AsString(QStringLiteral("APPROVAL_NO")).trimmed().isEmpty()
            && !row.AsBoolean(QStringLiteral("CNCLAPR")) && row.AsInteger(QStringLiteral("AMOUNT")) > 0)
            return true;
    }
    return false;
}

// True (and the staff told) when the bill must stay for its approvals.
bool KeptForApprovals()
{
    if (!HoldsStandingApproval())
        return false;
    PosDialog(QStringLiteral("승인된 결제가 남아 있어 판매를 취소할 수 없습니다. 승인을 먼저 취소하시기 바랍니다."), dtOK);
    return true;
}

// The payments taken on a table's bill are cancelled, as the staff were asked:
// off the table's stored rows and off the bill, so that neither a save nor
// leaving the order unsaved keeps them, and a later load finds none.
bool CancelTablePayments()
{
    if (!DM->CancelSaleSst()) {
        PosDialog(QStringLiteral("결제 내역을 취소하지 못했습니다. 다시 시도해 주세요."), dtOK);
        return false;
    }
    return true;
}

}  // namespace

// Escape and the desktop's close run the close button's rules, questions
// included: a bill is never left without them.
void TF601_Sale::reject()
{
    TavroTrnBtn3Click(TavroTrnBtn3);
}

void TF601_Sale::TavroTrnBtn3Click(TTouchControl* Sender)
{
    auto* button = static_cast<TTouchButton*>(Sender);
    const bool tableModes = !BakeryMode();
    if (tableModes && DM->vtb_PRT.Active() && !DM->vtb_PRT.IsEmpty()) {
        if (gbPartSst) {
            CloseSubMenu();
            UpPushedBtn();
            return;
        }
        // Lines set aside with no part paid: they go back to the bill, or
        // the screen could not be left at all.
        DM->PartToDtl(-1);
    }
    int result = mrCancel;
    if (CounterBill()) {
        if (Header("RECVAMT") != Currency()) {
            if (PosDialog(QStringLiteral("결제가 진행중입니다. 진행된 결제를 취소하고 판매창을 닫으시겠습니까?"),
                          dtYesNo)
                != mrYes)
                return;
        } else if (BillHasItems()
                   && PosDialog(QStringLiteral("판매창에 메뉴가 등록되어 있습니다. 등록된 메뉴를 삭제하고 진행하시겠습니까?"),
                                dtYesNo)
                          != mrYes) {
            return;
        }
        if (KeptForApprovals())
            return;
        DM->DelSales(0, qint8(gConfig.PosID.toInt()));
    } else if (BillHasItems() || Header("BILL_AMT") != Currency()) {
        if (BakeryMode()) {
            if (PosDialog(QStringLiteral("메뉴가 등록되어 있습니다. 수정된 내역을 무시하시겠습니까?"), dtYesNo) != mrYes
                || KeptForApprovals())
                return;
        } else if (DM->ps_kyty == QLatin1String("customer")) {
            card_Cal->hide();
            done(mrCancel);
            return;
        } else {
            if (Header("RECVAMT") != Currency()
                && (PosDialog(QStringLiteral("결제가 진행중입니다. 진행된 결제를 취소하고 판매창을 닫으시겠습니까?"),
                              dtYesNo)
                        != mrYes
                    || KeptForApprovals() || !CancelTablePayments()))
                return;
            // The table's order stays as it is: saved on 1, untouched on 6.
            std::unique_ptr<TF610_PRINTOPTION> own;
            TF610_PRINTOPTION* option = F610_PRINTOPTION;
            if (!option) {
                own = std::make_unique<TF610_PRINTOPTION>(this);
                option = own.get();
            }
            switch (ShowModal(option)) {
            case mrYes:      // save and print
                gb_kprintflag = true;
                result = mrOk;
                break;
            case mrNo:       // save without printing
                gb_kprintflag = false;
                result = mrOk;
                break;
            case mrIgnore:   // do not save
                result = mrYes;
                break;
            default:         // stay
                return;
            }
            card_Cal->hide();
            CloseSubMenu();
            UpPushedBtn(1);
            UpdateLog(QStringLiteral("F601_Sale:") + button->Caption());
            done(result);
            return;
        }
    }
    DM->ItemClear(false, false);
    CloseSubMenu();
    UpPushedBtn(1);
    card_Cal->hide();
    UpdateLog(QStringLiteral("F601_Sale:") + button->Caption());
    done(mrCancel);
}
