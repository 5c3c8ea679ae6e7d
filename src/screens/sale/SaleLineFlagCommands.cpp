// The commands that switch a flag of the current line (packaging, VAT
// exclusion, take-out, one plus one), the deposit items, the order key
// (SaleOrderCommand.cpp) and the order-complete key of a table's bill.
#include "screens/sale/SaleCommands.h"

#include "config/MyConfig.h"
#include "controls/TouchButton.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/dialogs/u614_EnviTax.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QLabel>

#include <exception>

namespace SaleCommands {
namespace {

using TRun = TF601_Sale::TRun;

TVirtualTable& Lines() { return DM->vtb_DTL; }

bool HasLines() { return Lines().Active() && !Lines().IsEmpty(); }

// Inverts one flag of the current line; the line events reprice it, and the
// line stays current.
bool ToggleLineFlag(const char* flag, const char* method)
{
    try {
        if (!HasLines())
            return true;
        TVirtualTable& lines = Lines();
        const int line = lines.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger();
        const bool was = lines.FieldByName(QLatin1String(flag)).AsBoolean();
        lines.Edit();
        lines.FieldByName(QLatin1String(flag)).SetAsBoolean(!was);
        lines.Post();
        lines.Locate(QStringLiteral("ITEM_IDX"), line);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.%1 Error:").arg(QLatin1String(method)) + QString::fromUtf8(e.what()));
        return false;
    }
}

TRun TakeOut()
{
    if (!DM->IsSaleItemData(2) || !HasLines()) {
        PosDialog(QStringLiteral("메뉴를 먼저 골라주세요-555"), dtInfo, 2000);
        return TRun::Stopped;
    }
    TVirtualTable& lines = Lines();
    const bool takeOut = lines.FieldByName(QStringLiteral("takeoutflag")).AsBoolean();
    lines.Edit();
    lines.FieldByName(QStringLiteral("takeoutflag")).SetAsBoolean(!takeOut);
    lines.FieldByName(QStringLiteral("MEGU")).SetAsString(takeOut ? QStringLiteral("000") : QStringLiteral("001"));
    lines.Post();
    return TRun::Done;
}

TRun OnePlusOne()
{
    if (!DM->IsSaleItemData(2) || !HasLines())
        return TRun::Done;
    TVirtualTable& lines = Lines();
    const bool free = lines.FieldByName(QStringLiteral("MEGU")).AsString() == u"002";
    lines.Edit();
    lines.FieldByName(QStringLiteral("MEGU")).SetAsString(free ? QString() : QStringLiteral("002"));
    lines.FieldByName(QStringLiteral("SV_ON")).SetAsBoolean(!free);
    lines.Post();
    return TRun::Done;
}

TRun ExceptVat()
{
    if (HasLines() && !Lines().FieldByName(QStringLiteral("INCVAT_ON")).AsBoolean())
        PosDialog(QStringLiteral("부가세 포함 제품의 경우는 면세품으로 변환됩니다."), dtOK, 2000);
    ToggleLineFlag("VAT_ON", "ExceptVAT");
    return TRun::Done;
}

// A table's order is complete: the table map prints its kitchen tickets and
// keeps the order once the screen closes.
// The local open orders hold one for the floor and table (a failed read
// counts as held: the order is not put on a table that may be busy).
bool TableHoldsOrder(int floor, int table)
{
    try {
        const TRowSet rows =
            DM->LocalQuery(QStringLiteral("SELECT COUNT(*) AS N FROM TBLMST WHERE FL_NO = :A_FL AND TBL_NO = :A_TBL"),
                           {Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TBL"), table)});
        return rows.FieldByName(QStringLiteral("N")).AsInteger() > 0;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.OrderComplete Error:") + QString::fromUtf8(e.what()));
        return true;
    }
}

TRun OrderComplete(TF601_Sale& sale)
{
    if (!HasLines()) {
        PosDialog(QStringLiteral("주문 건수가 한건도 없습니다."), dtOK, 2000);
        return TRun::Stopped;
    }
    if (DM->vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger() == 0) {
        PosDialog(QStringLiteral("테이블창에서 테이블을 선택해주세요."), dtOK, 2000);
        return TRun::Done;
    }
    if (gb_recompute) {
        // A stored sale charged again goes back to its table, unless another
        // order took the table meanwhile.
        if (PosDialog(sale.pnn_table_name->text() + QStringLiteral("  (으)로 되돌리시겠습니까?"), dtYesNo) != mrYes)
            return TRun::Stopped;
        if (TableHoldsOrder(DM->vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger(),
                            DM->vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger())) {
            PosDialog(QStringLiteral("테이블이 사용중입니다."), dtInfo, 3000);
            return TRun::Stopped;
        }
    } else {
        sale.aKitCnt = DM->kitchenCnt(0);
    }
    gb_kprintflag = true;
    sale.done(mrOk);
    return TRun::Done;
}

}  // namespace

TRun LineCommand(TF601_Sale& sale, TTouchButton& button)
{
    switch (button.Tag) {
    case 713:
        return OrderCommand(sale);
    case 715:
        ToggleLineFlag("PACK_ON", "PackItem");
        return TRun::Done;
    case 716: {
        TF614_EnviTax deposits(&sale);
        ShowModal(&deposits);
        return TRun::Done;
    }
    case 724:
        return OrderComplete(sale);
    case 808:
        return ExceptVat();
    case 819:
        return TakeOut();
    case 820:
        return OnePlusOne();
    default:
        return TRun::NotBuilt;
    }
}

}  // namespace SaleCommands
