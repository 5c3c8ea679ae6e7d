// The line sums of the bill: every line or work-copy change walks the lines
// again and writes the totals into vtb_MST; the part-payment copy's sums; the
// hook-up of every handler of the bill's tables.
#include "engine/BillTotals.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"

#include <exception>

// Keeps the bill's line totals in vtb_MST in step with its tables. A change in vtb_DTL refreshes
// the sums ending in 1, a change in vtb_DSV those ending in 2, and the header receives both added
// together, so each table is walked only for its own change. vtb_PRT has separate header fields.
// Each header post in turn runs vtb_MSTBeforePost, which derives the amount to pay.
// SetSaleTableEvents connects the handlers, and RefreshVTBS runs them all at once.
int gi_change = 0;
int gi_chai = 0;

namespace {

// The amounts start at zero. pt1 holds the list value of lines paid with points, ndc that of lines
// without any reduction, nv the totals of lines without VAT_ON, and ptOn the list value that earns
// points by payment kind.
struct TLineSums {
    Currency sum, dc, sv, pt, pt1, sl, vt, ndc, pdc, nv, ptOn;
    qint64 items = 0;
};

// Points by payment kind count what a line would cost at the price it was
// registered with: a line whose price staff changed earns nothing that way.
bool EarnsByPaymentKind(const TRecordView& line)
{
    if (gConfig.PtMode != u'1' || !line.AsBoolean(QStringLiteral("PT_ON"))
        || line.AsCurrency(QStringLiteral("DC_AMT")) != Currency()
        || line.AsCurrency(QStringLiteral("SVAMT")) != Currency())
        return false;
    // A positive DV_QTY earns without a price check, a negative one never does. With 0, a line
    // registered at 5000 and now priced at 4500 earns nothing.
    const int typedUnits = line.AsInteger(QStringLiteral("DV_QTY"));
    return typedUnits > 0
        || (typedUnits == 0
            && line.AsCurrency(QStringLiteral("ITEM_PRICE1")) == line.AsCurrency(QStringLiteral("ITEM_PRICE")));
}

// The sums over every line of the table, its filter switched off; the cursor
// stays where it was. Quantities count as whole numbers (half to even).
TLineSums SumLines(TVirtualTable& lines, bool currentSectionOnly)
{
    TLineSums s;
    if (!lines.Active())
        return s;
    lines.SetFiltered(false);
    const int count = lines.RecordCount();
    for (int recNo = 1; recNo <= count; ++recNo) {
        const TRecordView line = lines.RecordView(recNo);
        if (currentSectionOnly && line.AsInteger(QStringLiteral("SECTION")) != gConfig.CurrSection)
            continue;
        const int qty = line.AsInteger(QStringLiteral("ITEM_QTY"));
        const Currency listValue = line.AsCurrency(QStringLiteral("ITEM_PRICE")) * qty;
        // A line paid with points counts in pt1 alone: at price 3000 and quantity 2 it adds 6000
        // there and nothing to the totals, the reductions or the item count.
        if (line.AsBoolean(QStringLiteral("USE_PT"))) {
            s.pt1 += listValue;
            continue;
        }
        const Currency total = line.AsCurrency(QStringLiteral("TTAMT"));
        const Currency discount = line.AsCurrency(QStringLiteral("DC_AMT"));
        const Currency service = line.AsCurrency(QStringLiteral("SVAMT"));
        const Currency couponShare = line.AsCurrency(QStringLiteral("PTNDC"));
        s.sum += total;
        s.dc += discount;
        s.sv += service;
        s.pt += line.AsInteger(QStringLiteral("PT_AMT"));
        s.sl += line.AsCurrency(QStringLiteral("SLAMT"));
        s.vt += line.AsCurrency(QStringLiteral("VTAMT"));
        // Only a line with no discount, service or coupon share counts here, and it does so at
        // list value.
        if (discount == Currency() && service == Currency() && couponShare == Currency())
            s.ndc += listValue;
        s.pdc += couponShare;
        if (!line.AsBoolean(QStringLiteral("VAT_ON")))
            s.nv += total;
        s.items += qty;
        if (EarnsByPaymentKind(line))
            s.ptOn += listValue;
    }
    return s;
}

void SetField(TVirtualTable& table, const char* name, Currency value)
{
    table.FieldByName(QLatin1String(name)).SetAsCurrency(value);
}

// Both sets of sums into the header; the line table's own re-sum also limits
// the reductions to the gross amount and counts the items.
void PostLineTotals(TDM& dm, bool fromLineTable, qint64 items)
{
    TVirtualTable& mst = dm.vtb_MST;
    if (!mst.Active() || mst.RecordCount() == 0)
        return;
    const Currency dc = dm.pcDCSum1 + dm.pcDCSum2;
    const Currency sv = dm.pcSVSum1 + dm.pcSVSum2;
    const Currency pdc = dm.pcPDCSum1 + dm.pcPDCSum2;
    // The gross is rebuilt from supply, VAT and all reductions: 9000 + 900 + 1000 gives 10900.
    const Currency gross = dm.pcSLSum1 + dm.pcSLSum2 + dm.pcVTSum1 + dm.pcVTSum2 + dc + sv + pdc;
    Currency supply = dm.pcSLSum1 + dm.pcSLSum2;
    Currency vat = dm.pcVTSum1 + dm.pcVTSum2;
    Currency reductions = sv + dc + pdc;
    // True when supply and VAT together are negative. With -500, -50 and reductions of 10550 the
    // gross is 10000, so the reductions are held at 10000 and supply and VAT become 0.
    if (fromLineTable && gross < reductions) {
        reductions = gross;
        supply = Currency();
        vat = Currency();
    }
    mst.Edit();
    SetField(mst, "RCVAMT2", dm.pcSUM1 + dm.pcSUM2);
    SetField(mst, "DCAMT", dc);
    SetField(mst, "SVAMT", sv);
    // In mode '1' PTTMP belongs to the payment sums, and writing it here would overwrite their
    // points.
    if (gConfig.PtMode == u'0')
        SetField(mst, "PTTMP", dm.pcPTSum1 + dm.pcPTSum2);
    SetField(mst, "PTITM", dm.pcPT1Sum1 + dm.pcPT1Sum2);
    SetField(mst, "VTAMT", vat);
    // The header's names differ from the lines': its SLAMT takes the gross, while the sum of the
    // lines' SLAMT goes into its TTAMT.
    SetField(mst, "SLAMT", gross);
    SetField(mst, "TTAMT", supply);
    SetField(mst, "DCSUM", reductions);
    SetField(mst, "NDCAMT", dm.pcNdcSum1 + dm.pcNDCSum2);
    SetField(mst, "PTNSUM", pdc);
    // The work copy passes 0 items, which would wipe the count taken from the line table.
    if (fromLineTable)
        mst.FieldByName(QStringLiteral("ITMCNT")).SetAsInteger(int(items));
    SetField(mst, "NVAMT", dm.pcNVSum1 + dm.pcNVSum2);
    SetField(mst, "PTONSUM", dm.pcPTOnSm1 + dm.pcPTOnSm2);
    mst.Post();
}

} // namespace

