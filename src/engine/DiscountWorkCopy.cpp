// The discount work copy: lines of the bill (vtb_DTL) set aside in vtb_DSV
// while staff give them a discount, free service or a product coupon, and
// brought back marked as discounted or served.
#include "engine/LineEdits.h"
#include "engine/FindRow.h"
#include "engine/WorkCopyReturns.h"
#include "engine/uKV_DataModule.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

using TBookmark = TVirtualTable::TBookmark;

// Fields a moved row carries over unchanged, in both directions.
const char* const kCarriedFields[] = {
    "FL_NO",      "TBL_NO",     "POS_NO",      "ITEM_IDX",    "ITEM_CODE", "ITEM_TYPE",     "ITEM_NAME",
    "PARENTID",   "ITEM_PRICE", "ITEM_PRICE1", "ITEM_PRICE2", "ITEM_PRICE3", "DV_QTY",      "DCAMT",
    "SVAMT",      "DCP_ON",     "DC_RATIO",    "DC_PRICE",    "DC_AMT",    "PT_ON",         "PT_PRICE",
    "PT_RATIO",   "PT_AMT",     "USE_PT",      "PTNDC",       "VAT_ON",    "INCVAT_ON",     "COOK_ON",
    "SET_ON",     "PACK_ON",    "CANCEL_ON",   "VOUCHER_ON",  "VOUCHER_ST", "VOUCHER_ED",   "VOUCHER_QTY",
    "CLOSE_NO",   "SENT_SEQ",   "SLAMT",       "VTAMT",       "TTAMT",     "ITEM_NICK",     "SECTION",
    "CASHER",     "COOKTYPE",   "SALE_FLAG",   "ORD_DT",      "DISP_NAME", "COOKMSG_SEQ",   "CMT1",
    "CMT2",       "JOINITEM_ON", "JOINITEM_CODE", "SERV_ON",  "CKDATE",    "CPNODE",        "CPCHON",
    "TPSEQ",      "TMSEQ",      "EVFL"};

void CopyCarriedFields(TVirtualTable& from, TVirtualTable& to)
{
    for (const char* name : kCarriedFields)
        FieldOf(to, name).SetValue(FieldOf(from, name).Value());
}

// The work copy holds whole units only; a weighed line keeps its exact
// quantity by staying on the bill.
bool IsWholeQuantity(double quantity)
{
    return std::abs(quantity - std::nearbyint(quantity)) < 1e-9;
}

double Quantity(TVirtualTable& table)
{
    return FieldOf(table, "ITEM_QTY").AsFloat();
}

// True when the bill line r takes a row of the work copy coming back with the
// flags dc and serv: equal in the fields by which registration merges lines
// and, while discounted, in the manual discount settings as well, so that
// units discounted differently stay on lines of their own.
bool JoinsLine(const TRecordView& r, TVirtualTable& row, bool dc, bool serv, bool parentCompared = false)
{
    const auto text = [&](const char* f) { return r.AsString(QLatin1String(f)) == FieldOf(row, f).AsString(); };
    const auto number = [&](const char* f) { return r.AsInteger(QLatin1String(f)) == FieldOf(row, f).AsInteger(); };
    const auto flag = [&](const char* f) { return r.AsBoolean(QLatin1String(f)) == FieldOf(row, f).AsBoolean(); };
    const auto money = [&](const char* f) { return r.AsCurrency(QLatin1String(f)) == FieldOf(row, f).AsCurrency(); };
    const bool equal = text("ITEM_CODE") && money("ITEM_PRICE") && (parentCompared || number("PARENTID"))
        && number("DV_QTY")
        && r.AsBoolean(QStringLiteral("SV_ON")) == serv && r.AsBoolean(QStringLiteral("DC_ON")) == dc
        && flag("VAT_ON") && flag("INCVAT_ON") && flag("PACK_ON") && number("SECTION") && number("CLOSE_NO")
        && flag("SERV_ON") && text("COOKTYPE") && flag("JOINITEM_ON") && number("JOINITEM_CODE")
        && flag("CANCEL_ON") && flag("USE_PT");
    if (!equal)
        return false;
    if (!dc)
        return true;
    return r.AsFloat(QStringLiteral("DC_RATIO")) == FieldOf(row, "DC_RATIO").AsFloat() && money("DC_PRICE")
        && money("DCAMT");
}

