// Row moves of a part payment: the field copy, the split of a line and the
// renumbering of the table a line leaves.
#include "engine/PartPaymentRows.h"

#include "engine/LineEdits.h"
#include "engine/uKV_DataModule.h"

#include <QList>
#include <QVariantList>

#include <cmath>

namespace {

using TBookmark = TVirtualTable::TBookmark;

const QString kTicked = QStringLiteral("√");

// The fields a moved line takes over by name. ITEM_SEQ and ITEM_QTY are set
// by the move; the tick mark and the fields only one table has stay empty.
const char* const kCopiedFields[] = {
    "FL_NO",       "TBL_NO",     "POS_NO",      "ITEM_IDX",    "ITEM_CODE",   "ITEM_TYPE",     "ITEM_NAME",
    "PARENTID",    "ITEM_PRICE", "ITEM_PRICE1", "ITEM_PRICE2", "ITEM_PRICE3", "DV_QTY",        "DCAMT",
    "SV_ON",       "SVAMT",      "DC_ON",       "DCP_ON",      "DC_RATIO",    "DC_PRICE",      "DC_AMT",
    "PT_ON",       "PT_PRICE",   "PT_RATIO",    "PT_AMT",      "USE_PT",      "PTNDC",         "VAT_ON",
    "INCVAT_ON",   "COOK_ON",    "SET_ON",      "PACK_ON",     "CANCEL_ON",   "VOUCHER_ON",    "VOUCHER_ST",
    "VOUCHER_ED",  "VOUCHER_QTY", "CLOSE_NO",   "SENT_SEQ",    "SLAMT",       "VTAMT",         "TTAMT",
    "ITEM_NICK",   "SECTION",    "CASHER",      "COOKTYPE",    "SALE_FLAG",   "ORD_DT",        "DISP_NAME",
    "COOKMSG_SEQ", "CMT1",       "CMT2",        "JOINITEM_ON", "JOINITEM_CODE", "SERV_ON",     "CKDATE",
    "CPNODE",      "CPCHON",     "TPSEQ",       "TMSEQ"};

double Quantity(TVirtualTable& lines)
{
    return FieldOf(lines, "ITEM_QTY").AsFloat();
}

void SetAmounts(TVirtualTable& lines, const TFixedAmounts& a)
{
    FieldOf(lines, "DCAMT").SetAsCurrency(a.fixedDiscount);
    FieldOf(lines, "DC_AMT").SetAsCurrency(a.discount);
    FieldOf(lines, "PTNDC").SetAsCurrency(a.couponShare);
}

// Sets the current row's quantity and fixed amounts and posts it.
void PutLine(TVirtualTable& lines, double quantity, const TFixedAmounts& amounts)
{
    lines.Edit();
    try {
        FieldOf(lines, "ITEM_QTY").SetAsFloat(CleanQuantity(quantity));
        SetAmounts(lines, amounts);
        lines.Post();
    } catch (...) {
        lines.Cancel();
        throw;
    }
}

// Makes the row of `lines` with the line index current, looking at every row.
bool FindLine(TVirtualTable& lines, int itemIdx)
{
    lines.SetFiltered(false);
    return lines.Locate(QStringLiteral("ITEM_IDX"), itemIdx);
}

// The moving part goes onto the target's row of the same line, or becomes a
// new last row of the target. The source's current row is read, not moved.
void Deliver(const TPartTables& t, double quantity, const TFixedAmounts& amounts)
{
    if (FindLine(t.target, FieldOf(t.source, "ITEM_IDX").AsInteger()))
        PutLine(t.target, Quantity(t.target) + quantity, TFixedAmounts::Of(t.target) + amounts);
    else
        AppendLineCopy(t.source, t.target, quantity, amounts);
}

// Deletes the source's current row and closes the gap in ITEM_SEQ; the row
// that took its number becomes current (the new last row after the last).
void RemoveLine(TDM& dm, TVirtualTable& lines)
{
    const int seq = FieldOf(lines, "ITEM_SEQ").AsInteger();
    lines.Delete();
    lines.SetFiltered(false);   // the re-sum of the delete may filter the view again
    // One re-sum at the end of the move, not one per renumbered line.
    const bool batch = dm.pbComputMode;
    dm.pbComputMode = true;
    try {
        CloseNumberGap(lines, QStringLiteral("ITEM_SEQ"), seq);
    } catch (...) {
        dm.pbComputMode = batch;
        throw;
    }
    dm.pbComputMode = batch;
    if (!lines.Locate(QStringLiteral("ITEM_SEQ"), seq))
        lines.Last();
}

void MoveWholeLine(TDM& dm, const TPartTables& t)
{
    Deliver(t, Quantity(t.source), TFixedAmounts::Of(t.source));
    RemoveLine(dm, t.source);
}

void MoveOneStep(TDM& dm, const TPartTables& t)
{
    const int step = LineStep(t.source);
    const double quantity = Quantity(t.source);
    if (WholeQuantity(quantity) <= step) {
        MoveWholeLine(dm, t);
        return;
    }
    const TFixedAmounts all = TFixedAmounts::Of(t.source);
    const TFixedAmounts moving = all.Share(step, quantity);
    Deliver(t, step, moving);
    PutLine(t.source, quantity - step, all - moving);
}

// The vtb_PRT row of a line that both tables hold carries the tick of the
// sale screen's tick mode: the vtb_DTL row is then its copy, not a part.
bool TickedCopy(const TPartTables& t)
{
    TVirtualTable& part = t.toPart ? t.target : t.source;
    return FieldOf(part, "RES_KC_Chk").AsString() == kTicked;
}

void MoveAllLines(const TPartTables& t)
{
    QList<TBookmark> rows;
    for (t.source.First(); !t.source.Eof(); t.source.Next())
        rows << t.source.GetBookmark();
    for (TBookmark row : rows) {
        t.source.SetFiltered(false);
        t.source.GotoBookmark(row);
        if (FindLine(t.target, FieldOf(t.source, "ITEM_IDX").AsInteger()) && TickedCopy(t))
            continue;
        Deliver(t, Quantity(t.source), TFixedAmounts::Of(t.source));
    }
    t.source.EmptyTable();
}

// Suspends the grids of both tables for the length of a walk.
class TQuietTables {
public:
    explicit TQuietTables(const TPartTables& t) : t_(t)
    {
        t_.source.DisableControls();
        t_.target.DisableControls();
    }
    ~TQuietTables()
    {
        t_.target.EnableControls();
        t_.source.EnableControls();
    }
    TQuietTables(const TQuietTables&) = delete;
    TQuietTables& operator=(const TQuietTables&) = delete;

private:
    const TPartTables& t_;
};

} // namespace

