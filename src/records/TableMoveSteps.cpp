// The steps of a table move that copy the source's stored lines, header and
// discounts into the bill holding the target's order, and the in-use test of
// a table.
#include "records/TableMoveSteps.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "records/OpenOrderColumns.h"
#include "records/OpenOrderRules.h"
#include "records/OpenOrderSql.h"

namespace {

using TKind = TOrderWork::TKind;
namespace Cols = OpenOrderColumns;
using OpenOrderRules::LogPrefix;
using OpenOrderRules::TerminalNumber;

// Sets pbComputMode for a batch; cleared however the batch ends.
class TComputMode {
public:
    explicit TComputMode(TDM& dm) : dm_(dm) { dm_.pbComputMode = true; }
    // The flag goes to false, not back to its earlier value, so batches must not be nested: the
    // inner one would end the outer one's flag.
    ~TComputMode() { dm_.pbComputMode = false; }
    TComputMode(const TComputMode&) = delete;
    TComputMode& operator=(const TComputMode&) = delete;

private:
    TDM& dm_;
};

// The list is taken by value, so the shared column list the caller passes keeps its entry.
QStringList Without(QStringList columns, const QString& column)
{
    columns.removeOne(column);
    return columns;
}

} // namespace

void AppendStoredRows(TVirtualTable& table, TRowSet& rows, const QStringList& columns, const QString& seqField,
                      const QHash<QString, QVariant>& fixed, const std::function<bool(const TRowSet&)>& take)
{
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (take && !take(rows))
            continue;
        // The filter goes off before the count so that the number follows all held rows, not just
        // the visible ones; it is not switched on again here. With 3 rows held, the next two get 4
        // and 5.
        table.SetFiltered(false);
        const int seq = table.RecordCount() + 1;
        table.Append();
        try {
            for (auto it = fixed.constBegin(); it != fixed.constEnd(); ++it)
                table.FieldByName(it.key()).SetValue(it.value());
            table.FieldByName(seqField).SetAsInteger(seq);
            for (const QString& column : columns) {
                // The number field is matched without regard to case, but the fixed names must be
                // spelled exactly as in the column list; otherwise the stored value would
                // overwrite the fixed one.
                if (column.compare(seqField, Qt::CaseInsensitive) != 0 && !fixed.contains(column))
                    SetFromColumn(table.FieldByName(column), rows.FieldByName(column));
            }
            table.Post();
        } catch (...) {
            // Only the half-filled row is dropped. Rows posted earlier in the loop stay in the
            // table, so a caller that needs all or nothing must undo them itself.
            table.Cancel();
            throw;
        }
    }
}

QList<int> AppendStoredDiscounts(TDM& dm, TOrderSql& sql, qint8 aFlNo, qint8 aTbNo, const QString& logPrefix,
                                 const std::function<bool(const TRowSet&)>& take)
{
    const QStringList columns = Without(Cols::kDcm, QStringLiteral("POS_NO"));   // the in-memory row has none
    TRowSet rows = sql.Select(QStringLiteral("SELECT %1 FROM TBLDCM WHERE FL_NO = ? AND TBL_NO = ? ORDER BY SEQ")
                                  .arg(columns.join(QStringLiteral(", "))),
                              {int(aFlNo), int(aTbNo)}, logPrefix);
    QList<int> taken;
    // Set after the query and held to the end of the function, so the flag is also cleared when an
    // append throws.
    TComputMode batch(dm);
    AppendStoredRows(dm.vtb_DCM, rows, columns, QStringLiteral("SEQ"),
                     {{QStringLiteral("FL_NO"), 0}, {QStringLiteral("TBL_NO"), TerminalNumber()}},
                     [&](const TRowSet& row) {
                         if (take && !take(row))
                             return false;
                         // The appended row gets a new SEQ, so the stored one is noted here, while
                         // the source row is still at hand.
                         taken << row.FieldByName(QStringLiteral("SEQ")).AsInteger();
                         return true;
                     });
    return taken;
}