Currency CouponShare(TVirtualTable& table)
{
    return FieldOf(table, "PTNDC").AsCurrency();
}

// Adds the quantity and its coupon share to the work-copy row of the same
// ITEM_IDX, or appends a copy of the current bill line with them.
void PutIntoWorkCopy(TVirtualTable& dtl, TVirtualTable& dsv, double quantity, Currency share)
{
    const int idx = FieldOf(dtl, "ITEM_IDX").AsInteger();
    const int found = FindRow(dsv, [&](const TRecordView& r) { return r.AsInteger(QStringLiteral("ITEM_IDX")) == idx; });
    if (found) {
        dsv.SetRecNo(found);
        dsv.Edit();
        FieldOf(dsv, "ITEM_QTY").SetAsFloat(Quantity(dsv) + quantity);
        FieldOf(dsv, "PTNDC").SetAsCurrency(CouponShare(dsv) + share);
        dsv.Post();
        return;
    }
    const int seq = dsv.RecordCount() + 1;
    dsv.Append();
    CopyCarriedFields(dtl, dsv);
    FieldOf(dsv, "SV_ON").SetValue(FieldOf(dtl, "SV_ON").Value());
    FieldOf(dsv, "DC_ON").SetValue(FieldOf(dtl, "DC_ON").Value());
    FieldOf(dsv, "ITEM_SEQ").SetAsInteger(seq);
    FieldOf(dsv, "ITEM_QTY").SetAsFloat(quantity);
    FieldOf(dsv, "PTNDC").SetAsCurrency(share);
    dsv.Post();
}

// The ITEM_IDX a returning row was given when the rest of its line stood in
// the bill already (old to new), for the move under way: its children come
// back under the new one.
QHash<int, int>& ReturnedIdx()
{
    static QHash<int, int> renamed;
    return renamed;
}

// Adds the quantity and its coupon share to the bill line equal on the merge
// key, or appends a copy of the current work-copy row with them and the flags. An
// appended row whose ITEM_IDX another bill line has (the rest of its line,
// with other flags) gets one of its own: the open order keys its lines by
// it, and the discount shares of a line are filed under it.
void PutIntoBill(TDM& dm, double quantity, Currency share, bool dc, bool serv)
{
    TVirtualTable& dsv = dm.vtb_DSV;
    TVirtualTable& dtl = dm.vtb_DTL;
    const int parent = ReturnedIdx().value(FieldOf(dsv, "PARENTID").AsInteger(), FieldOf(dsv, "PARENTID").AsInteger());
    const auto joins = [&](const TRecordView& r) {
        return r.AsInteger(QStringLiteral("PARENTID")) == parent && JoinsLine(r, dsv, dc, serv, true);
    };
    const int found = FindRow(dtl, joins);
    if (found) {
        dtl.SetRecNo(found);
        dtl.Edit();
        FieldOf(dtl, "ITEM_QTY").SetAsFloat(Quantity(dtl) + quantity);
        FieldOf(dtl, "PTNDC").SetAsCurrency(CouponShare(dtl) + share);
        dtl.Post();
        return;
    }
    const int idx = FieldOf(dsv, "ITEM_IDX").AsInteger();
    const bool taken = FindRow(dtl, [&](const TRecordView& r) { return r.AsInteger(QStringLiteral("ITEM_IDX")) == idx; });
    const int ownIdx = taken ? FreeItemIdx(dm, idx) : idx;
    if (ownIdx != idx)
        ReturnedIdx().insert(idx, ownIdx);
    const int seq = dtl.RecordCount() + 1;
    dtl.Append();
    CopyCarriedFields(dsv, dtl);
    FieldOf(dtl, "ITEM_IDX").SetAsInteger(ownIdx);
    FieldOf(dtl, "PARENTID").SetAsInteger(parent);
    FieldOf(dtl, "SV_ON").SetAsBoolean(serv);
    FieldOf(dtl, "DC_ON").SetAsBoolean(dc);
    FieldOf(dtl, "ITEM_SEQ").SetAsInteger(seq);
    FieldOf(dtl, "ITEM_QTY").SetAsFloat(quantity);
    FieldOf(dtl, "PTNDC").SetAsCurrency(share);
    dtl.Post();
}

