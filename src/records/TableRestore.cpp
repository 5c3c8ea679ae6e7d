/*
 * Copies a table's backed-up order into the open-order tables and has the bill recompute and save
 * it. RestoreTableOrder uses the in-memory bill as its workspace: it takes a copy first, inserts
 * missing lines and header, loads the order, saves it and empties the bill. The copy is put back
 * only on failure, so after a successful restore the bill is empty. HasBackedUpOrderOnly is a
 * separate query that tells whether there is such an order to offer.
 */
#include "records/TableRestore.h"

#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "records/OpenOrderBillCopy.h"
#include "records/OpenOrderColumns.h"
#include "records/OpenOrderSql.h"

#include <optional>
#include <stdexcept>

namespace {

using TKind = TOrderWork::TKind;
namespace Cols = OpenOrderColumns;

// Turns a step's false into an exception, so the operation's body is left at once and no later
// step runs on a half-done order.
void Require(bool done, const char* what)
{
    if (!done)
        throw std::runtime_error(what);
}

} // namespace

TTableRestore RestoreTableOrder(TDM& dm, qint8 aFlNo, qint8 aTbNo, qint8 aTbType, const QString& logPrefix)
{
    TTableRestore result;
    std::optional<TOpenOrderBillCopy> before;
    try {
        // Taken before anything is written. Without this copy a failure could not give the bill
        // back, so the function stops here with the outcome still Failed.
        before.emplace(dm);
    } catch (const std::exception& e) {
        UpdateLog(logPrefix + QString::fromUtf8(e.what()));
        return result;
    }
    const QVariantList key{int(aFlNo), int(aTbNo)};
    // The body loads and saves the bill: it runs once.
    const bool done = RunOrderOperation(TKind::WriteOnce, logPrefix, [&](TOrderSql& sql) {
        const QString lines = Cols::kDtl.join(QStringLiteral(", "));
        // A line already open is never put in twice, nor one that another
        // line now holds the number of.
        result.lines = sql.Exec(QStringLiteral("INSERT INTO TBLDTL (%1) SELECT %1 FROM TBLDTL_BACKUP b "
                                               "WHERE b.FL_NO = ? AND b.TBL_NO = ? AND NOT EXISTS (SELECT 1 FROM "
                                               "TBLDTL d WHERE d.FL_NO = b.FL_NO AND d.TBL_NO = b.TBL_NO "
                                               "AND d.ITEM_IDX = b.ITEM_IDX)")
                                    .arg(lines),
                                key, logPrefix);
        if (result.lines == 0) {
            result.outcome = TTableRestore::TOutcome::NothingToRestore;
            return true;
        }
        const QString header = Cols::kMst.join(QStringLiteral(", "));
        sql.Exec(QStringLiteral("INSERT INTO TBLMST (%1) SELECT %1 FROM TBLMST_BACKUP b WHERE b.FL_NO = ? "
                                "AND b.TBL_NO = ? AND NOT EXISTS (SELECT 1 FROM TBLMST m WHERE m.FL_NO = b.FL_NO "
                                "AND m.TBL_NO = b.TBL_NO)")
                     .arg(header),
                 key, logPrefix);
        // The totals follow the lines as the sale screen sums them.
        Require(dm.ItemClear(false, false) && dm.LoadSales(aFlNo, aTbNo, aTbType), "the restored order was not read");
        // An empty header after loading counts as a failure. The header is saved before the lines,
        // which are not tried if it fails.
        Require(!dm.vtb_MST.IsEmpty() && dm.SaveSaleMst() && dm.SaveSaleDtl(), "the restored order was not saved");
        Require(dm.ItemClear(false, false), "the bill was not emptied");
        result.outcome = TTableRestore::TOutcome::Restored;
        return true;
    });
    // The body may have set the line count or the outcome before it failed, so both go back to
    // their defaults.
    if (!done) {
        result = TTableRestore{};
        try {
            before->Restore();
        } catch (const std::exception& e) {
            UpdateLog(logPrefix + QString::fromUtf8(e.what()));
        }
    }
    return result;
}

// Counts backed-up lines but looks for an open header: four lines without a header give 4 and
// true, while an open header makes the count 0.
bool HasBackedUpOrderOnly(TDM& dm, int floor, int table)
{
    const TRowSet rows = dm.LocalQuery(
        QStringLiteral("SELECT COUNT(*) AS N FROM TBLDTL_BACKUP b WHERE b.FL_NO = :A_FL AND b.TBL_NO = :A_TB "
                       "AND NOT EXISTS (SELECT 1 FROM TBLMST m WHERE m.FL_NO = b.FL_NO AND m.TBL_NO = b.TBL_NO)"),
        {Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TB"), table)});
    return !rows.IsEmpty() && rows.FieldByName(QStringLiteral("N")).AsInteger() > 0;
}
