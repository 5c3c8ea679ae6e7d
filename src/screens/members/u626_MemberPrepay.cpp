// The member desk's prepayment command: the prepayment window's choice makes
// the bill a prepayment bill that the sale screen stores (refund) or takes in
// cash or by card.
#include "screens/members/u626_Member.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "screens/members/PrepayBill.h"
#include "screens/sale/dialogs/u627_Prepay.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <memory>

void TF626_Member::Prepayment()
{
    if (!DM->CheckLogin(5, gConfig.CbSettle)) {
        DM->UnCheckLogin();
        return;
    }
    if (BillMember().isEmpty()) {
        PosDialog(QStringLiteral("선수금을 처리할 고객을 골라주세요."), dtInfo, 2000);
        DM->UnCheckLogin();
        return;
    }
    if (DM->IsSaleItemData(2)) {
        PosDialog(QStringLiteral("선수금은 메뉴가 선택되지 않은 상태에서 사용 가능합니다."), dtInfo, 2000);
        DM->UnCheckLogin();
        return;
    }
    if (!CancelEdit()) {
        DM->UnCheckLogin();
        return;
    }
    // The window made at start-up; one of its own where there is none.
    std::unique_ptr<TF627_Prepay> own;
    TF627_Prepay* prepay = F627_Prepay;
    if (!prepay) {
        own = std::make_unique<TF627_Prepay>(this);
        prepay = own.get();
    }
    if (ShowModal(prepay) != mrOk) {
        DM->UnCheckLogin();
        LogPress(TavroImgBtn1->Caption());
        return;
    }
    const int option = prepay->piPreOption;
    PrepayBill(DM->vtb_MST, option, prepay->Amount(), gConfig.PosID.toInt());
    piSstOption = qint16(option);
    DM->UnCheckLogin();
    LogPress(TavroImgBtn1->Caption());
    done(8);
}
