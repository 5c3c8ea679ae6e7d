// Part payment: which lines move between the bill (vtb_DTL) and the lines set
// aside (vtb_PRT), and the tick mode's copies.
#include "engine/LineEdits.h"
#include "engine/PartPaymentRows.h"
#include "engine/uKV_DataModule.h"

#include <QList>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

using TBookmark = TVirtualTable::TBookmark;

// Switches the filters of both tables off and puts each one's back.
class TUnfiltered {
public:
    explicit TUnfiltered(const TPartTables& t)
        : t_(t), source_(t.source.Filtered()), target_(t.target.Filtered())
    {
        t_.source.SetFiltered(false);
        t_.target.SetFiltered(false);
    }
    ~TUnfiltered()
    {
        try {
            t_.source.SetFiltered(source_);
            t_.target.SetFiltered(target_);
        } catch (...) {
            // A filter that cannot be evaluated leaves the view unfiltered.
        }
    }
    TUnfiltered(const TUnfiltered&) = delete;
    TUnfiltered& operator=(const TUnfiltered&) = delete;

private:
    const TPartTables& t_;
    bool source_, target_;
};

// The rows whose PARENTID is parentIdx, in ITEM_SEQ order; the cursor stays.
QList<TBookmark> ChildrenInOrder(TVirtualTable& lines, int parentIdx)
{
    const TBookmark here = lines.GetBookmark();
    QList<std::pair<int, TBookmark>> numbered;
    for (TBookmark child : ChildLines(lines, parentIdx)) {
        lines.GotoBookmark(child);
        numbered.append({FieldOf(lines, "ITEM_SEQ").AsInteger(), child});
    }
    lines.GotoBookmark(here);
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TBookmark> children;
    for (const auto& [seq, child] : numbered)
        children << child;
    return children;
}

// One row move (the TDM operation that logs its own failure).
using TRowMove = bool (TDM::*)(int);

// The rows to move for the source's current row: every row, the row alone,
// or a parent (a chosen child's parent, when the source holds it) with each
// of its children once. False when the choice failed or a row move did.
bool MoveChosenLines(TDM& dm, const TPartTables& t, int aItemIdx, TRowMove rowMove, const char* operation)
{
    bool moved = true;
    try {
        TUnfiltered unfiltered(t);
        if (aItemIdx < 0 || t.source.IsEmpty())
            return (dm.*rowMove)(aItemIdx);
        const int parentId = FieldOf(t.source, "PARENTID").AsInteger();
        const TBookmark chosen = t.source.GetBookmark();
        if (parentId != 0 && !t.source.Locate(QStringLiteral("ITEM_IDX"), parentId))
            t.source.GotoBookmark(chosen);
        if (parentId == 0 && !IsSetParent(t.source))
            return (dm.*rowMove)(aItemIdx);
        const QList<TBookmark> children = ChildrenInOrder(t.source, FieldOf(t.source, "ITEM_IDX").AsInteger());
        moved = (dm.*rowMove)(aItemIdx);
        for (TBookmark child : children) {
            if (!moved)
                break;
            t.source.SetFiltered(false);
            t.target.SetFiltered(false);
            if (t.source.GotoBookmark(child))
                moved = (dm.*rowMove)(aItemIdx);
        }
    } catch (const std::exception& e) {
        LogOperationError(operation, e);
        return false;
    }
    return moved;
}

// A row move with its own failure line.
bool RowMove(TDM& dm, const TPartTables& t, int aItemIdx, const char* operation)
{
    try {
        MovePartRows(dm, t, aItemIdx);
        return true;
    } catch (const std::exception& e) {
        LogOperationError(operation, e);
        return false;
    }
}

} // namespace

bool TDM::DtlToPart(int aItemIdx)
{
    return MoveChosenLines(*this, {vtb_DTL, vtb_PRT, true}, aItemIdx, &TDM::DtlToPartA, "TDM.DtlToPart");
}

bool TDM::PartToDtl(int aItemIdx)
{
    return MoveChosenLines(*this, {vtb_PRT, vtb_DTL, false}, aItemIdx, &TDM::PartToDtlA, "TDM.PartToDtl");
}

bool TDM::DtlToPartA(int aItemIdx)
{
    return RowMove(*this, {vtb_DTL, vtb_PRT, true}, aItemIdx, "TDM.DtlToPart");
}

bool TDM::PartToDtlA(int aItemIdx)
{
    return RowMove(*this, {vtb_PRT, vtb_DTL, false}, aItemIdx, "TDM.PartToDtlA");
}

void TDM::PartToDtlNew()
{
    try {
        if (!vtb_PRT.Active() || vtb_PRT.IsEmpty() || !vtb_DTL.Active())
            return;
        const bool filtered = vtb_DTL.Filtered();
        vtb_DTL.SetFiltered(false);
        if (vtb_DTL.Locate(QStringLiteral("ITEM_IDX"), FieldOf(vtb_PRT, "ITEM_IDX").AsInteger())) {
            const int seq = FieldOf(vtb_DTL, "ITEM_SEQ").AsInteger();
            vtb_DTL.Delete();
            vtb_DTL.SetFiltered(false);
            // The delete has re-summed the bill; the renumbering changes no amount.
            const bool batch = pbComputMode;
            pbComputMode = true;
            try {
                CloseNumberGap(vtb_DTL, QStringLiteral("ITEM_SEQ"), seq);
            } catch (...) {
                pbComputMode = batch;
                throw;
            }
            pbComputMode = batch;
        } else {
            AppendLineCopy(vtb_PRT, vtb_DTL, FieldOf(vtb_PRT, "ITEM_QTY").AsFloat(), TFixedAmounts::Of(vtb_PRT));
        }
        vtb_DTL.SetFiltered(filtered);
    } catch (const std::exception& e) {
        LogOperationError("TDM.PartToDtlNew", e);
    }
}
