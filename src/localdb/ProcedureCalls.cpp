#include "localdb/ProcedureCalls.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/LocalDatabase.h"
#include "platform/RpcClient.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

const RpcClient& channel(const TDM& dm)
{
    if (!dm.ROChannel)
        throw RpcError("the head-office channel is not open");
    return *dm.ROChannel;
}

// The local connection's runner, kept with the connection so that its parsed
// scripts and prepared statements serve every later call: preparing them anew
// for each call cost more than a sale's own writes.
struct TKeptRunner {
    ProcedureRunner runner;
    bool busy = false;
};

thread_local std::weak_ptr<TKeptRunner> tKeptRunner;
thread_local const QSqlDriver* tKeptDriver = nullptr;

// Runs run on the local connection's kept runner; made again when the
// connection is another one (the kept one ends when its connection closes).
// A call made while the kept runner is in a call (a procedure calling one)
// gets a runner of its own.
template <typename Run>
TRowSet onLocalRunner(const TDM& dm, Run&& run)
{
    QSqlDatabase db = dm.LocalConnection();
    if (!db.isOpen())
        throw ProcedureError("the local database is not open");
    std::shared_ptr<TKeptRunner> kept = tKeptRunner.lock();
    if (!kept || tKeptDriver != db.driver()) {
        kept = std::make_shared<TKeptRunner>(TKeptRunner{ProcedureRunner(db, ProcedureTableScripts(db))});
        KeepWithConnection(db.connectionName(), &tKeptRunner, kept);
        tKeptRunner = kept;
        tKeptDriver = db.driver();
    }
    if (kept->busy) {
        ProcedureRunner own(db, ProcedureTableScripts(db));
        return run(own);
    }
    struct Busy {
        TKeptRunner& kept;
        ~Busy() { kept.busy = false; }
    } busy{*kept};
    kept->busy = true;
    return run(kept->runner);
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
    // The look-up is prepared once for the source's life and reset after
    // each read, so it holds no read open between calls.
    auto lookup = std::make_shared<QSqlQuery>(db);
    auto prepared = std::make_shared<bool>(false);
    return [db, lookup, prepared](const QString& normalisedName) -> std::optional<QString> {
        QSqlQuery& q = *lookup;
        if (!*prepared) {
            q.setForwardOnly(true);
            *prepared = q.prepare(QStringLiteral("SELECT PROC_TEXT FROM KV_PROCEDURE WHERE UPPER(PROC_NAME) = ?"));
        }
        q.bindValue(0, normalisedName);
        const bool ran = *prepared && q.exec();
        if (!ran) {
            const QString error = q.lastError().text();
            q.finish();
            *prepared = false;
            throw ProcedureError(("the procedure table cannot be read: " + error).toStdString());
        }
        std::optional<QString> text;
        if (q.next())
            text = q.value(0).toString();
        q.finish();
        return text;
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
    return onLocalRunner(*this, [&](ProcedureRunner& runner) { return runner.Call(name, params); });
}

TRowSet TDM::LocalQuery(const QString& sql, const TProcParams& params)
{
    // The local scratch queries also write (ADO_comm executes).
    return onLocalRunner(*this, [&](ProcedureRunner& runner) { return runner.Query(sql, params, false); });
}
