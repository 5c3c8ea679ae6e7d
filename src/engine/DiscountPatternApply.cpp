// Re-applying the patterns of vtb_DCM to the whole bill: kind "1" as shares
// of the lines (PTNDC, vtb_DCD), kinds "2" and "4" as payment rows.
#include "engine/BillTotals.h"
#include "engine/DiscountPatternRows.h"
#include "engine/LineEdits.h"
#include "engine/LinePricing.h"
#include "engine/ProductCouponLinks.h"
#include "engine/uKV_DataModule.h"
#include "platform/PosDialog.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

using namespace DiscountPatternRows;

namespace {

Currency Factor(TVirtualTable& line)
{
    return LinePricing::ServiceFactor(FieldOf(line, "INCVAT_ON").AsBoolean());
}

// `linked`: the lines a product coupon was given for (empty: any line).
bool TakesPattern(TDM& dm, int patternSeq, bool listedItemsOnly, const QSet<int>& linked)
{
    TVirtualTable& line = dm.vtb_DTL;
    if (MoneyOf(line, "TTAMT") == Currency() || !FieldOf(line, "DCP_ON").AsBoolean())
        return false;
    if (!linked.isEmpty() && !linked.contains(IntOf(line, "ITEM_IDX")))
        return false;
    return !listedItemsOnly
        || dm.vtb_PtnD.Locate(QStringLiteral("DISEQ;DIITNB"),
                              QVariantList{patternSeq, FieldOf(line, "ITEM_CODE").AsString()});
}

// The amounts a pattern's minimums were checked against when it was added,
// as the lines now stand: the bill and the lines without an item discount
// or service, both before any pattern's share (a pattern must not fail its
// own minimum by the discount it gives).
struct TMinimumBase {
    Currency bill;
    Currency undiscounted;
};

TMinimumBase MinimumBase(TDM& dm)
{
    TMinimumBase base;
    base.bill = MoneyOf(dm.vtb_MST, "BILL_AMT") + MoneyOf(dm.vtb_MST, "PTNSUM");
    TVirtualTable& lines = dm.vtb_DTL;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (FieldOf(lines, "USE_PT").AsBoolean() || MoneyOf(lines, "DC_AMT") != Currency()
            || MoneyOf(lines, "SVAMT") != Currency())
            continue;
        base.undiscounted += MoneyOf(lines, "ITEM_PRICE") * WholeQuantity(FieldOf(lines, "ITEM_QTY").AsFloat());
    }
    base.undiscounted = std::max(base.undiscounted, MoneyOf(dm.vtb_MST, "NDCAMT"));
    return base;
}

// The refusal of the current pattern row by its minimums; empty when they hold.
QString MinimumRefusal(TDM& dm, const TMinimumBase& base)
{
    TVirtualTable& row = dm.vtb_DCM;
    const int count = IntOf(row, "DPCNT");
    const Currency least = MoneyOf(row, "DPAMT");
    if (least > Currency() && least * count > base.bill)
        return QStringLiteral("구매 금액이 부족합니다.");
    const Currency leastUndiscounted = MoneyOf(row, "DPNDMT");
    if (leastUndiscounted > Currency() && leastUndiscounted * count > base.undiscounted)
        return QStringLiteral("할인 받지 않은 제품 구매금액이 부족합니다.");
    return {};
}

} // namespace

// Takes off every pattern whose minimums no longer hold after a change of
// the lines; the staff see the first refusal once.
void TDM::DropPatternsBelowMinimum()
{
    if (!vtb_DCM.Active() || vtb_DCM.IsEmpty() || !vtb_MST.Active() || vtb_MST.IsEmpty())
        return;
    vtb_DTL.SetFiltered(false);
    vtb_DCM.SetFiltered(false);
    const TMinimumBase base = MinimumBase(*this);
    QString shown;
    vtb_DCM.First();
    while (!vtb_DCM.Eof()) {
        const QString refusal = MinimumRefusal(*this, base);
        if (refusal.isEmpty()) {
            vtb_DCM.Next();
            continue;
        }
        if (shown.isEmpty())
            shown = refusal;
        const int seq = IntOf(vtb_DCM, "SEQ");
        if (!DelDcSales())
            throw std::runtime_error("a pattern below its minimum could not be taken off");
        // The rows after it moved up by one: go on from the one now numbered seq.
        if (!vtb_DCM.Locate(QStringLiteral("SEQ"), seq))
            break;
    }
    if (!shown.isEmpty())
        PosDialog(shown, dtInfo, 2000);
}

