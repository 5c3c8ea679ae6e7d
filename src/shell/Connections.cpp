#include "shell/Connections.h"

#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/RpcClient.h"
#include "platform/SystemClock.h"
#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "localdb/ProcedureCalls.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <exception>
#include <stdexcept>

namespace {

constexpr int kEchoTimeoutMs = 100;
constexpr int kEchoBytes = 1024;

bool namesThisMachine(const QString& address)
{
    static const QStringList kNames = {QStringLiteral("127.0.0.1"), QStringLiteral("localhost"),
                                       QStringLiteral("::1"), QStringLiteral("(local)"), QStringLiteral(".")};
    const QString a = address.trimmed();
    return a.isEmpty() || kNames.contains(a, Qt::CaseInsensitive);
}

QString what(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// A driver's message may quote what it was given; the password stays out of the log.
QString withoutSecret(QString message, const QString& secret)
{
    if (!secret.isEmpty())
        message.replace(secret, QStringLiteral("****"));
    return message;
}

// The local tables a till works with, made by the schema upgrade of its
// first online start: without them there is no till to run.
void CheckLocalTables(const QSqlDatabase& db)
{
    static const char* const kTables[] = {"TBLMST", "TBLDTL", "TBLSST", "TBLMMO", "TBLORD",
                                          "TBLCNF", "TBLDCM", "TBLSTC", "TBLCNT", "TBLSALELIST",
                                          "TBLMST_BACKUP", "TBLDTL_BACKUP", "TBLMMO_BACKUP"};
    const QStringList present = db.tables();
    for (const char* table : kTables)
        if (!present.contains(QLatin1String(table), Qt::CaseInsensitive))
            throw std::runtime_error(std::string("the local table ") + table
                                     + " is missing; the local tables are made at an online start");
}

// Pages of write-ahead log (4 KiB each) before it is folded into the
// database file: a stored sale writes about 15.
constexpr int kLogPagesBeforeFold = 10000;

// A stored sale is flushed to the disk with its commit, so that it survives a
// power cut, whatever the SQLite build's default. The log is folded into the
// file every few hundred sales rather than every 70: a fold costs three
// flushes of its own, which a sale would otherwise wait for every 70th time.
// Closing the database folds it as well.
void PrepareEmbedded(QSqlDatabase& db)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return;
    for (const QString& pragma : {QStringLiteral("PRAGMA synchronous = FULL"),
                                  QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(kLogPagesBeforeFold)}) {
        QSqlQuery q(db);
        if (!q.exec(pragma))
            throw std::runtime_error((pragma + QStringLiteral(": ") + q.lastError().text()).toStdString());
    }
}

} // namespace

TDbSettings LocalDbSettings(const TMyConfig& config)
{
    TDbSettings s;
    s.databaseName = config.CnLocalDBName.trimmed();
    if (namesThisMachine(config.CnLocalIP)) {
        // The name becomes part of a path under the home folder.
        static const QRegularExpression kFileName(QStringLiteral("^[A-Za-z0-9_-]+$"));
        if (!kFileName.match(s.databaseName).hasMatch())
            throw std::invalid_argument("the local database name is no plain file name: "
                                        + s.databaseName.toStdString());
        return s;
    }
    const QStringList hostPort = config.CnLocalIP.trimmed().split(',');
    s.host = hostPort[0].trimmed();
    // A server is named, never a folder (an SQL Server instance "host\NAME" is no PostgreSQL server).
    if (s.host.isEmpty() || s.host.contains('/') || s.host.contains('\\'))
        throw std::invalid_argument("the local database server is no host name: " + config.CnLocalIP.toStdString());
    if (hostPort.size() > 1) {
        bool ok = false;
        s.port = hostPort[1].trimmed().toInt(&ok);
        if (hostPort.size() > 2 || !ok || s.port < 1 || s.port > 65535)
            throw std::invalid_argument("the local database server's port is no port: "
                                        + config.CnLocalIP.toStdString());
    }
    s.user = config.CnLocalID;
    s.password = config.CnLocalPW;
    return s;
}

QSqlDatabase TDM::LocalConnection() const
{
    const QString name = QLatin1String(kLocalConnectionName);
    return QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false) : QSqlDatabase();
}

