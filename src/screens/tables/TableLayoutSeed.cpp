/*
 * Fills the local TBLCNF from a stored procedure of the server when the table has no rows.
 * SeedTableLayout asks the local database first, then the server, and hands the rows to
 * StoreLayout, which inserts all of them or none. Errors travel up as exceptions to
 * SeedTableLayout, which logs them and returns false.
 */
#include "screens/tables/TableLayoutSeed.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"

#include <QSqlError>
#include <QSqlQuery>

#include <exception>
#include <stdexcept>

namespace {

bool HasLocalLayout(TDM& dm)
{
    const TRowSet rows = dm.LocalQuery(QStringLiteral("SELECT COUNT(*) AS N FROM TBLCNF"), {});
    return !rows.IsEmpty() && rows.FieldByName(QStringLiteral("N")).AsInteger() > 0;
}

void StoreLayout(QSqlDatabase db, const TRowSet& layout)
{
    if (!db.transaction())
        throw std::runtime_error(db.lastError().text().toStdString());
    try {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO TBLCNF (FL_NO, TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY, TYPE) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int r = 0; r < layout.RowCount(); ++r) {
            // Values bind by position, so this order must match the column list of the INSERT.
            // After each exec, binding starts again at the first placeholder.
            for (const char* column : {"FL_NO", "TBL_NO", "TNAME", "POSX", "POSY", "SIZEX", "SIZEY", "TYPE"})
                q.addBindValue(layout.Value(r, QLatin1String(column)));
            if (!q.exec())
                throw std::runtime_error(q.lastError().text().toStdString());
        }
        if (!db.commit())
            throw std::runtime_error(db.lastError().text().toStdString());
    } catch (...) {
        // Takes back the rows already inserted, also when the commit itself failed, so that a
        // later call finds the table empty and tries again.
        db.rollback();
        throw;
    }
}

} // namespace

bool SeedTableLayout(TDM& dm)
{
    try {
        if (HasLocalLayout(dm))
            return true;
        if (!gConfig.CnChkSerIn)
            return false;
        const TRowSet layout = dm.ServerProc(QStringLiteral("GP_SELECT_TBLCNF_POS"),
                                             {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                              Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode)});
        if (layout.IsEmpty())
            return false;
        StoreLayout(dm.LocalConnection(), layout);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TableLayoutSeed Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
