// The manual download of 30 days of a terminal's sales (300 a day: headers,
// lines and payments) from the head-office stand-in over loopback into an
// empty local database, as the transfer screen runs it. Goal: under 10 s.
#include "DemoSales.h"
#include "HeadOfficeServer.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/ManualTransfer.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/LocalDatabase.h"
#include "platform/Log.h"
#include "shell/Connections.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

// One Terminal, built by the first benchmark call and kept in gTerminal, holds both ends of the
// transfer in this process: the local database behind DM and a HeadOfficeServer with a folder of
// its own. Each iteration empties the local tables with the clock stopped, downloads them one
// after another with it running, then counts what arrived. The two ends meet through the globals
// gConfig and DM, so only one Terminal can be alive at a time.
constexpr int kDays = 30;
constexpr int kSalesPerDay = 300;
const QDate kLastDay(2026, 11, 30);
const QString kKey = QStringLiteral("bench-terminal-key-0123456789abcdef");

// One terminal with its local database and the stand-in holding the sales.
class Terminal {
public:
    // Each step relies on the ones before it: the globals, the local schema, the key file, the
    // running server, the channel to it, and last the sales to download.
    Terminal()
    {
        QDir(home_.path()).mkpath(QStringLiteral("log"));
        gsHomeDir = home_.path() + '/';
        gsLogFile = gsHomeDir + QStringLiteral("log/bench.log");
        gConfig = TMyConfig{};
        gConfig.CompanyCode = gConfig.StoreCode = QStringLiteral("9999");
        gConfig.PosID = QStringLiteral("99");
        gConfig.CnLocalIP = QStringLiteral("127.0.0.1");
        gConfig.CnLocalDBName = QStringLiteral("KVLB");
        gConfig.CnServerIP = QStringLiteral("127.0.0.1");
        gConfig.CnTerminalKey = kKey;
        dm_ = std::make_unique<TDM>();
        DM = dm_.get();
        // The short circuit matters: the tables are created only once the database has opened. The
        // lambda fetches the connection through DM whenever it is asked for.
        if (!DM->LDB_Open(false) || !TDMU([] { return DM->LocalConnection(); }, [] { return true; }).UpdateLocalTable())
            throw std::runtime_error("the local database cannot be made");

        QDir(headOffice_.path()).mkpath(QStringLiteral("site"));
        // Holds the same bytes as gConfig.CnTerminalKey, so both ends share one key. Closing the
        // file flushes it before the server is given its name.
        QFile key(headOffice_.filePath(QStringLiteral("terminal.key")));
        key.open(QIODevice::WriteOnly);
        key.write(kKey.toUtf8());
        key.close();
        HeadOfficeOptions o;
        o.database.databaseName = QStringLiteral("headoffice");
        o.sqliteFolder = headOffice_.path() + '/';
        o.proceduresFolder = QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/procedures");
        o.schemaFolder = QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/schema");
        o.siteFolder = headOffice_.filePath(QStringLiteral("site"));
        o.secretFile = headOffice_.filePath(QStringLiteral("server.secret"));
        o.demoTerminalKeyFile = key.fileName();
        o.workerThreads = 2;
        server_ = std::make_unique<HeadOfficeServer>(o);
        server_->Start();
        // No port is set in the options, so the number is read back after Start and must be in
        // gConfig before SDB_Open.
        gConfig.CnServerPort = QString::number(server_->Port());
        if (!DM->SDB_Open())
            throw std::runtime_error("the head-office channel cannot be opened");
        gConfig.CnChkSerIn = true;

        TDbSettings s;
        s.databaseName = QStringLiteral("headoffice");
        // A separately named connection to the same database name and folder as the server's, so
        // the sales go in directly and not over the channel. 30 days of 300 ask for 9,000 sales.
        QSqlDatabase db = OpenDatabase(s, QStringLiteral("bench-headoffice"), headOffice_.path() + '/');
        if (AddDemoSales(db, kLastDay.endOfDay(), kDays, kSalesPerDay) == 0)
            throw std::runtime_error("no demo sales were added");
    }

    ~Terminal()
    {
        // The server and the TDM end before the named connections are closed, so neither outlives
        // a connection it may use. The temporary folders are members and are removed only after
        // this body.
        server_.reset();
        dm_.reset();
        DM = nullptr;
        CloseDatabase(QStringLiteral("bench-headoffice"));
        CloseDatabase(QLatin1String(kLocalConnectionName));
    }

    // Empties the local sales tables, outside the measured time.
    static void EmptyLocalSales()
    {
        QSqlQuery q(DM->LocalConnection());
        for (const char* table : {"F4100", "F4101", "F4102"})
            if (!q.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
                throw std::runtime_error("the local sales cannot be emptied");
    }

private:
    QTemporaryDir home_;
    QTemporaryDir headOffice_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<HeadOfficeServer> server_;
};

std::unique_ptr<Terminal> gTerminal;

void BM_ManualDownload30Days(benchmark::State& state)
{
    // Built ahead of the timing loop, so the setup is not measured, and reused if the library
    // calls this function again.
    if (!gTerminal)
        gTerminal = std::make_unique<Terminal>();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Terminal::EmptyLocalSales();
        state.ResumeTiming();
        // The dates passed are 2026-11-01 (30 November less 29 days) and 2026-11-30, which makes
        // 30 days counting both.
        for (const char* table : {"F4100", "F4101", "F4102"})
            if (!DownloadTable(*DM, *FindDownloadTable(QString::fromLatin1(table)), kLastDay.addDays(1 - kDays), kLastDay))
                state.SkipWithError("a download failed; see the daily log");
        state.PauseTiming();
        QSqlQuery q(DM->LocalConnection());
        q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM F4100) + (SELECT COUNT(*) FROM F4101) + "
                              "(SELECT COUNT(*) FROM F4102)"));
        rows = q.next() ? q.value(0).toInt() : 0;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
// Wall-clock time is needed because the server's work and the waiting for it are not in this
// thread's CPU time.
BENCHMARK(BM_ManualDownload30Days)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Must come before app leaves scope: left to static destruction, the database connections
    // would outlive the QCoreApplication.
    gTerminal.reset();
    benchmark::Shutdown();
    return 0;
}
