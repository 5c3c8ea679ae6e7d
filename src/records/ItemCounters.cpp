// Per-item counters of the local table TBLSTC: the pieces left (ATYPE 0) and
// the pieces sold today (ATYPE 1), moved by the bill's lines.
#include "engine/LineEdits.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"

#include <QVector>

#include <exception>

namespace {

struct TCountedLine {
    QString code;
    int quantity = 0;   // whole pieces
    bool cancelled = false;
};

// The bill's lines, all of them, first to last; the table's filter and
// cursor are as they were afterwards.
QVector<TCountedLine> BillLines(TVirtualTable& lines)
{
    QVector<TCountedLine> result;
    const bool filtered = lines.Filtered();
    const TVirtualTable::TBookmark here = lines.GetBookmark();
    lines.SetFiltered(false);
    for (int n = 1; n <= lines.RecordCount(); ++n) {
        const TRecordView row = lines.RecordView(n);
        result.append({row.AsString(QStringLiteral("ITEM_CODE")),
                       WholeQuantity(row.AsFloat(QStringLiteral("ITEM_QTY"))),
                       row.AsBoolean(QStringLiteral("CANCEL_ON"))});
    }
    lines.SetFiltered(filtered);
    lines.GotoBookmark(here);
    return result;
}

TProcParams Key(const TCountedLine& line, bool aType)
{
    return {Param(QStringLiteral("A_CODE"), line.code), Param(QStringLiteral("A_TYPE"), aType ? 1 : 0)};
}

// The counter's row takes the count, made when missing.
const QString kSetCount = QStringLiteral(
    "INSERT INTO TBLSTC (ITMCD, ATYPE, ACOUNT) VALUES (:A_CODE, :A_TYPE, :A_COUNT) "
    "ON CONFLICT (ITMCD, ATYPE) DO UPDATE SET ACOUNT = excluded.ACOUNT");
// The count is added to the sold counter, made when missing.
const QString kAddSold = QStringLiteral(
    "INSERT INTO TBLSTC (ITMCD, ATYPE, ACOUNT) VALUES (:A_CODE, :A_TYPE, :A_COUNT) "
    "ON CONFLICT (ITMCD, ATYPE) DO UPDATE SET ACOUNT = COALESCE(TBLSTC.ACOUNT, 0) + excluded.ACOUNT");
// A remaining count not above the line's pieces is used up: its row goes, so
// the item shows no count any more.
const QString kUseUpRemaining = QStringLiteral(
    "DELETE FROM TBLSTC WHERE ITMCD = :A_CODE AND ATYPE = :A_TYPE AND COALESCE(ACOUNT, 0) <= :A_QTY");
const QString kSellRemaining = QStringLiteral(
    "DELETE FROM TBLSTC WHERE ITMCD = :A_CODE AND ATYPE = :A_TYPE AND COALESCE(ACOUNT, 0) <= :A_QTY;\n"
    "UPDATE TBLSTC SET ACOUNT = ACOUNT - :A_QTY WHERE ITMCD = :A_CODE AND ATYPE = :A_TYPE AND ACOUNT > :A_QTY");
// Returned pieces are on the shelf again, however few were left.
const QString kReturnRemaining = QStringLiteral(
    "UPDATE TBLSTC SET ACOUNT = COALESCE(ACOUNT, 0) + :A_QTY WHERE ITMCD = :A_CODE AND ATYPE = :A_TYPE");
const QString kRemoveItem = QStringLiteral("DELETE FROM TBLSTC WHERE ITMCD = :A_CODE AND ATYPE = :A_TYPE");
const QString kRemoveKind = QStringLiteral("DELETE FROM TBLSTC WHERE ATYPE = :A_TYPE");

} // namespace

bool TDM::DtlToSTC(bool aType)
{
    try {
        if (!vtb_DTL.Active())
            return false;
        // Two lines of one item leave the later line's quantity.
        for (const TCountedLine& line : BillLines(vtb_DTL))
            LocalQuery(kSetCount, Key(line, aType) << Param(QStringLiteral("A_COUNT"), line.quantity));
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.DtlToSTC", e);
        return false;
    }
}

bool TDM::UpdateSTC(bool aType, bool pPlus)
{
    try {
        if (!vtb_DTL.Active() || vtb_DTL.IsEmpty())
            return false;
        for (const TCountedLine& line : BillLines(vtb_DTL)) {
            const int moved = pPlus ? line.quantity : -line.quantity;
            TProcParams params = Key(line, aType);
            if (aType) {
                if (!line.cancelled)
                    LocalQuery(kAddSold, params << Param(QStringLiteral("A_COUNT"), moved));
                continue;
            }
            params << Param(QStringLiteral("A_QTY"), line.quantity);
            if (!pPlus) {
                // A cancelled line was never sold, so nothing comes back.
                if (!line.cancelled)
                    LocalQuery(kReturnRemaining, params);
                continue;
            }
            // A cancelled line takes nothing off, but still uses a count up.
            LocalQuery(line.cancelled ? kUseUpRemaining : kSellRemaining, params);
        }
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.UpdateSTC", e);
        return false;
    }
}

bool TDM::CancelSTC(bool aType)
{
    try {
        if (!vtb_DTL.Active() || vtb_DTL.IsEmpty()) {
            LocalQuery(kRemoveKind, {Param(QStringLiteral("A_TYPE"), aType ? 1 : 0)});
            return true;
        }
        for (const TCountedLine& line : BillLines(vtb_DTL))
            LocalQuery(kRemoveItem, Key(line, aType));
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.CancelSTC", e);
        return false;
    }
}
