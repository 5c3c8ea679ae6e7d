// Pricing of a line of the bill: vtb_DTL's before-post, and the pieces the
// line copies share (LinePricingCopies.cpp).
#include "engine/LinePricing.h"

#include "config/MyConfig.h"
#include "engine/ItemIndex.h"
#include "engine/uKV_DataModule.h"

#include <algorithm>
#include <optional>

using namespace LinePricing;

namespace {

// Three characters long; ApplyTakeOut makes room for exactly this length when it cuts a name.
const QString kTakeOutMark = QStringLiteral("[T]");
const QString kMeguTakeOut = QStringLiteral("001");
const QString kMeguBackFromTakeOut = QStringLiteral("000");

// The item master's row of an item, found without moving its cursor.
std::optional<TRecordView> FindItem(TVirtualTable& items, const QString& code)
{
    // The index outlives the call, so later lookups can reuse it.
    static TItemIndex index;   // line posts run on the screen's thread only
    return index.Find(items, code);
}

bool IsWeighed(const TLine& line)
{
    return line("imldan").AsString() == QLatin1String("kg");
}

// Components of a set or a course take no price of their own.
bool IsSetChild(const TLine& line)
{
    // Both halves are needed: a line with PARENTID 0 is the parent itself and keeps its price.
    return (line.Flag("SET_ON") || line.Flag("SERV_ON")) && line("PARENTID").AsInteger() != 0;
}

void SetPrices(const TLine& line, Currency price)
{
    // Both fields get the same price, so the working price and the first price cannot drift apart
    // here.
    line.SetMoney("ITEM_PRICE", price);
    line.SetMoney("ITEM_PRICE1", price);
}

// A take-out line charges the item's take-out price and is marked in its
// name; a line switched back takes the master's name and first price again.
void ApplyTakeOut(const TLine& line, TVirtualTable& items)
{
    const bool takeOut = line.Flag("takeoutflag");
    // Only "000" in MEGU asks for the way back. An ordinary line leaves here with its name and
    // prices untouched, so a price changed by hand survives the post.
    if (!takeOut && line("MEGU").AsString() != kMeguBackFromTakeOut)
        return;
    TField name = line("ITEM_NAME");
    // This runs at every post of the line, so the contains test keeps the mark from being added
    // twice. With a field size of 30 the name is cut to 27 characters before the mark goes on.
    if (takeOut && !name.AsString().contains(kTakeOutMark)) {
        // The mark must survive the cut to the field's size.
        name.SetAsString(name.AsString().left(name.Size() - kTakeOutMark.size()) + kTakeOutMark);
    }
    // An item the master does not hold keeps its prices and MEGU, though a take-out line has its
    // mark by now.
    const std::optional<TRecordView> item = FindItem(items, line("ITEM_CODE").AsString());
    if (!item)
        return;
    if (takeOut) {
        SetPrices(line, IsSetChild(line) ? Currency() : item->AsCurrency(QStringLiteral("imtprc")));
        line("MEGU").SetAsString(kMeguTakeOut);
        return;
    }
    // The short name is preferred; IMNAME stands in only when it is empty.
    const QString shortName = item->AsString(QStringLiteral("IMSNAM"));
    name.SetAsString(shortName.isEmpty() ? item->AsString(QStringLiteral("IMNAME")) : shortName);
    SetPrices(line, IsSetChild(line) ? Currency() : item->AsCurrency(QStringLiteral("IMPRC1")));
}

// DC_AMT from the discount inputs, or as it stands (empty: 0).
void SetDiscount(const TLine& line, double qty)
{
    // Computed afresh at each post, so a changed price or quantity carries through. Without DC_ON,
    // or on a point-paid line, an amount already in DC_AMT stays.
    if (line.Flag("DC_ON") && !line.Flag("USE_PT"))
        line.SetMoney("DC_AMT", ComputedDiscount(line, qty));
    else if (line("DC_AMT").IsNull())
        line.SetMoney("DC_AMT", Currency());
}

} // namespace

