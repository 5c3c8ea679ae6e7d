// Loading a table's open order into the bill, and merging a waiting order.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/SystemClock.h"
#include "records/OpenOrderBillCopy.h"
#include "records/OpenOrderColumns.h"
#include "records/OpenOrderRules.h"
#include "records/OpenOrderSql.h"
#include "platform/Log.h"

#include <algorithm>
#include <optional>

namespace {

using TKind = TOrderWork::TKind;
namespace Cols = OpenOrderColumns;
using OpenOrderRules::LogPrefix;
using OpenOrderRules::PointsCarried;
using OpenOrderRules::TerminalNumber;

// A table's rows of one open-order table, in the order of their numbers.
TRowSet SelectRows(TOrderSql& sql, const QString& table, const QStringList& columns, const QString& order,
                   qint8 aFlNo, qint8 aTbNo, const QString& logPrefix)
{
    return sql.Select(QStringLiteral("SELECT %1 FROM %2 WHERE FL_NO = ? AND TBL_NO = ?%3")
                          .arg(columns.join(QStringLiteral(", ")), table,
                               order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order),
                      {int(aFlNo), int(aTbNo)}, logPrefix);
}

// Copies the columns of the row set's current row, but those in skipped, to
// the same-named fields of the row being edited.
void CopyColumns(TVirtualTable& table, const TRowSet& rows, const QStringList& columns, const QStringList& skipped)
{
    for (const QString& column : columns) {
        if (skipped.contains(column))
            continue;
        if (column == kCardNoColumn)
            table.FieldByName(column).SetAsString(OpenCardNo(rows.FieldByName(column).AsString()));
        else
            SetFromColumn(table.FieldByName(column), rows.FieldByName(column));
    }
}

// Appends one row per selected row: the numbers of the new row (floor 0 and
// the terminal with the counter option), its own sequence (the rows already
// there + 1, when seqField is given) and the copied columns; each row posted.
void AppendRows(TVirtualTable& table, TRowSet& rows, const QStringList& columns, const QString& seqField,
                qint8 aFlNo, qint8 aTbNo, bool counter)
{
    const QStringList skipped{QStringLiteral("FL_NO"), QStringLiteral("TBL_NO"), seqField};
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int seq = table.RecordCount() + 1;
        table.Append();
        try {
            table.FieldByName(QStringLiteral("FL_NO")).SetAsInteger(counter ? 0 : aFlNo);
            table.FieldByName(QStringLiteral("TBL_NO")).SetAsInteger(counter ? TerminalNumber() : aTbNo);
            if (!seqField.isEmpty())
                table.FieldByName(seqField).SetAsInteger(seq);
            CopyColumns(table, rows, columns, skipped);
            table.Post();
        } catch (...) {
            table.Cancel();
            throw;
        }
    }
}

// Sets pbComputMode for a batch of lines; cleared however the batch ends.
class TBatchLines {
public:
    explicit TBatchLines(TDM& dm) : dm_(dm) { dm_.pbComputMode = true; }
    ~TBatchLines() { dm_.pbComputMode = false; }
    TBatchLines(const TBatchLines&) = delete;
    TBatchLines& operator=(const TBatchLines&) = delete;

private:
    TDM& dm_;
};

const QDateTime& Cleared()
{
    static const QDateTime time(QDate(1900, 1, 1), QTime(0, 0));
    return time;
}

} // namespace

bool TDM::LoadSales(qint8 aFlNo, qint8 aTbNo, qint8 aTbType)
{
    return RunOrderOperation(TKind::Read, LogPrefix("LoadSales"), [&](TOrderSql&) {
        return LoadSaleMst(aFlNo, aTbNo, aTbType, false) && LoadSaleDtl(aFlNo, aTbNo, false)
            && LoadSaleSst(aFlNo, aTbNo, false) && LoadSaleMmo(aFlNo, aTbNo, false)
            && LoadSaleDcm(aFlNo, aTbNo, false) && LoadSaleOrd(aFlNo, aTbNo, false);
    });
}