bool TDM::ApplyPtnDC()
{
    pc_Dc_Salamt = Currency();
    if (pbComputMode)
        return false;
    if (vtb_DSV.Active() && !vtb_DSV.IsEmpty())
        return lf_Process_CouponOfProduct();
    try {
        DropPatternsBelowMinimum();
        {
            TPatternScope scope(*this, {&vtb_DTL, &vtb_DCM, &vtb_DCD});
            vtb_DTL.SetFiltered(false);
            for (vtb_DTL.First(); !vtb_DTL.Eof(); vtb_DTL.Next()) {
                vtb_DTL.Edit();
                FieldOf(vtb_DTL, "PTNDC").SetAsCurrency(Currency());
                vtb_DTL.Post();
                if (FieldOf(vtb_DTL, "DCP_ON").AsBoolean())
                    pc_Dc_Salamt += MoneyOf(vtb_DTL, "TTAMT");
            }
            RemovePatternPayments(*this);
            // Rebuilt from the vouchers below: none left, no change.
            gi_change = 0;
            gi_chai = 0;
            vtb_DCD.EmptyTable();
            vtb_DCM.SetFiltered(false);
            for (vtb_DCM.First(); !vtb_DCM.Eof(); vtb_DCM.Next()) {
                const QString kind = FieldOf(vtb_DCM, "DPGUBN").AsString();
                if (kind == kLineKind)
                    lf_process_discount();
                else if (IsPaymentKind(kind))
                    BookPatternPayment(*this);
            }
        }
        vtb_DTLAfterPost();
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.ApplyPtnDC", e);
        SumAfterFailure(*this, "TDM.ApplyPtnDC");
        return false;
    }
}

bool TDM::lf_process_discount()
{
    pc_Dc_Sumamt = Currency();
    pc_Dc_cnt = 0;
    vtb_DCM.Edit();
    FieldOf(vtb_DCM, "DC_TOTAL").SetAsCurrency(Currency());
    vtb_DCM.Post();
    const int patternSeq = IntOf(vtb_DCM, "DPSEQ");
    const bool listedItemsOnly = IntOf(vtb_DCM, "DPDTL") != 0;
    const bool amountPattern = MoneyOf(vtb_DCM, "DPDAMT") > Currency();
    const bool ratePattern = FieldOf(vtb_DCM, "DPDCRT").AsFloat() > 0;
    const QSet<int> linked = ProductCouponLinks::Lines(FieldOf(vtb_DCM, "DPIDX").AsString());
    vtb_DTL.SetFiltered(false);
    // A coupon linked to its lines spreads an amount over those lines alone;
    // what rounding leaves goes to the last of them.
    const Currency billBase = pc_Dc_Salamt;
    int lastLinked = 0;
    if (!linked.isEmpty()) {
        pc_Dc_Salamt = Currency();
        for (vtb_DTL.First(); !vtb_DTL.Eof(); vtb_DTL.Next())
            if (TakesPattern(*this, patternSeq, listedItemsOnly, linked)) {
                pc_Dc_Salamt += MoneyOf(vtb_DTL, "TTAMT") + MoneyOf(vtb_DTL, "PTNDC");
                lastLinked = vtb_DTL.RecNo();
            }
    }
    for (vtb_DTL.First(); !vtb_DTL.Eof(); vtb_DTL.Next()) {
        if (!TakesPattern(*this, patternSeq, listedItemsOnly, linked))
            continue;
        if (amountPattern) {
            if (!linked.isEmpty())
                pub_cnt = vtb_DTL.RecNo() == lastLinked ? vtb_DTL.RecordCount() - 1 : 0;
            else if (!listedItemsOnly)
                pub_cnt = vtb_DTL.RecNo() - 1;
            lf_process_discount_amount();
        } else if (ratePattern) {
            lf_process_discount_rate();
        }
    }
    pc_Dc_Salamt = billBase;
    return true;
}

