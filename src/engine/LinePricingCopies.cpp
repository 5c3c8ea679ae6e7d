// Pricing of the line copies: the discount work copy vtb_DSV and the
// part-payment copy vtb_PRT each keep rules of their own; and the scope tag of
// a kitchen memo.
#include "config/MyConfig.h"
#include "engine/LinePricing.h"
#include "engine/uKV_DataModule.h"

using namespace LinePricing;

namespace {

// An insert passes this test, so the first row of an empty copy is still priced.
bool EditingEmptyTable(const TVirtualTable& table)
{
    return table.State() == TVirtualTable::TState::Edit && table.RecordCount() == 0;
}

} // namespace

void TDM::vtb_DSVBeforePost()
{
    if (EditingEmptyTable(vtb_DSV))
        return;
    const TLine line(vtb_DSV);
    // Quantities are whole numbers in this copy, unlike the other two tables.
    const int qty = line("ITEM_QTY").AsInteger();
    if (line.Flag("SV_ON")) {
        // The plain price is used, without the VAT factor the bill's line table applies.
        line.SetMoney("SVAMT", line.Money("ITEM_PRICE") * qty);
        line.SetZero({"SLAMT", "VTAMT", "DC_AMT", "PT_AMT", "TTAMT"});
    } else {
        line.SetMoney("SVAMT", Currency());
        const bool computed = line.Flag("DC_ON") && !line.Flag("USE_PT");
        // Without a computed discount DC_AMT is cleared, where the line table would keep an amount
        // already there.
        line.SetMoney("DC_AMT", computed ? ComputedDiscount(line, qty) : Currency());
        // With false, none of the line table's cuts and limits apply: 1003 without VAT comes to
        // 1103.3, split into 1003 and 100.3, and a total may go below 0.
        SetAmounts(line, qty, false);
    }
    if (line.Flag("PT_ON")) {
        // Any discount or coupon share costs the line all its points. TTAMT is final here, as
        // EarnedPoints needs.
        const bool reduced = line.Money("DC_AMT") != Currency() || line.Money("PTNDC") != Currency();
        line("PT_AMT").SetAsInteger(reduced ? 0 : EarnedPoints(line, qty));
    } else {
        line("PT_AMT").SetAsInteger(0);
    }
    QString tag;
    // A line closed to discounts shows that first, even when it is free.
    if (!line.Flag("DCP_ON"))
        tag = QStringLiteral("불가");
    else if (line.Flag("SV_ON"))
        tag = QStringLiteral("무상");
    else if (line.Flag("SERV_ON"))
        tag = QStringLiteral("1+1");
    else if (line.Money("DC_AMT") != Currency())
        tag = QStringLiteral("할인");
    line("CMT1").SetAsString(tag);
}

void TDM::vtb_PRTBeforePost()
{
    if (EditingEmptyTable(vtb_PRT))
        return;
    const TLine line(vtb_PRT);
    const double qty = line("ITEM_QTY").AsFloat();
    const Currency price = line.Money("ITEM_PRICE");
    if (line.Flag("SV_ON")) {
        line.SetMoney("SVAMT", price * qty);
        // TTAMT is not listed because it is summed from SLAMT and VTAMT at the end, which gives 0
        // here.
        line.SetZero({"SLAMT", "VTAMT", "DC_AMT", "PT_AMT"});
    } else {
        line.SetMoney("SVAMT", Currency());
        if (line.Flag("DC_ON")) {
            // DC_PRICE is added once for the line, not per piece, and the ratio part is cut, not
            // rounded: 1000 at 15 percent x 0.333 is 49.95, so 49.
            line.SetMoney("DC_AMT",
                          (price * line("DC_RATIO").AsFloat() / 100 * qty).truncWon() + line.Money("DC_PRICE"));
            line("PT_AMT").SetAsInteger(0);
        } else {
            line.SetMoney("DC_AMT", Currency());
            // Points are worked out from the price, not from TTAMT: 1250 at 3 percent is 37.5, cut
            // to 37, and a PT_PRICE of 10 makes 47.
            const Currency points = (price * line("PT_RATIO").AsFloat() / 100 * qty).truncWon()
                + Currency(line("PT_PRICE").AsInteger());
            line("PT_AMT").SetAsInteger(int(points.wholeWon()));
        }
        const Currency value = price * qty - line.Money("DC_AMT");
        if (!line.Flag("VAT_ON")) {
            line.SetMoney("SLAMT", value);
            line.SetMoney("VTAMT", Currency());
        } else if (line.Flag("INCVAT_ON")) {
            // VAT is the remainder, so both parts add up to the value: 5000 at a ratio of 10 gives
            // 4545 and 455.
            const Currency net = (value / VatFactor()).roundWon();
            line.SetMoney("SLAMT", net);
            line.SetMoney("VTAMT", value - net);
        } else {
            line.SetMoney("SLAMT", value);
            // VAT comes on top of the discounted value: 5004 at a ratio of 10 adds 500, for a
            // total of 5504.
            line.SetMoney("VTAMT", (value * double(gConfig.VatRatio) / 100).roundWon());
        }
    }
    // Must follow both branches, since it adds up what they stored.
    line.SetMoney("TTAMT", line.Money("SLAMT") + line.Money("VTAMT"));
    line("psrt").SetAsInteger(0);
    // The empty megu lets a free line read as free whatever its MEGU holds, and false keeps the
    // weighed tag away.
    line("CMT1").SetAsString(FirstTag(line, QString(), false));
    line("CMT2").SetAsString(SecondTag(line, true));
}

void TDM::vtb_MMOBeforePost()
{
    // An index of 0 or less belongs to no single line, so the memo counts for the whole table.
    const bool wholeTable = vtb_MMO.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger() <= 0;
    vtb_MMO.FieldByName(QStringLiteral("CMT")).SetAsString(wholeTable ? QStringLiteral("전체") : QStringLiteral("제품"));
}