bool TDM::LoadSaleMst(qint8 aFlNo, qint8 aTbNo, qint8 aTbType, bool aOPtion)
{
    const QString prefix = LogPrefix("LoadSaleMst");
    return RunOrderOperation(TKind::Read, prefix, [&](TOrderSql& sql) {
        if (!vtb_MST.Active())
            return false;
        TRowSet rows = SelectRows(sql, QStringLiteral("TBLMST"), Cols::kMst, QString(), aFlNo, aTbNo, prefix);
        const bool found = !rows.IsEmpty();
        if (!found)
            ItemClear(false, false);
        vtb_MST.Edit();
        try {
            vtb_MST.FieldByName(QStringLiteral("FL_NO")).SetAsInteger(aOPtion ? 0 : aFlNo);
            vtb_MST.FieldByName(QStringLiteral("TBL_NO")).SetAsInteger(aOPtion ? TerminalNumber() : aTbNo);
            if (found) {
                if (!PointsCarried())
                    vtb_MST.FieldByName(QStringLiteral("PTEXT")).SetAsInteger(0);
                CopyColumns(vtb_MST, rows, Cols::kMst,
                            {QStringLiteral("FL_NO"), QStringLiteral("TBL_NO"), QStringLiteral("PTEXT")});
            } else {
                vtb_MST.FieldByName(QStringLiteral("POS_NO")).SetAsString(gConfig.PosID);
                vtb_MST.FieldByName(QStringLiteral("SALE_SDT")).SetAsDateTime(Clock().now());
                vtb_MST.FieldByName(QStringLiteral("TBL_TYPE")).SetAsInteger(aTbType);
                vtb_MST.FieldByName(QStringLiteral("SALE_EDT")).SetAsDateTime(Cleared());
            }
            vtb_MST.Post();
        } catch (...) {
            vtb_MST.Cancel();
            throw;
        }
        return true;
    });
}

bool TDM::LoadSaleDtl(qint8 aFlNo, qint8 aTbNo, bool aOPtion)
{
    const QString prefix = LogPrefix("LoadSaleDtl");
    return RunOrderOperation(TKind::Read, prefix, [&](TOrderSql& sql) {
        if (!vtb_DTL.Active())
            return false;
        // Display order as stored; the index breaks ties of a parked order's additions.
        TRowSet rows = SelectRows(sql, QStringLiteral("TBLDTL"), Cols::kDtl, QStringLiteral("ITEM_SEQ, ITEM_IDX"),
                                  aFlNo, aTbNo, prefix);
        {
            TBatchLines batch(*this);
            AppendRows(vtb_DTL, rows, Cols::kDtl, QStringLiteral("ITEM_SEQ"), aFlNo, aTbNo, aOPtion);
        }
        vtb_DTLAfterPost();
        return true;
    });
}

bool TDM::LoadSaleSst(qint8 aFlNo, qint8 aTbNo, bool aOPtion)
{
    const QString prefix = LogPrefix("LoadSaleSst");
    return RunOrderOperation(TKind::Read, prefix, [&](TOrderSql& sql) {
        if (!vtb_SST.Active())
            return false;
        TRowSet rows = SelectRows(sql, QStringLiteral("TBLSST"), Cols::kSst, QStringLiteral("SEQ"), aFlNo, aTbNo, prefix);
        AppendRows(vtb_SST, rows, Cols::kSst, QStringLiteral("SEQ"), aFlNo, aTbNo, aOPtion);
        return true;
    });
}

bool TDM::LoadSaleMmo(qint8 aFlNo, qint8 aTbNo, bool aOPtion)
{
    const QString prefix = LogPrefix("LoadSaleMmo");
    return RunOrderOperation(TKind::Read, prefix, [&](TOrderSql& sql) {
        if (!vtb_MMO.Active())
            return false;
        TRowSet rows = SelectRows(sql, QStringLiteral("TBLMMO"), Cols::kMmo, QStringLiteral("SEQ"), aFlNo, aTbNo, prefix);
        AppendRows(vtb_MMO, rows, Cols::kMmo, QStringLiteral("SEQ"), aFlNo, aTbNo, aOPtion);
        return true;
    });
}