namespace LinePricing {

Currency VatFactor()
{
    // A ratio of 10 gives 1.1: multiplying adds the VAT to a price, dividing takes it out of a
    // total.
    return Currency::fromDouble(double(gConfig.VatRatio) / 100 + 1);
}

Currency ServiceFactor(bool priceIncludesVat)
{
    // The raw value counts ten-thousandths, so 11000 is 1.1.
    return priceIncludesVat ? Currency(1) : Currency::fromRaw(11000);
}

Currency ComputedDiscount(const TLine& line, double qty)
{
    // The factor lifts the ratio part to a price with VAT, because SetAmounts subtracts the
    // discount after adding VAT. At 10000 without VAT and a ratio of 10 this is 1100 a piece.
    const Currency ratioPart = line.Money("ITEM_PRICE") * line("DC_RATIO").AsFloat() / 100
        * ServiceFactor(line.Flag("INCVAT_ON"));
    // DCAMT counts once for the line, the rest per piece: 1100 a piece, quantity 2 and DCAMT 500
    // give 2700.
    return line.Money("DCAMT") + ((line.Money("DC_PRICE") + ratioPart) * qty).roundWon();
}

int EarnedPoints(const TLine& line, double qty)
{
    // Reads TTAMT, so the amounts must be set first. PT_PRICE 10, quantity 2, TTAMT 9900 and
    // PT_RATIO 1 give 20 + 99 = 119 points.
    const Currency points = Currency(line("PT_PRICE").AsInteger()) * qty
        + (line.Money("TTAMT") * line("PT_RATIO").AsFloat() / 100).roundWon();
    return int(points.wholeWon());
}

void SetAmounts(const TLine& line, double qty, bool lineTable)
{
    // Tested before everything else, so a cancelled line comes to zero however it was paid or
    // taxed.
    if (line.Flag("CANCEL_ON")) {
        line.SetZero({"SLAMT", "VTAMT", "PT_AMT", "TTAMT"});
        return;
    }
    const Currency price = line.Money("ITEM_PRICE");
    // A point-paid line is charged at its full price: neither DC_AMT nor PTNDC is taken off, and
    // no VAT is split out.
    if (line.Flag("USE_PT")) {
        line.SetMoney("VTAMT", Currency());
        line.SetMoney("SLAMT", price * qty);
        line.SetMoney("PT_AMT", Currency());
        line.SetMoney("TTAMT", price * qty);
        return;
    }
    const Currency discount = line.Money("DC_AMT");
    const Currency couponShare = line.Money("PTNDC");
    if (!line.Flag("VAT_ON")) {
        // With no VAT to split, supply and total are the same amount.
        const Currency total = price * qty - discount - couponShare;
        line.SetMoney("TTAMT", total);
        line.SetMoney("VTAMT", Currency());
        line.SetMoney("SLAMT", total);
        return;
    }
    const bool includesVat = line.Flag("INCVAT_ON");
    const Currency r = VatFactor();
    Currency total;
    if (includesVat) {
        Currency gross = price * qty;
        // Cut before the discounts come off, so they count in full: 12345 x 0.35 = 4320.75 becomes
        // 4320.
        if (lineTable && IsWeighed(line))
            gross = (gross / 10).truncWon() * 10;   // a weighed total is cut down to ten won
        total = gross - discount - couponShare;
    } else {
        // VAT goes on before the discounts come off, so DC_AMT and PTNDC count as amounts with
        // VAT.
        total = price * qty * r - discount - couponShare;
        if (lineTable)
            total = total.roundWon();
    }
    // Only the supply is rounded and VAT is the difference, so the two add up to the total: 2000
    // at 1.1 gives 1818 and 182.
    const Currency net = (total / r).roundWon();
    Currency vat = total - net;
    Currency supply = net;
    if (lineTable) {
        // Company 0035 keeps the split of a line that costs nothing or less.
        if (includesVat && total <= Currency() && gConfig.CompanyCode != QLatin1String("0035")) {
            // Only the split is cleared at this step: 1100 with quantity -1 and no discount keeps
            // its total of -1100.
            supply = Currency();
            vat = Currency();
        }
        // A discount beyond the line's value gives the line away, no more.
        if (total < Currency() && discount > Currency()) {
            // A line of 1000 with a discount of 1500 comes to -500 and is raised to 0. The max
            // calls matter for a price without VAT and for company 0035, whose split was not
            // cleared above.
            total = Currency();
            vat = std::max(vat, Currency());
            supply = std::max(supply, Currency());
            line.SetMoney("DC_AMT", Currency());
        }
    }
    line.SetMoney("TTAMT", total);
    line.SetMoney("VTAMT", vat);
    line.SetMoney("SLAMT", supply);
}

QString FirstTag(const TLine& line, const QString& megu, bool weighed)
{
    // The order of the tests below is the priority of the tags, since a line shows just one. The
    // amounts must be final before this is called.
    const bool couponShare = line.Money("PTNDC") != Currency();
    const bool discount = line.Money("DC_AMT") != Currency();
    if (line.Flag("USE_PT"))
        return QStringLiteral("포인");
    // A free line with another megu, such as "001", falls through to the later tags.
    if (line.Flag("SV_ON") && megu.isEmpty())
        return QStringLiteral("무상");
    if (line.Flag("SV_ON") && megu == QLatin1String("002"))
        return QStringLiteral("1+1");
    // For a joined item the coupon share wins over the discount; only the plain tags further down
    // have one for both together.
    if (line.Flag("JOINITEM_ON"))
        return couponShare ? QStringLiteral("①쿠") : discount ? QStringLiteral("①할") : QStringLiteral("1+1");
    if (line.Flag("SET_ON"))
        return QStringLiteral("SET");
    if (line.Flag("SERV_ON"))
        return QStringLiteral("코스");
    if (couponShare)
        return discount ? QStringLiteral("쿠할") : QStringLiteral("쿠폰");
    if (discount)
        return QStringLiteral("할인");
    return weighed ? QStringLiteral("Kg") : QString();
}

QString SecondTag(const TLine& line, bool keepTaxFree)
{
    // Cancelled and closed lines are tagged before tax or packing is looked at.
    const bool taxFree = !line.Flag("VAT_ON");
    const bool packed = line.Flag("PACK_ON");
    if (line.Flag("CANCEL_ON"))
        return QStringLiteral("취소");
    if (line("CLOSE_NO").AsInteger() >= 1)
        return QStringLiteral("완료");
    if (packed && taxFree)
        return QStringLiteral("면포");
    // Packed tax-free lines have returned already, so keepTaxFree affects the unpacked ones alone.
    if (taxFree)
        return keepTaxFree ? line("CMT2").AsString() : QStringLiteral("면세");
    if (packed)
        return QStringLiteral("포장");
    if (line("DV_QTY").AsInteger() != 0)
        return QStringLiteral("임의");
    return QString();
}

} // namespace LinePricing