void TDM::vtb_DTLAfterPost()
{
    // While pbComputMode is set, posts and deletes of lines leave the totals alone; whoever sets
    // it needs a re-sum afterwards, for example through RefreshVTBS.
    if (pbComputMode)
        return;
    // Taken before the filter is touched, so the same line can be found again once the preview
    // filter is on.
    const TVirtualTable::TBookmark current = vtb_DTL.GetBookmark();
    const TLineSums s = SumLines(vtb_DTL, gConfig.SectionOn);
    pcSUM1 = s.sum;
    pcDCSum1 = s.dc;
    pcSVSum1 = s.sv;
    pcPTSum1 = s.pt;
    pcPT1Sum1 = s.pt1;
    pcSLSum1 = s.sl;
    pcVTSum1 = s.vt;
    pcNdcSum1 = s.ndc;
    pcPDCSum1 = s.pdc;
    pcNVSum1 = s.nv;
    pcPTOnSm1 = s.ptOn;
    PostLineTotals(*this, true, s.items);
    // The sale screen's course preview shows top lines only.
    if (gConfig.setcoursepreview && (gConfig.PosMode == u'2' || gConfig.PosMode == u'4') && vtb_DTL.Active()) {
        // SumLines left the filter off, so the preview has to set it again after every re-sum.
        vtb_DTL.SetFilter([](const TRecordView& line) { return line.AsInteger(QStringLiteral("PARENTID")) == 0; });
        vtb_DTL.SetFiltered(true);
        if (current != 0)
            vtb_DTL.GotoBookmark(current);   // stays on the first top line when the line is hidden
    }
}