TFixedAmounts TFixedAmounts::Of(TVirtualTable& lines)
{
    return {FieldOf(lines, "DCAMT").AsCurrency(), FieldOf(lines, "DC_AMT").AsCurrency(),
            FieldOf(lines, "PTNDC").AsCurrency()};
}

TFixedAmounts TFixedAmounts::Share(double part, double whole) const
{
    const double ratio = part / whole;
    const auto share = [&](Currency amount) { return (amount * ratio).truncWon(); };
    return {share(fixedDiscount), share(discount), share(couponShare)};
}

TFixedAmounts TFixedAmounts::operator+(const TFixedAmounts& o) const
{
    return {fixedDiscount + o.fixedDiscount, discount + o.discount, couponShare + o.couponShare};
}

TFixedAmounts TFixedAmounts::operator-(const TFixedAmounts& o) const
{
    return {fixedDiscount - o.fixedDiscount, discount - o.discount, couponShare - o.couponShare};
}

double CleanQuantity(double quantity)
{
    return std::round(quantity * 1e6) / 1e6;
}

void AppendLineCopy(TVirtualTable& from, TVirtualTable& to, double quantity, const TFixedAmounts& amounts)
{
    QVariantList values;
    for (const char* name : kCopiedFields)
        values << FieldOf(from, name).Value();
    to.SetFiltered(false);
    const int seq = to.RecordCount() + 1;
    to.Append();
    try {
        int i = 0;
        for (const char* name : kCopiedFields)
            FieldOf(to, name).SetValue(values[i++]);
        FieldOf(to, "ITEM_SEQ").SetAsInteger(seq);
        FieldOf(to, "ITEM_QTY").SetAsFloat(CleanQuantity(quantity));
        SetAmounts(to, amounts);
        to.Post();
    } catch (...) {
        to.Cancel();
        throw;
    }
}

void MovePartRows(TDM& dm, const TPartTables& t, int aItemIdx)
{
    t.source.SetFiltered(false);
    if (!t.source.IsEmpty()) {
        if (aItemIdx < 0) {
            TQuietTables quiet(t);
            MoveAllLines(t);
        } else if (!(t.toPart && Quantity(t.source) <= 0)) {
            // A cancelled line (quantity below 0) is not paid apart.
            if (aItemIdx == 0)
                MoveWholeLine(dm, t);
            else
                MoveOneStep(dm, t);
        }
    }
    dm.vtb_PRTAfterPost();
    dm.vtb_DTLAfterPost();
}