// Removes the current row and closes the gap in ITEM_SEQ.
void RemoveRow(TVirtualTable& table)
{
    const int seq = FieldOf(table, "ITEM_SEQ").AsInteger();
    table.Delete();
    CloseNumberGap(table, QStringLiteral("ITEM_SEQ"), seq);
}

// Keeps what `put` moves of the current source row, then takes it off the
// source: the whole row (removed, the source renumbered) or, for a one-step
// move of a row of more than one step, one step (the rest stays current).
// The row's coupon share goes with the quantity: a step takes its part, in
// whole won, and the rest stays, so the shares still add up to the coupon.
template <class Put>
void MoveCurrentRow(TVirtualTable& source, int aItemIdx, Put put)
{
    const double quantity = Quantity(source);
    const int step = LineStep(source);
    const bool whole = aItemIdx == 0 || quantity <= step;
    const Currency share = CouponShare(source);
    const Currency moved = whole ? share : (share * (step / quantity)).truncWon();
    put(whole ? quantity : double(step), moved);
    if (whole) {
        RemoveRow(source);
        return;
    }
    const TBookmark row = source.GetBookmark();
    source.Edit();
    FieldOf(source, "ITEM_QTY").SetAsFloat(quantity - step);
    FieldOf(source, "PTNDC").SetAsCurrency(share - moved);
    source.Post();
    source.GotoBookmark(row);
}

// Holds pbComputMode and the refresh of both tables' views for the length of
// a move; the move's own sums run after it.
class TMoveScope {
public:
    TMoveScope(TDM& dm) : m_dm(dm), m_batch(dm.pbComputMode)
    {
        m_dm.pbComputMode = true;
        m_dm.vtb_DTL.DisableControls();
        m_dm.vtb_DSV.DisableControls();
    }
    ~TMoveScope()
    {
        m_dm.vtb_DSV.EnableControls();
        m_dm.vtb_DTL.EnableControls();
        m_dm.pbComputMode = m_batch;
    }
    TMoveScope(const TMoveScope&) = delete;
    TMoveScope& operator=(const TMoveScope&) = delete;

private:
    TDM& m_dm;
    bool m_batch;
};

void RunSums(TDM& dm)
{
    dm.vtb_DTLAfterPost();
    dm.vtb_DSVAfterPost();
}

// Moves the current row of `source` with its set: a child's parent (when the
// table holds it) and every child of that parent, each once, in ITEM_SEQ
// order; a set parent with its children; any other row alone. The filter is
// switched off before each move, since the sums after a move may switch the
// bill's course preview on again.
template <class Move>
void MoveWithSet(TVirtualTable& source, Move move)
{
    source.SetFiltered(false);
    const int parent = FieldOf(source, "PARENTID").AsInteger();
    if (parent != 0)
        source.Locate(QStringLiteral("ITEM_IDX"), parent);
    else if (!IsSetParent(source)) {
        move();
        return;
    }
    const int idx = FieldOf(source, "ITEM_IDX").AsInteger();
    const TBookmark self = source.GetBookmark();
    QList<std::pair<int, TBookmark>> children;
    for (TBookmark child : ChildLines(source, idx)) {
        source.GotoBookmark(child);
        children.append({FieldOf(source, "ITEM_SEQ").AsInteger(), child});
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    source.GotoBookmark(self);
    move();
    for (const auto& child : children) {
        source.SetFiltered(false);
        if (source.GotoBookmark(child.second))
            move();
    }
}

} // namespace

