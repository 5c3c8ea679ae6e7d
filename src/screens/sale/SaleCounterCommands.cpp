// The counter commands of the function buttons: the drawer for change, the
// price set, the remaining-stock and sales counters of the item buttons, and
// the item master changed from the till.
#include "screens/sale/SaleCommands.h"

#include "config/MyConfig.h"
#include "controls/TouchButton.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "screens/sale/dialogs/u712_ItemReg.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <exception>

namespace SaleCommands {
namespace {

using TRun = TF601_Sale::TRun;

void Relabel(TTouchButton& button, int tag, const QString& caption)
{
    button.Tag = tag;
    button.SetCaption(caption);
}

// The drawer opens for change under the payment right.
TRun ChangeMoney()
{
    if (!DM->CheckLogin(5, gConfig.CbSettle)) {
        DM->UnCheckLogin();
        return TRun::Stopped;
    }
    DM->OpenCashBox();
    DM->UnCheckLogin();
    return TRun::Done;
}

TRun PriceSet(TF601_Sale& sale, TTouchButton& button, bool second)
{
    gConfig.PriceMode = second ? 1 : 0;
    if (second)
        Relabel(button, 813, QStringLiteral("판매1적용"));
    else
        Relabel(button, 809, QStringLiteral("판매2적용"));
    sale.StoreItemsBtn();
    return TRun::Done;
}

TRun StartStockCount(TF601_Sale& sale)
{
    if (gConfig.DispCountStock) {
        PosDialog(QStringLiteral("현재 남은수량 카운트 중입니다."), dtInfo, 2000);
        return TRun::Stopped;
    }
    gConfig.DispCountStock = true;
    if (DM->IsSaleItemData(2))
        DM->DtlToSTC(false);
    DM->SaveConfig();
    DM->ItemClear(false, false);
    sale.StoreItemsBtn();
    return TRun::Done;
}

TRun AddStockCount(TF601_Sale& sale)
{
    if (!DM->IsSaleItemData(2))
        PosDialog(QStringLiteral("남은 수량을 카운트할 메뉴와 수량을 판매창에 등록해주세요."), dtInfo, 2000);
    else
        DM->DtlToSTC(false);
    sale.StoreItemsBtn();
    DM->ItemClear(false, false);
    return TRun::Done;
}

TRun StopStockCount(TF601_Sale& sale)
{
    if (!gConfig.DispCountStock) {
        PosDialog(QStringLiteral("남은 수량 카운트 중이 아닙니다."), dtInfo, 2000);
        return TRun::Stopped;
    }
    gConfig.DispCountStock = false;
    sale.StoreItemsBtn();
    DM->SaveConfig();
    return TRun::Done;
}

TRun DeleteStockCount(TF601_Sale& sale)
{
    if (!DM->IsSaleItemData(2)
        && PosDialog(QStringLiteral("카운트 삭제할 메뉴를 등록하지 않으면 등록된 모든 카운트를 초기화 합니다. "
                                    "계속하시겠습니까?"),
                     dtYesNo)
               != mrYes)
        return TRun::Stopped;
    DM->CancelSTC(false);
    sale.StoreItemsBtn();
    DM->ItemClear(false, false);
    return TRun::Done;
}

TRun StartSalesCount(TF601_Sale& sale, TTouchButton& button)
{
    if (gConfig.DispCountAmt) {
        PosDialog(QStringLiteral("현재 판매량 카운트 중입니다."), dtInfo, 2000);
        return TRun::Stopped;
    }
    gConfig.DispCountAmt = true;
    sale.StoreItemsBtn();
    DM->SaveConfig();
    Relabel(button, 815, QStringLiteral("판매수해제"));
    return TRun::Done;
}

TRun StopSalesCount(TF601_Sale& sale, TTouchButton& button)
{
    if (!gConfig.DispCountAmt) {
        PosDialog(QStringLiteral("판매량 카운트 중이 아닙니다."), dtInfo, 2000);
        return TRun::Stopped;
    }
    gConfig.DispCountAmt = false;
    DM->CancelSTC(true);
    sale.StoreItemsBtn();
    DM->SaveConfig();
    Relabel(button, 814, QStringLiteral("판매수시작"));
    DM->ItemClear(false, false);
    return TRun::Done;
}

// The till's own item list and button places: no head-office right is
// asked, so that they work offline as well.
TRun ItemRegisterDialog(TF601_Sale& sale)
{
    TF712_ItemReg dialog(&sale);
    dialog.move(0, 768 - dialog.height());
    ShowModal(&dialog);
    return TRun::Done;
}

TRun StartItemPlacement(TF601_Sale& sale)
{
    sale.item_Reg = QStringLiteral("itemreg");
    PosDialog(QStringLiteral("제품을 등록할 버튼의 위치를 선택 하여 주세요."), dtOK, 3000);
    return TRun::Done;
}

}  // namespace

bool MayChangeItems()
{
    try {
        const QString staff = gConfig.CnTempID.isEmpty() ? gConfig.CnUserID : gConfig.CnTempID;
        const TRowSet rights = DM->ServerProc(QStringLiteral("GP_SELECT_F0030_AUTHORIZEUNIQUE"),
                                              {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                                               Param(QStringLiteral("A_ADNB"), staff),
                                               Param(QStringLiteral("A_PGID"), QStringLiteral("F02_ITEMENTRY"))});
        if (!rights.IsEmpty() && rights.FieldByName(QStringLiteral("pawrau")).AsInteger() != 0)
            return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.MayChangeItems Error:") + QString::fromUtf8(e.what()));
    }
    PosDialog(QStringLiteral("품목등록 권한이 없습니다."), dtInfo, 2000);
    return false;
}

TRun CounterCommand(TF601_Sale& sale, TTouchButton& button)
{
    switch (button.Tag) {
    case 714:
        return ChangeMoney();
    case 809:
        return PriceSet(sale, button, true);
    case 813:
        return PriceSet(sale, button, false);
    case 810:
        return StartStockCount(sale);
    case 811:
        return StopStockCount(sale);
    case 814:
        return StartSalesCount(sale, button);
    case 815:
        return StopSalesCount(sale, button);
    case 817:
        return AddStockCount(sale);
    case 818:
        return DeleteStockCount(sale);
    case 831:
        return ItemRegisterDialog(sale);
    case 832:
        return StartItemPlacement(sale);
    case 833:
        sale.item_Reg.clear();
        return TRun::Done;
    default:
        return TRun::NotBuilt;
    }
}

}  // namespace SaleCommands