void TDM::vtb_DTLBeforePost()
{
    // An edit without a row has nothing to price; an insert into an empty table still goes on.
    if (vtb_DTL.State() == TVirtualTable::TState::Edit && vtb_DTL.RecordCount() == 0)
        return;
    const TLine line(vtb_DTL);
    const double qty = line("ITEM_QTY").AsFloat();
    if (line.Flag("SV_ON")) {
        // SVAMT records what was given away, and must be taken from the price since the charged
        // amounts are zeroed next. The take-out rules do not run for a free line.
        line.SetMoney("SVAMT", line.Money("ITEM_PRICE") * qty * ServiceFactor(line.Flag("INCVAT_ON")));
        line.SetZero({"SLAMT", "VTAMT", "DC_AMT", "PT_AMT", "TTAMT"});
    } else {
        line.SetMoney("SVAMT", Currency());
        // EVFL follows the item master unless a computed discount is on the line, which keeps the
        // flag it has.
        if (!line.Flag("DC_ON") || line.Flag("USE_PT")) {
            if (const std::optional<TRecordView> item = FindItem(vtb_ITM, line("ITEM_CODE").AsString()))
                line("EVFL").SetAsBoolean(item->AsBoolean(QStringLiteral("IMEVFL")));
        }
        if (gConfig.PosMode == u'4' && line("RES_KC_Chk").AsString() != QStringLiteral("√"))
            line("RES_KC_Chk").SetAsString(QStringLiteral(" "));
        ApplyTakeOut(line, vtb_ITM);
        SetDiscount(line, qty);   // on the prices as the take-out rules leave them
        SetAmounts(line, qty, true);
    }
    // Points are for lines paid in full: a discount, free service, coupon share or payment by
    // points rules them out. It reads DC_AMT as SetAmounts left it.
    const bool earns = line.Flag("PT_ON") && line.Money("DC_AMT") == Currency()
        && line.Money("SVAMT") == Currency() && line.Money("PTNDC") == Currency() && !line.Flag("USE_PT");
    line("PT_AMT").SetAsInteger(earns ? EarnedPoints(line, qty) : 0);
    // Tags come last because they read the final amounts.
    line("CMT1").SetAsString(FirstTag(line, line("MEGU").AsString(), IsWeighed(line)));
    line("CMT2").SetAsString(SecondTag(line, false));
}