bool TDM::lf_process_discount_amount()
{
    try {
        if (pc_Dc_Salamt == Currency())
            throw std::domain_error("the lines that take pattern discounts add up to 0");
        TVirtualTable& line = vtb_DTL;
        const Currency before = MoneyOf(line, "PTNDC");
        // The line's amount before any pattern, as the base counts it: an
        // earlier pattern's share does not shrink this one's.
        const Currency amount = MoneyOf(line, "TTAMT") + before;
        const Currency total = MoneyOf(vtb_DCM, "DPDAMT") * IntOf(vtb_DCM, "DPCNT");
        const Currency share = (amount * Factor(line) * total / pc_Dc_Salamt).roundWon();
        AddLineShare(*this, IntOf(vtb_DCM, "DPSEQ"), IntOf(line, "ITEM_IDX"), FieldOf(line, "ITEM_CODE").AsString(),
                     share);

        Currency patternShares = MoneyOf(line, "TTAMT") < Currency() ? MoneyOf(line, "TTAMT") : before + share;
        const Currency lineValue = MoneyOf(line, "ITEM_PRICE") * WholeQuantity(FieldOf(line, "ITEM_QTY").AsFloat());
        patternShares = std::min(patternShares, lineValue);
        // Running total and cap count this pattern's part of the line only.
        pc_Dc_Sumamt += patternShares - before;
        if (pc_Dc_Sumamt > total) {
            patternShares -= pc_Dc_Sumamt - total;
            pc_Dc_Sumamt = total;
        }
        const bool lastLine = IntOf(vtb_DCM, "DPDTL") == 0 && pub_cnt == line.RecordCount() - 1;
        if (lastLine && pc_Dc_Sumamt < total && total - pc_Dc_Sumamt < Currency(10)) {
            patternShares += total - pc_Dc_Sumamt;
            pc_Dc_Sumamt = total;
        }
        line.Edit();
        FieldOf(line, "PTNDC").SetAsCurrency(patternShares);
        line.Post();
        vtb_DCM.Edit();
        FieldOf(vtb_DCM, "DC_TOTAL").SetAsCurrency(total);
        vtb_DCM.Post();
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.lf_process_discount_amount", e);
        return false;
    }
}

bool TDM::lf_process_discount_rate()
{
    TVirtualTable& line = vtb_DTL;
    const Currency f = Factor(line);
    const Currency price = MoneyOf(line, "ITEM_PRICE");
    const Currency gross = price * FieldOf(line, "ITEM_QTY").AsFloat() * f;
    const double rate = FieldOf(vtb_DCM, "DPDCRT").AsFloat();
    const int count = IntOf(vtb_DCM, "DPCNT");
    const auto rateShare = [&](Currency base) { return (base * rate / 100 * count).roundWon(); };
    const Currency itemDiscount = MoneyOf(line, "DC_AMT");

    Currency share;
    bool dropItemDiscount = false;
    if (itemDiscount == Currency() || FieldOf(vtb_DCM, "DPDCFL").AsBoolean()) {
        share = rateShare(gross);
    } else {
        share = rateShare(gross - itemDiscount);
        if (FieldOf(vtb_DCM, "DPSDFL").AsBoolean()) {
            // The larger of the two stays.
            if (share > itemDiscount)
                dropItemDiscount = true;
            else
                share = Currency();
        } else {
            // The staff's answer when the pattern was added: 0 together, 1 the coupon.
            const int option = IntOf(vtb_DCM, "DPOPTN");
            if (option == 0)
                share = Currency();
            else if (option == 1)
                dropItemDiscount = true;
        }
    }
    if (dropItemDiscount) {
        line.Edit();
        FieldOf(line, "DC_ON").SetAsBoolean(false);
        FieldOf(line, "DC_AMT").SetAsCurrency(Currency());
        line.Post();
    }
    const Currency room = price * WholeQuantity(FieldOf(line, "ITEM_QTY").AsFloat()) * f - MoneyOf(line, "DC_AMT")
        - MoneyOf(line, "PTNDC");
    share = std::min(share, std::max(room, Currency()));

    AddLineShare(*this, IntOf(vtb_DCM, "DPSEQ"), IntOf(line, "ITEM_IDX"), FieldOf(line, "ITEM_CODE").AsString(),
                 share);
    line.Edit();
    FieldOf(line, "PTNDC").SetAsCurrency(MoneyOf(line, "PTNDC") + share);
    line.Post();
    vtb_DCM.Edit();
    FieldOf(vtb_DCM, "DC_TOTAL").SetAsCurrency(MoneyOf(vtb_DCM, "DC_TOTAL") + share);
    vtb_DCM.Post();
    return true;
}
