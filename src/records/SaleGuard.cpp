#include "records/SaleGuard.h"

#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "records/OpenOrderSql.h"

namespace {

const QString kReserved = QStringLiteral("RESV_NO");
const QString kStored = QStringLiteral("STORED_NO");

void SetField(TVirtualTable& mst, const QString& field, const QString& value)
{
    mst.Edit();
    mst.FieldByName(field).SetAsString(value);
    mst.Post();
}

// The column of the bill's open order (and its backup), when there is one. A
// bill taken back from a stored sale (a return) carries the floor and table
// of that sale, whose open order now is another bill's; so do the floors of
// this terminal's own work (100 and above): theirs is not written.
void WriteOpenOrder(TDM& dm, const QString& column, const QString& value)
{
    const int floor = dm.vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger();
    const int table = dm.vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger();
    if (!dm.vtb_MST.FieldByName(QStringLiteral("OG_CMCD")).AsString().isEmpty() || floor >= 100)
        return;
    const QString prefix = QStringLiteral("TDM.SaleGuard Error:");
    RunOrderOperation(TOrderWork::TKind::Write, prefix, [&](TOrderSql& sql) {
        for (const char* target : {"TBLMST", "TBLMST_BACKUP"})
            sql.Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE FL_NO = ? AND TBL_NO = ?").arg(QLatin1String(target), column),
                     {value.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(value), floor, table}, prefix);
        return true;
    });
}

// Both marks are written alike: the bill in memory, then its open order.
void Keep(TDM& dm, const QString& field, const QString& value)
{
    SetField(dm.vtb_MST, field, value);
    WriteOpenOrder(dm, field, value);
}

} // namespace

namespace SaleGuard {

QString Reserved(TDM& dm)
{
    return dm.vtb_MST.FieldByName(kReserved).AsString();
}

void Reserve(TDM& dm, const QString& barcode)
{
    Keep(dm, kReserved, barcode);
}

void Release(TDM& dm)
{
    Keep(dm, kReserved, QString());
}

QString Stored(TDM& dm)
{
    return dm.vtb_MST.FieldByName(kStored).AsString();
}

void MarkStored(TDM& dm, const QString& barcode)
{
    Keep(dm, kStored, barcode);
}

void Forget(TVirtualTable& mst)
{
    SetField(mst, kReserved, QString());
    SetField(mst, kStored, QString());
}

} // namespace SaleGuard
