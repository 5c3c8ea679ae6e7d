// Product coupons: while staff work on lines set aside in the discount work
// copy (vtb_DSV), the patterns added on the coupon screen apply to those
// lines only. The shares are worked out afresh on every re-application, so
// that adding, lowering or removing a coupon gives the same result as
// applying what is listed once.
#include "engine/BillTotals.h"
#include "engine/DiscountPatternRows.h"
#include "engine/LineEdits.h"
#include "engine/LinePricing.h"
#include "engine/uKV_DataModule.h"

#include <algorithm>
#include <exception>

using namespace DiscountPatternRows;

namespace {

// A work-copy row's value: whole units x price x the VAT factor.
Currency RowValue(TVirtualTable& row)
{
    return MoneyOf(row, "ITEM_PRICE") * WholeQuantity(FieldOf(row, "ITEM_QTY").AsFloat())
        * LinePricing::ServiceFactor(FieldOf(row, "INCVAT_ON").AsBoolean());
}

bool TakesShare(TVirtualTable& row)
{
    return MoneyOf(row, "TTAMT") != Currency() && FieldOf(row, "DCP_ON").AsBoolean();
}

bool AnyRowTakesShare(TVirtualTable& rows)
{
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (TakesShare(rows))
            return true;
    }
    return false;
}

// Adds up to `share` to the current row's PTNDC, no more than the row has
// left to discount; returns what it added.
Currency AddShare(TVirtualTable& row, Currency share)
{
    const Currency room = RowValue(row) - MoneyOf(row, "DC_AMT") - MoneyOf(row, "PTNDC");
    share = std::min(share, std::max(room, Currency()));
    row.Edit();
    FieldOf(row, "PTNDC").SetAsCurrency(MoneyOf(row, "PTNDC") + share);
    row.Post();
    return share;
}

// The units of the current kind "1" row on the work copy: an amount spread
// by the rows' values (what rounding leaves, under 10 won, on the first row
// that takes a share), or a rate of each row's value; DC_TOTAL their sum.
void ApplyLineUnits(TDM& dm, int units, Currency base)
{
    TVirtualTable& dsv = dm.vtb_DSV;
    TVirtualTable& dcm = dm.vtb_DCM;
    const Currency amount = MoneyOf(dcm, "DPDAMT") * units;
    const double rate = FieldOf(dcm, "DPDCRT").AsFloat();
    const bool byAmount = amount > Currency();
    const bool byRate = !byAmount && rate > 0 && !FieldOf(dcm, "DPDCFL").AsBoolean();
    Currency given;
    TVirtualTable::TBookmark first = 0;
    for (dsv.First(); !dsv.Eof(); dsv.Next()) {
        if (!TakesShare(dsv))
            continue;
        if (first == 0)
            first = dsv.GetBookmark();
        Currency share;
        if (byAmount && base != Currency())
            share = (amount * RowValue(dsv) / base).roundWon();
        else if (byRate)
            share = (RowValue(dsv) * rate / 100 * units).roundWon();
        given += AddShare(dsv, share);
    }
    const Currency left = amount - given;
    if (byAmount && first != 0 && given > Currency() && left > Currency() && left < Currency(10)
        && dsv.GotoBookmark(first))
        given += AddShare(dsv, left);
    dcm.Edit();
    FieldOf(dcm, "DC_TOTAL").SetAsCurrency(given);
    dcm.Post();
}

} // namespace

bool TDM::lf_Process_CouponOfProduct()
{
    try {
        {
            TPatternScope scope(*this, {&vtb_DSV, &vtb_DCM, &vtb_DCD});
            vtb_DSV.SetFiltered(false);
            Currency base;
            for (vtb_DSV.First(); !vtb_DSV.Eof(); vtb_DSV.Next()) {
                vtb_DSV.Edit();
                FieldOf(vtb_DSV, "PTNDC").SetAsCurrency(Currency());
                vtb_DSV.Post();
                base += RowValue(vtb_DSV);
            }
            RemovePatternPayments(*this);
            gi_change = 0;
            gi_chai = 0;
            const bool anyRow = AnyRowTakesShare(vtb_DSV);
            vtb_DCM.SetFiltered(false);
            for (vtb_DCM.First(); !vtb_DCM.Eof(); vtb_DCM.Next()) {
                const QString kind = FieldOf(vtb_DCM, "DPGUBN").AsString();
                // Units the coupon screen has not confirmed yet are the work
                // copy's; the confirmed ones stand on the bill already.
                const int units = IntOf(vtb_DCM, "DPCNT") - IntOf(vtb_DCM, "DPOCNT");
                if (kind == kLineKind && units > 0)
                    ApplyLineUnits(*this, units, base);
                else if (IsPaymentKind(kind) && (units <= 0 || anyRow))
                    BookPatternPayment(*this);
            }
        }
        vtb_DTLAfterPost();
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.lf_Process_CouponOfProduct", e);
        SumAfterFailure(*this, "TDM.lf_Process_CouponOfProduct");
        return false;
    }
}