bool TDM::DtlToDsvA(int aItemIdx)
{
    try {
        const double current = vtb_DTL.IsEmpty() ? 0 : Quantity(vtb_DTL);
        if (current > 0 && IsWholeQuantity(current)) {
            TMoveScope scope(*this);
            vtb_DTL.SetFiltered(false);
            vtb_DSV.SetFiltered(false);
            if (aItemIdx < 0) {
                QList<TBookmark> kept;
                for (vtb_DTL.First(); !vtb_DTL.Eof(); vtb_DTL.Next()) {
                    if (IsWholeQuantity(Quantity(vtb_DTL)))
                        PutIntoWorkCopy(vtb_DTL, vtb_DSV, Quantity(vtb_DTL), CouponShare(vtb_DTL));
                    else
                        kept << vtb_DTL.GetBookmark();
                }
                if (kept.isEmpty()) {
                    vtb_DTL.EmptyTable();
                } else {
                    // Weighed lines stay, numbered 1..n in their order.
                    vtb_DTL.First();
                    while (!vtb_DTL.Eof()) {
                        if (kept.contains(vtb_DTL.GetBookmark()))
                            vtb_DTL.Next();
                        else
                            vtb_DTL.Delete();
                    }
                    int seq = 0;
                    for (TBookmark line : kept) {
                        vtb_DTL.GotoBookmark(line);
                        vtb_DTL.Edit();
                        FieldOf(vtb_DTL, "ITEM_SEQ").SetAsInteger(++seq);
                        vtb_DTL.Post();
                    }
                }
            } else {
                MoveCurrentRow(vtb_DTL, aItemIdx,
                               [&](double quantity, Currency share) { PutIntoWorkCopy(vtb_DTL, vtb_DSV, quantity, share); });
            }
        }
        RunSums(*this);
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.DtlToDsvA", e);
        return false;
    }
}

bool TDM::DsvToDtlA(int aItemIdx, bool aDC, bool aServ)
{
    try {
        if (!vtb_DSV.IsEmpty()) {
            TMoveScope scope(*this);
            vtb_DTL.SetFiltered(false);
            vtb_DSV.SetFiltered(false);
            if (aItemIdx < 0) {
                ReturnedIdx().clear();
                for (vtb_DSV.First(); !vtb_DSV.Eof(); vtb_DSV.Next())
                    PutIntoBill(*this, Quantity(vtb_DSV), CouponShare(vtb_DSV), aDC, aServ);
                vtb_DSV.EmptyTable();
            } else {
                MoveCurrentRow(vtb_DSV, aItemIdx,
                               [&](double quantity, Currency share) { PutIntoBill(*this, quantity, share, aDC, aServ); });
            }
        }
        RunSums(*this);
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.DsvToDtlA", e);
        return false;
    }
}

bool TDM::DtlToDsv(int aItemIdx)
{
    try {
        vtb_DSV.SetFiltered(false);
        const bool filtered = vtb_DTL.Filtered();
        vtb_DTL.SetFiltered(false);
        if (aItemIdx < 0 || vtb_DTL.IsEmpty())
            DtlToDsvA(aItemIdx);
        else
            MoveWithSet(vtb_DTL, [&] { DtlToDsvA(aItemIdx); });
        vtb_DTL.SetFiltered(filtered);
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.DtlToDsv", e);
        return false;
    }
}

bool TDM::DsvToDtl(int aItemIdx, bool aDC, bool aServ)
{
    try {
        vtb_DTL.SetFiltered(false);
        vtb_DSV.SetFiltered(false);
        ReturnedIdx().clear();
        if (aItemIdx < 0 || vtb_DSV.IsEmpty())
            DsvToDtlA(aItemIdx, aDC, aServ);
        else
            MoveWithSet(vtb_DSV, [&] { DsvToDtlA(aItemIdx, aDC, aServ); });
        vtb_DTL.SetFiltered(true);
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.DsvToDtl", e);
        return false;
    }
}

int ReturnedItemIdx(int workCopyIdx)
{
    return ReturnedIdx().value(workCopyIdx, workCopyIdx);
}
