/*
 * Compares the serial of the local table layout with the head office's and replaces the layout
 * when it is behind. SeedTableLayout makes the decision and StoreLayout writes rows and serial in
 * one transaction, so the two cannot drift apart. FollowPlanSerial raises the serial alone, for a
 * plan that came from this layout. The helpers report failures by throwing; SeedTableLayout and
 * FollowPlanSerial catch and log them.
 */
#include "localdb/TableLayoutSeed.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"

#include <QSqlError>
#include <QSqlQuery>

#include <exception>
#include <stdexcept>

namespace {

// The counter row that holds the plan's serial.
const QString kPlanCounter = QStringLiteral("TCF");

bool HasLocalLayout(TDM& dm)
{
    const TRowSet rows = dm.LocalQuery(QStringLiteral("SELECT COUNT(*) AS N FROM TBLCNF"), {});
    return !rows.IsEmpty() && rows.FieldByName(QStringLiteral("N")).AsInteger() > 0;
}

// Values are bound by position, so their order must be that of the question marks. Throwing on a
// failed statement is what sends StoreLayout into its rollback.
void Exec(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

void WriteSerial(QSqlQuery& q, int serial)
{
    Exec(q, QStringLiteral("UPDATE TBLCNT SET TCNUMB = ? WHERE TCCODE = ?"), {serial, kPlanCounter});
    // No row changed means the counter does not exist yet, so it is added.
    if (q.numRowsAffected() < 1)
        Exec(q, QStringLiteral("INSERT INTO TBLCNT (TCCODE, TCNUMB) VALUES (?, ?)"), {kPlanCounter, serial});
}

// The plan in place of the local layout, with its serial: all or nothing.
void StoreLayout(QSqlDatabase db, const TRowSet& layout, int serial)
{
    // This stands outside the try block: when no transaction could be opened there is none to roll
    // back.
    if (!db.transaction())
        throw std::runtime_error(db.lastError().text().toStdString());
    try {
        QSqlQuery q(db);
        Exec(q, QStringLiteral("DELETE FROM TBLCNF"), {});
        for (int r = 0; r < layout.RowCount(); ++r) {
            QVariantList values;
            // The order of these names must match the column list of the INSERT below.
            for (const char* column : {"FL_NO", "TBL_NO", "TNAME", "POSX", "POSY", "SIZEX", "SIZEY", "TYPE"})
                values << layout.Value(r, QLatin1String(column));
            Exec(q, QStringLiteral("INSERT INTO TBLCNF (FL_NO, TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY, TYPE) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 values);
        }
        WriteSerial(q, serial);
        // The commit is inside the try block, so a refused commit is rolled back as well.
        if (!db.commit())
            throw std::runtime_error(db.lastError().text().toStdString());
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace

int LocalPlanSerial(TDM& dm)
{
    const TRowSet rows = dm.LocalQuery(QStringLiteral("SELECT TCNUMB FROM TBLCNT WHERE TCCODE = :A_CODE"),
                                       {Param(QStringLiteral("A_CODE"), kPlanCounter)});
    // A missing counter counts as 0, which makes any positive serial from the head office newer.
    return rows.IsEmpty() ? 0 : rows.FieldByName(QStringLiteral("TCNUMB")).AsInteger();
}

bool FollowPlanSerial(TDM& dm, int serial)
{
    try {
        // With serial 5 the local layout must stand at 4 to be moved on. If it stands at 3, it
        // stays there, and the next SeedTableLayout sees 5 above 3 and takes the whole plan. That
        // case also answers true, as nothing failed.
        if (LocalPlanSerial(dm) != serial - 1)
            return true;   // the head office holds floors this terminal lacks: taken at the next start
        QSqlQuery q(dm.LocalConnection());
        WriteSerial(q, serial);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TableLayoutSeed Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool SeedTableLayout(TDM& dm)
{
    // Declared outside the try block so that the handler can still answer whether a layout was
    // there; it is false if the count itself failed.
    bool local = false;
    try {
        local = HasLocalLayout(dm);
        if (!gConfig.CnChkSerIn)
            return local;
        const TRowSet layout = dm.ServerProc(QStringLiteral("GP_SELECT_TBLCNF_POS"),
                                             {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                              Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode)});
        if (layout.IsEmpty())
            return local;
        const int serial = layout.Value(0, QStringLiteral("SERIAL")).toInt();
        // The serials are compared only when rows exist. An empty TBLCNF is filled whatever the
        // counter says, while a local 5 against a head office 5 is kept.
        if (local && serial <= LocalPlanSerial(dm))
            return true;
        StoreLayout(dm.LocalConnection(), layout, serial);
        // Logged only when an existing layout was replaced, not on the first copy.
        if (local)
            UpdateLog(QStringLiteral("TableLayoutSeed: 본사의 새 테이블 배치(%1)를 받았습니다.").arg(serial));
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TableLayoutSeed Error:") + QString::fromUtf8(e.what()));
        return local;
    }
}