void TDM::vtb_DTLAfterDelete()
{
    vtb_DTLAfterPost();
}

void TDM::vtb_DSVAfterPost()
{
    // The work copy is summed over all sections, and pbComputMode does not hold it back.
    const TLineSums s = SumLines(vtb_DSV, false);
    pcSUM2 = s.sum;
    pcDCSum2 = s.dc;
    pcSVSum2 = s.sv;
    pcPTSum2 = s.pt;
    pcPT1Sum2 = s.pt1;
    pcSLSum2 = s.sl;
    pcVTSum2 = s.vt;
    pcNDCSum2 = s.ndc;
    pcPDCSum2 = s.pdc;
    pcNVSum2 = s.nv;
    pcPTOnSm2 = s.ptOn;
    PostLineTotals(*this, false, 0);
}

void TDM::vtb_DSVAfterDelete()
{
    vtb_DSVAfterPost();
}

// These sums go straight into the header without passing through TDM's running sums. A closed
// table writes zeros.
void TDM::vtb_PRTAfterPost()
{
    Currency total, supply, vat;
    if (vtb_PRT.Active()) {
        vtb_PRT.SetFiltered(false);
        const int count = vtb_PRT.RecordCount();
        for (int recNo = 1; recNo <= count; ++recNo) {
            const TRecordView line = vtb_PRT.RecordView(recNo);
            total += line.AsCurrency(QStringLiteral("TTAMT"));
            supply += line.AsCurrency(QStringLiteral("SLAMT"));
            vat += line.AsCurrency(QStringLiteral("VTAMT"));
        }
    }
    if (!vtb_MST.Active() || vtb_MST.RecordCount() == 0)
        return;
    vtb_MST.Edit();
    SetField(vtb_MST, "PRTTMT", total);
    SetField(vtb_MST, "PRTAMT", supply);
    SetField(vtb_MST, "PRTVAT", vat);
    vtb_MST.Post();
}

void TDM::vtb_PRTAfterDelete()
{
    vtb_PRTAfterPost();
}

bool TDM::RefreshVTBS()
{
    try {
        // The lines go first because the payment sums read BILL_AMT and PTONSUM, which posting the
        // line totals brings up to date. An exception in one step skips the steps after it.
        vtb_DTLAfterPost();
        vtb_SSTAfterPost();
        vtb_PRTAfterPost();
        vtb_DSVAfterPost();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.RefreshVTBS Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

void TDM::SetSaleTableEvents()
{
    // The handlers capture this object, so it must outlive every post or delete on these tables.
    vtb_DTL.BeforePost = [this](TVirtualTable&) { vtb_DTLBeforePost(); };
    vtb_DTL.AfterPost = [this](TVirtualTable&) { vtb_DTLAfterPost(); };
    vtb_DTL.AfterDelete = [this](TVirtualTable&) { vtb_DTLAfterDelete(); };
    vtb_DSV.BeforePost = [this](TVirtualTable&) { vtb_DSVBeforePost(); };
    vtb_DSV.AfterPost = [this](TVirtualTable&) { vtb_DSVAfterPost(); };
    vtb_DSV.AfterDelete = [this](TVirtualTable&) { vtb_DSVAfterDelete(); };
    vtb_PRT.BeforePost = [this](TVirtualTable&) { vtb_PRTBeforePost(); };
    vtb_PRT.AfterPost = [this](TVirtualTable&) { vtb_PRTAfterPost(); };
    vtb_PRT.AfterDelete = [this](TVirtualTable&) { vtb_PRTAfterDelete(); };
    // A change in vtb_ticket runs the same handler, which sums the rows of vtb_SST.
    for (TVirtualTable* payments : {&vtb_SST, &vtb_ticket}) {
        payments->AfterPost = [this](TVirtualTable&) { vtb_SSTAfterPost(); };
        payments->AfterDelete = [this](TVirtualTable&) { vtb_SSTAfterDelete(); };
    }
    // The header needs no after-post: its derived fields are set within the post under way, so it
    // never has to post itself again.
    vtb_MST.BeforePost = [this](TVirtualTable&) { vtb_MSTBeforePost(); };
    vtb_MMO.BeforePost = [this](TVirtualTable&) { vtb_MMOBeforePost(); };
}