bool TDM::LoadSaleDcm(qint8 aFlNo, qint8 aTbNo, bool aOPtion)
{
    const QString prefix = LogPrefix("LoadSaleDcm");
    return RunOrderOperation(TKind::Read, prefix, [&](TOrderSql& sql) {
        if (!vtb_DCM.Active())
            return false;
        QStringList columns = Cols::kDcm;
        columns.removeOne(QStringLiteral("POS_NO"));   // the in-memory row has none
        TRowSet rows = SelectRows(sql, QStringLiteral("TBLDCM"), columns, QStringLiteral("SEQ"), aFlNo, aTbNo, prefix);
        AppendRows(vtb_DCM, rows, columns, QStringLiteral("SEQ"), aFlNo, aTbNo, aOPtion);
        return true;
    });
}

bool TDM::LoadSaleOrd(qint8 aFlNo, qint8 aTbNo, bool /*aOption*/)
{
    const QString prefix = LogPrefix("LoadSaleOrd");
    return RunOrderOperation(TKind::Read, prefix, [&](TOrderSql& sql) {
        if (!vtb_ORD.Active())
            return false;
        QStringList columns = Cols::kOrd;
        columns.removeOne(QStringLiteral("POS_NO"));   // this terminal's
        TRowSet rows = SelectRows(sql, QStringLiteral("TBLORD"), columns, QString(), aFlNo, aTbNo, prefix);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            vtb_ORD.Append();
            try {
                vtb_ORD.FieldByName(QStringLiteral("POS_NO")).SetAsString(gConfig.PosID);
                CopyColumns(vtb_ORD, rows, columns, {});
                vtb_ORD.Post();
            } catch (...) {
                vtb_ORD.Cancel();
                throw;
            }
        }
        return true;
    });
}

bool TDM::LoadWaitTable(qint8 aFlNo, qint8 aTbNo)
{
    const QString prefix = LogPrefix("LoadWaitTable");
    std::optional<TOpenOrderBillCopy> before;
    try {
        before.emplace(*this);
    } catch (const std::exception& e) {
        UpdateLog(prefix + QString::fromUtf8(e.what()));
        return false;
    }
    // One unit: the merged bill is saved and the waiting order deleted
    // together, or neither; the merge changes the bill, so it runs once.
    const bool merged = RunOrderOperation(TKind::WriteOnce, prefix, [&](TOrderSql& sql) {
        TRowSet waiting = SelectRows(sql, QStringLiteral("TBLMST"), {QStringLiteral("SALE_SDT")}, QString(), aFlNo,
                                     aTbNo, prefix);
        if (waiting.IsEmpty())
            return true;
        const QDateTime earliest(QDate(1990, 1, 1), QTime(0, 0));
        const auto valid = [&](const QDateTime& t) { return t.isValid() && t > earliest; };
        const QDateTime current = vtb_MST.FieldByName(QStringLiteral("SALE_SDT")).AsDateTime();
        const QDateTime parked = waiting.FieldByName(QStringLiteral("SALE_SDT")).AsDateTime();
        QDateTime start = Clock().now();
        if (valid(current) && valid(parked))
            start = std::min(current, parked);
        else if (valid(current))
            start = current;
        else if (valid(parked))
            start = parked;

        if (vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString().isEmpty())
            LoadSaleMst(aFlNo, aTbNo, 0, true);
        vtb_MST.Edit();
        vtb_MST.FieldByName(QStringLiteral("SALE_SDT")).SetAsDateTime(start);
        vtb_MST.Post();
        LoadSaleDtl(aFlNo, aTbNo, true);
        LoadSaleSst(aFlNo, aTbNo, true);
        LoadSaleMmo(aFlNo, aTbNo, true);
        LoadSaleDcm(aFlNo, aTbNo, true);
        ApplyPtnDC();
        SaveSales();
        DelSales(aFlNo, aTbNo);
        return true;
    });
    if (!merged) {
        try {
            before->Restore();
        } catch (const std::exception& e) {
            UpdateLog(prefix + QString::fromUtf8(e.what()));
        }
    }
    return merged;
}