bool TDM::SDB_Open()
{
    try {
        ROChannel.reset();
        const QString userAgent = "KV_" + gConfig.CompanyCode + "_" + gConfig.StoreCode + "_" + gConfig.PosID;
        ROChannel = std::make_unique<RpcClient>(gConfig.CnServerIP, gConfig.CnServerPort, userAgent,
                                                gConfig.CnTerminalKey);
        // Whether the head office answers shows at the first call.
        return true;
    } catch (const std::exception& e) {
        UpdateLog("TDM.SDB_Open Error:" + what(e));
        return false;
    }
}

bool TDM::LDB_Open(bool aOpt)
{
    try {
        CloseDatabase(QLatin1String(kLocalConnectionName));
        QSqlDatabase db = OpenDatabase(LocalDbSettings(gConfig), QLatin1String(kLocalConnectionName), gsHomeDir);
        PrepareEmbedded(db);
        // The procedure table is the one table every local call needs; its
        // making also proves that the connection works.
        CreateProcedureTable(db);
        if (aOpt)
            CheckLocalTables(db);
        return true;
    } catch (const std::exception& e) {
        UpdateLog("TDM.LDB_Open Error:" + withoutSecret(what(e), gConfig.CnLocalPW));
        return false;
    }
}

bool TDM::GetIntyn()
{
    try {
        // A reply or a silent time-out both count as online: the head-office
        // part of the check decides then. Only a failed echo means offline.
        const bool online = PingHost(gInstall.CheckHost, kEchoTimeoutMs, kEchoBytes) != TPingResult::Error;
        gConfig.CnChkSerIn = online;
        return online;
    } catch (const std::exception& e) {
        UpdateLog("TDM.GetIntyn Error:" + what(e));
        return false;
    }
}

bool TDM::GetSEVer_yn()
{
    try {
        const TRowSet rows = ServerQuery(
            QStringLiteral("SELECT COUNT(*) AS Cnt FROM F0000 "
                           "WHERE SCCMCD = :A_CMCD AND SCBUUT = :A_BUUT AND SCPOID = :A_POID"),
            {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
             Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
             Param(QStringLiteral("@A_POID"), gConfig.PosID)});
        if (rows.IsEmpty())
            throw std::runtime_error("the head office sent no count");
        // The head office answers but may not know this terminal: then it works locally.
        gConfig.CnChkSerIn = rows.FieldByName(QStringLiteral("Cnt")).AsInteger() > 0;
        return true;
    } catch (const std::exception& e) {
        // A head office that cannot be reached (a wrong address or port), that
        // refuses this terminal, or that cannot answer the check serves this
        // terminal nothing: it works locally, as without a network, rather
        // than sending every operation to a head office that fails it.
        gConfig.CnChkSerIn = false;
        UpdateLog("TDM.GetSEVer_yn Error:" + what(e));
        return false;
    }
}

bool TDM::GetSrvTime()
{
    try {
        const TRowSet rows = ServerProc(QStringLiteral("GP_SELECT_SERVER_TIME"), {});
        if (rows.IsEmpty())
            throw std::runtime_error("the head office sent no time");
        const auto part = [&rows](const char* column) {
            return rows.FieldByName(QLatin1String(column)).AsInteger();
        };
        const QDateTime serverTime(QDate(part("YY"), part("MM"), part("DD")),
                                   QTime(part("HH"), part("NN"), part("SS"), part("MS")));
        if (!serverTime.isValid())
            throw std::runtime_error("the head office sent no valid time");
        // Without the right to change the clock nothing changes; that is no failure.
        Clock().set(serverTime);
        return true;
    } catch (const std::exception& e) {
        UpdateLog("TDM.GetSrvTime Error:" + what(e));
        return false;
    }
}

bool TDM::GetlocTime()
{
    // Writing the time just read back would leave the clock as it is, only
    // stepped back by the time the call took: reading it is all that is needed.
    try {
        if (!Clock().now().isValid())
            throw std::runtime_error("the clock gave no valid time");
        return true;
    } catch (const std::exception& e) {
        UpdateLog("TDM.GetlocTime Error:" + what(e));
        return false;
    }
}

bool TDM::lf_insert_LocalSync()
{
    // A hook after head-office writes; nothing is synchronised through it.
    return true;
}
