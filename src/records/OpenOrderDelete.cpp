// Deleting a table's open order, kind by kind.
#include "engine/uKV_DataModule.h"
#include "records/OpenOrderSql.h"

#include <initializer_list>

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
