// Removing and cancelling lines: one line, a set with its children, a section.
#include "config/MyConfig.h"
#include "engine/LineEdits.h"
#include "engine/uKV_DataModule.h"

#include <QList>

#include <exception>

namespace {

using TBookmark = TVirtualTable::TBookmark;

// The line's kitchen memos go with it; the memos left keep their numbers
// without gaps. A memo numbered 0 or less belongs to the whole table.
void RemoveLineMemos(TVirtualTable& memos, int itemIdx)
{
    if (!memos.Active() || itemIdx <= 0)
        return;
    memos.SetFiltered(false);
    memos.First();
    while (!memos.Eof()) {
        if (FieldOf(memos, "ITEM_IDX").AsInteger() != itemIdx) {
            memos.Next();
            continue;
        }
        const int seq = FieldOf(memos, "SEQ").AsInteger();
        memos.Delete();
        CloseNumberGap(memos, QStringLiteral("SEQ"), seq);
        memos.First();
    }
}

// The line table's re-sum, as its after-post runs it.
void SumLines(TVirtualTable& lines)
{
    if (lines.AfterPost)
        lines.AfterPost(lines);
}

} // namespace

bool TDM::ItemDeleteA(bool aOpt)
{
    try {
        if (!vtb_DTL.Active() || vtb_DTL.IsEmpty())
            return false;
        const int seq = FieldOf(vtb_DTL, "ITEM_SEQ").AsInteger();
        const bool filtered = vtb_DTL.Filtered();
        const TBookmark line = vtb_DTL.GetBookmark();
        vtb_DTL.SetFiltered(false);
        vtb_DTL.GotoBookmark(line);

        const bool cancelled = FieldOf(vtb_DTL, "CANCEL_ON").AsBoolean();
        const bool sent = FieldOf(vtb_DTL, "CLOSE_NO").AsInteger() != 0;
        int goTo = seq - 1;
        if (aOpt || (!sent && !cancelled)) {
            RemoveLineMemos(vtb_MMO, FieldOf(vtb_DTL, "ITEM_IDX").AsInteger());
            const bool last = seq == vtb_DTL.RecordCount();
            vtb_DTL.Delete();   // its after-delete re-sums the bill
            if (!last) {
                // One re-sum after the renumbering, not one per line; inside a
                // batch of the caller the caller's re-sum does it.
                const bool batch = pbComputMode;
                pbComputMode = true;
                try {
                    CloseNumberGap(vtb_DTL, QStringLiteral("ITEM_SEQ"), seq);
                } catch (...) {
                    pbComputMode = batch;
                    throw;
                }
                pbComputMode = batch;
                SumLines(vtb_DTL);
                goTo = seq;
            }
            // Patterns applied to a bill without lines have nothing to act on;
            // what the patterns gave the bill is worked out again either way.
            if (vtb_DCM.Active() && !vtb_DCM.IsEmpty()) {
                if (vtb_DTL.IsEmpty())
                    vtb_DCM.EmptyTable();
                ApplyPtnDC();
            }
        } else if (!cancelled) {
            // Sent to the kitchen: the line stays, cancelled, and counts as not sent.
            const int q = WholeQuantity(FieldOf(vtb_DTL, "ITEM_QTY").AsFloat());
            vtb_DTL.Edit();
            FieldOf(vtb_DTL, "CANCEL_ON").SetAsBoolean(true);
            FieldOf(vtb_DTL, "CLOSE_NO").SetAsInteger(0);
            for (const char* amount : {"DC_AMT", "SVAMT", "PTNDC"})
                FieldOf(vtb_DTL, amount).SetAsCurrency(Currency());
            FieldOf(vtb_DTL, "ITEM_QTY").SetAsFloat(-q);
            vtb_DTL.Post();
        }
        vtb_DTL.SetFiltered(filtered);
        vtb_DTL.Locate(QStringLiteral("ITEM_SEQ"), goTo);

        if (vtb_MST.Active() && !vtb_MST.IsEmpty()) {
            vtb_MST.Edit();
            FieldOf(vtb_MST, "SALETYPE").SetAsString(QString());
            vtb_MST.Post();
        }
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.ItemDelete", e);
        return false;
    }
}

bool TDM::ItemDelete(bool aOpt)
{
    try {
        if (!vtb_DTL.Active() || vtb_DTL.IsEmpty())
            return false;
        if (!IsSetParent(vtb_DTL))
            return ItemDeleteA(aOpt);
        vtb_DTL.SetFiltered(false);
        const QList<TBookmark> children = ChildLines(vtb_DTL, FieldOf(vtb_DTL, "ITEM_IDX").AsInteger());
        bool result = ItemDeleteA(aOpt);
        for (TBookmark child : children) {
            vtb_DTL.SetFiltered(false);
            if (vtb_DTL.GotoBookmark(child))
                result = ItemDeleteA(aOpt);
        }
        return result;
    } catch (const std::exception& e) {
        LogOperationError("TDM.ItemDelete", e);
        return false;
    }
}

bool TDM::SectItmClr()
{
    vtb_DTL.DisableControls();
    try {
        vtb_DTL.SetFiltered(false);
        QList<TBookmark> section;
        for (vtb_DTL.First(); !vtb_DTL.Eof(); vtb_DTL.Next()) {
            if (FieldOf(vtb_DTL, "SECTION").AsInteger() == gConfig.CurrSection)
                section << vtb_DTL.GetBookmark();
        }
        bool removed = true;
        for (TBookmark line : section) {
            vtb_DTL.SetFiltered(false);
            // A set parent earlier in the walk may have taken this line along.
            if (vtb_DTL.GotoBookmark(line))
                removed = ItemDelete(true) && removed;
        }
        if (vtb_SST.Active() && !vtb_SST.IsEmpty())
            vtb_SST.EmptyTable();
        ApplyPtnDC();
        vtb_DTL.EnableControls();
        return removed;
    } catch (const std::exception& e) {
        vtb_DTL.EnableControls();
        LogOperationError("TDM.SectItmClr", e);
        return false;
    }
}
