// Deleting a table's open order, kind by kind.
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "records/OpenOrderBillCopy.h"
#include "records/OpenOrderColumns.h"
#include "records/OpenOrderRules.h"
#include "records/OpenOrderSql.h"

#include <initializer_list>
#include <optional>

namespace {

using TKind = TOrderWork::TKind;

// Deletes the rows of floor and table from each table, in one unit of work.
bool DeleteRows(std::initializer_list<const char*> tables, const QString& logPrefix, qint8 aFlNo, qint8 aTbNo)
{
    return RunOrderOperation(TKind::Write, logPrefix, [&](TOrderSql& sql) {
        for (const char* table : tables)
            sql.Exec(QStringLiteral("DELETE FROM %1 WHERE FL_NO = ? AND TBL_NO = ?").arg(QLatin1String(table)),
                     {int(aFlNo), int(aTbNo)}, logPrefix);
        return true;
    });
}

// The header's columns that the payment rows make.
const QStringList kPaidColumns{QStringLiteral("RECVAMT"), QStringLiteral("CHAMT"),  QStringLiteral("CUTAMT"),
                               QStringLiteral("STAMT"),   QStringLiteral("PPAMT"),  QStringLiteral("PTUSE"),
                               QStringLiteral("PTTMP"),   QStringLiteral("ORAMT")};

} // namespace

// The delivery row goes with the order: the next guests at the table must
// not be served with the previous customer's delivery data.
bool TDM::DelSales(qint8 aFlNo, qint8 aTbNo)
{
    return RunOrderOperation(TKind::Write, QStringLiteral("TDM.DelSales Error:"), [&](TOrderSql&) {
        return DelTableMst(aFlNo, aTbNo) && DelTableDtl(aFlNo, aTbNo) && DelTableSst(aFlNo, aTbNo)
            && DelTableMmo(aFlNo, aTbNo) && DelTableDcm(aFlNo, aTbNo)
            && DeleteRows({"TBLORD"}, QStringLiteral("local table:tblord delete Error:"), aFlNo, aTbNo);
    });
}

bool TDM::DelTableMst(qint8 aFlNo, qint8 aTbNo)
{
    return DeleteRows({"TBLMST", "TBLMST_BACKUP"}, QStringLiteral("local table:tblmst delete Error:"), aFlNo, aTbNo);
}

bool TDM::DelTableDtl(qint8 aFlNo, qint8 aTbNo)
{
    return DeleteRows({"TBLDTL", "TBLDTL_BACKUP"}, QStringLiteral("local table:tbldtl delete Error:"), aFlNo, aTbNo);
}

bool TDM::DelTableSst(qint8 aFlNo, qint8 aTbNo)
{
    return DeleteRows({"TBLSST"}, QStringLiteral("local table:tblsst delete Error:"), aFlNo, aTbNo);
}

bool TDM::DelTableMmo(qint8 aFlNo, qint8 aTbNo)
{
    return DeleteRows({"TBLMMO", "TBLMMO_BACKUP"}, QStringLiteral("local table:tblmmo delete Error:"), aFlNo, aTbNo);
}

bool TDM::DelTableMmo_Backup(qint8 aFlNo, qint8 aTbNo)
{
    return DeleteRows({"TBLMMO_BACKUP"}, QStringLiteral("local table:tblmmo_backup delete Error:"), aFlNo, aTbNo);
}

bool TDM::DelTableDcm(qint8 aFlNo, qint8 aTbNo)
{
    return DeleteRows({"TBLDCM", "TBLDCM_BACKUP"}, QStringLiteral("local table:tbldcm delete Error:"), aFlNo, aTbNo);
}

// Only the payment columns of a stored header change: a table whose order
// was never stored gets no header row from a cancellation.
bool TDM::CancelSaleSst()
{
    const QString prefix = OpenOrderRules::LogPrefix("CancelSaleSst");
    std::optional<TOpenOrderBillCopy> before;
    try {
        before.emplace(*this);
        vtb_SST.EmptyTable();
        vtb_SSTAfterDelete();
    } catch (const std::exception& e) {
        UpdateLog(prefix + QString::fromUtf8(e.what()));
        return false;
    }
    const int floor = vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger();
    const int table = vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger();
    const bool stored = RunOrderOperation(TKind::Write, prefix, [&](TOrderSql& sql) {
        sql.Exec(QStringLiteral("DELETE FROM TBLSST WHERE FL_NO = ? AND TBL_NO = ?"), {floor, table}, prefix);
        const TRecordView header = vtb_MST.RecordView(vtb_MST.RecNo());
        QStringList sets;
        QVariantList values;
        for (const QString& column : kPaidColumns) {
            sets << column + QStringLiteral(" = ?");
            values << ColumnValue(vtb_MST, header, column);
        }
        values << floor << table;
        for (const char* target : {"TBLMST", "TBLMST_BACKUP"})
            sql.Exec(QStringLiteral("UPDATE %1 SET %2 WHERE FL_NO = ? AND TBL_NO = ?")
                         .arg(QLatin1String(target), sets.join(QStringLiteral(", "))),
                     values, prefix);
        return true;
    });
    if (!stored) {
        try {
            before->Restore();
        } catch (const std::exception& e) {
            UpdateLog(prefix + QString::fromUtf8(e.what()));
        }
    }
    return stored;
}