// Copies one stored line, or all of them for -999, into vtb_DTL under the table numbers of the
// bill's header. It only reads TBLDTL, and it returns true even when no stored line matched.
bool TDM::MoveTableDtl(qint8 aFlNo, qint8 aTbNo, int aItmIndex)
{
    const QString prefix = LogPrefix("MoveTableDtl");
    return RunOrderOperation(TKind::Read, prefix, [&](TOrderSql& sql) {
        // The target's floor and table come from the header row, so one must be in vtb_MST before
        // lines can be copied.
        if (!vtb_DTL.Active() || !vtb_MST.Active() || vtb_MST.IsEmpty())
            return false;
        const bool every = aItmIndex == -999;
        // The values must follow the order of the question marks; the line number is added only
        // when the query below gets its third condition.
        QVariantList values{int(aFlNo), int(aTbNo)};
        if (!every)
            values << aItmIndex;
        // The sort decides the new numbering: stored ITEM_SEQ 2 and 5, added to a bill of three
        // lines, become 4 and 5.
        TRowSet rows = sql.Select(QStringLiteral("SELECT %1 FROM TBLDTL WHERE FL_NO = ? AND TBL_NO = ?%2 "
                                                 "ORDER BY ITEM_SEQ, ITEM_IDX")
                                      .arg(Cols::kDtl.join(QStringLiteral(", ")),
                                           every ? QString() : QStringLiteral(" AND ITEM_IDX = ?")),
                                  values, prefix);
        // These three replace the stored values, so the copied lines belong to the target and to
        // this terminal.
        const QHash<QString, QVariant> target{
            {QStringLiteral("FL_NO"), vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger()},
            {QStringLiteral("TBL_NO"), vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger()},
            {QStringLiteral("POS_NO"), gConfig.PosID}};
        AppendStoredRows(vtb_DTL, rows, Cols::kDtl, QStringLiteral("ITEM_SEQ"), target);
        return true;
    });
}

// The first pair of numbers names the stored header to read, the second pair the table that the
// new vtb_MST row is written for.
bool TDM::MoveTablemst(qint8 abaseFlNo, qint8 abaseTbNo, qint8 aflno, qint8 atblno)
{
    const QString prefix = LogPrefix("MoveTablemst");
    return RunOrderOperation(TKind::Read, prefix, [&](TOrderSql& sql) {
        if (!vtb_MST.Active())
            return false;
        // Declared ahead of the query so that the flag covers the append and the post, and drops
        // on each way out.
        TComputMode batch(*this);
        TRowSet rows = sql.Select(QStringLiteral("SELECT %1 FROM TBLMST WHERE FL_NO = ? AND TBL_NO = ?")
                                      .arg(Cols::kMst.join(QStringLiteral(", "))),
                                  {int(abaseFlNo), int(abaseTbNo)}, prefix);
        // A source without a header counts as success with nothing appended, so true does not
        // prove that vtb_MST has gained a row.
        if (rows.IsEmpty())
            return true;
        rows.First();
        vtb_MST.Append();
        try {
            vtb_MST.FieldByName(QStringLiteral("FL_NO")).SetAsInteger(aflno);
            vtb_MST.FieldByName(QStringLiteral("TBL_NO")).SetAsInteger(atblno);
            // PTEXT starts at 0 instead of the stored value; the loop below skips it and the two
            // table numbers so as not to overwrite them.
            vtb_MST.FieldByName(QStringLiteral("PTEXT")).SetAsInteger(0);
            for (const QString& column : Cols::kMst) {
                if (column != QLatin1String("FL_NO") && column != QLatin1String("TBL_NO")
                    && column != QLatin1String("PTEXT"))
                    SetFromColumn(vtb_MST.FieldByName(column), rows.FieldByName(column));
            }
            vtb_MST.Post();
        } catch (...) {
            // Leaves no half-filled header behind before the error goes on to the operation.
            vtb_MST.Cancel();
            throw;
        }
        return true;
    });
}

bool TDM::MoveTabledcm(qint8 aFlNo, qint8 aTbNo)
{
    const QString prefix = LogPrefix("MoveTabledcm");
    return RunOrderOperation(TKind::Read, prefix, [&](TOrderSql& sql) {
        if (!vtb_DCM.Active())
            return false;
        // Counts the discounts of all tables, not just the source's. The result is false when none
        // is stored anywhere, but true when only other tables have some and nothing is appended.
        const TRowSet any = sql.Select(QStringLiteral("SELECT COUNT(*) AS N FROM TBLDCM"), {}, prefix);
        if (any.FieldByName(QStringLiteral("N")).AsInteger() == 0)
            return false;
        // No filter is given, so each discount of the source is taken, and the returned SEQ list
        // is not needed.
        AppendStoredDiscounts(*this, sql, aFlNo, aTbNo, prefix);
        return true;
    });
}

bool TDM::TableInUse(qint8 aFlNo, qint8 aTbNo)
{
    const QString prefix = LogPrefix("TableInUse");
    return RunOrderOperation(TKind::Read, prefix, [&](TOrderSql& sql) {
        const TRowSet rows = sql.Select(QStringLiteral("SELECT COMPUT_ON FROM TBLMST WHERE FL_NO = ? AND TBL_NO = ?"),
                                        {int(aFlNo), int(aTbNo)}, prefix);
        // A table without a header row is not in use; that test comes first because there would be
        // no field to read.
        return !rows.IsEmpty() && rows.FieldByName(QStringLiteral("COMPUT_ON")).AsBoolean();
    });
}
