#include "localdb/ProcedureCalls.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RpcClient.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const RpcClient& channel(const TDM& dm)
{
    if (!dm.ROChannel)
        throw RpcError("the head-office channel is not open");
    return *dm.ROChannel;
}

ProcedureRunner localRunner(const TDM& dm)
{
    QSqlDatabase db = dm.LocalConnection();
    if (!db.isOpen())
        throw ProcedureError("the local database is not open");
    return ProcedureRunner(db, ProcedureTableScripts(db));
}

} // namespace

void CreateProcedureTable(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS KV_PROCEDURE "
                               "(PROC_NAME VARCHAR(128) PRIMARY KEY, PROC_TEXT TEXT)")))
        throw ProcedureError(("the procedure table cannot be made: " + q.lastError().text()).toStdString());
}

ScriptSource ProcedureTableScripts(QSqlDatabase db)
{
    return [db](const QString& normalisedName) -> std::optional<QString> {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT PROC_TEXT FROM KV_PROCEDURE WHERE UPPER(PROC_NAME) = ?"));
        q.addBindValue(normalisedName);
        if (!q.exec())
            throw ProcedureError(("the procedure table cannot be read: " + q.lastError().text()).toStdString());
        if (!q.next())
            return std::nullopt;
        return q.value(0).toString();
    };
}

bool TDM::UseHeadOffice() const
{
    return gConfig.localyn != QLatin1String("1") && gConfig.CnChkSerIn;
}

TRowSet TDM::ServerProc(const QString& name, const TProcParams& params)
{
    return channel(*this).Call(name, params);
}

TRowSet TDM::ServerQuery(const QString& sql, const TProcParams& params)
{
    return channel(*this).Query(sql, params);
}

RpcRows ServerQueryRows(const TDM& dm, const QString& sql, const TProcParams& params)
{
    return channel(dm).QueryRows(sql, params);
}

TRowSet TDM::LocalProc(const QString& name, const TProcParams& params)
{
    return localRunner(*this).Call(name, params);
}

TRowSet TDM::LocalQuery(const QString& sql, const TProcParams& params)
{
    // The local scratch queries also write (ADO_comm executes).
    return localRunner(*this).Query(sql, params, false);
}
