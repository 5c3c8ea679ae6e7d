// The first online start of a new installation, in the parts that a later
// start skips: the update run into an empty home folder (the signed manifest,
// the updater archive and every procedure script of the demo site, fetched
// from the head-office stand-in over loopback and checked), then the local
// schema made in an empty database and the fetched procedures installed.
#include "HeadOfficeServer.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/LocalDatabase.h"
#include "platform/Log.h"
#include "platform/Signature.h"
#include "shell/Connections.h"
#include "platform/uKV_Common.h"
#include "updates/Updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

const QString kKey = QStringLiteral("bench-terminal-key-0123456789abcdef");
const QString kSeed = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");

void CopyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + '/' + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(path, target))
            throw std::runtime_error("the demo site cannot be copied");
    }
}

// The stand-in serving a copy of the demo update site, signed on request.
class Site {
public:
    Site()
    {
        CopyFolder(QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/site"), files_.filePath(QStringLiteral("site")));
        WriteFile(files_.filePath(QStringLiteral("terminal.key")), kKey.toUtf8());
        WriteFile(files_.filePath(QStringLiteral("signing.key")), kSeed.toLatin1());
        HeadOfficeOptions o;
        o.database.databaseName = QStringLiteral("headoffice");
        o.sqliteFolder = files_.path() + '/';
        o.proceduresFolder = QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/procedures");
        o.schemaFolder = QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/schema");
        o.siteFolder = files_.filePath(QStringLiteral("site"));
        o.signingKeyFile = files_.filePath(QStringLiteral("signing.key"));
        o.secretFile = files_.filePath(QStringLiteral("server.secret"));
        o.demoTerminalKeyFile = files_.filePath(QStringLiteral("terminal.key"));
        o.workerThreads = 2;
        server_ = std::make_unique<HeadOfficeServer>(o);
        server_->Start();
        gConfig = TMyConfig{};
        gConfig.CompanyCode = gConfig.StoreCode = QStringLiteral("9999");
        gConfig.PosID = QStringLiteral("99");
        gConfig.CnLocalIP = QStringLiteral("127.0.0.1");
        gConfig.CnLocalDBName = QStringLiteral("KVLB");
        gConfig.CnServerIP = QStringLiteral("127.0.0.1");
        gConfig.CnServerPort = QString::number(server_->Port());
        gConfig.CnTerminalKey = kKey;
        gConfig.CnUpdate = QStringLiteral("http://127.0.0.1:%1/").arg(server_->Port());
        gConfig.CnUpdatePublicKey = PublicKeyOf(kSeed);
        gConfig.CnUpdateProg = QStringLiteral("TUpdater.exe");
        dm_ = std::make_unique<TDM>();
        DM = dm_.get();
        if (!DM->SDB_Open())
            throw std::runtime_error("the head-office channel cannot be opened");
    }

    ~Site()
    {
        CloseDatabase(QLatin1String(kLocalConnectionName));
        dm_.reset();
        DM = nullptr;
        server_.reset();
    }

    static void WriteFile(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            throw std::runtime_error("a file of the stand-in cannot be written");
    }

private:
    QTemporaryDir files_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<HeadOfficeServer> server_;
};

std::unique_ptr<Site> gSite;

// A new installation's empty home folder, made the terminal's home.
std::unique_ptr<QTemporaryDir> NewHome()
{
    auto home = std::make_unique<QTemporaryDir>();
    QDir(home->path()).mkpath(QStringLiteral("log"));
    gsHomeDir = home->path() + '/';
    gsLogFile = gsHomeDir + QStringLiteral("log/bench.log");
    gConfig.CnLocalVer = 0;
    return home;
}

void RunUpdate()
{
    TCM cm(gsHomeDir);
    cm.Update_Check();
}

int InstalledProcedures()
{
    QSqlQuery q(DM->LocalConnection());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM KV_PROCEDURE")) && q.next() ? q.value(0).toInt() : 0;
}

bool MakeLocalTables()
{
    if (!DM->LDB_Open(false))
        return false;
    TDMU dmu([] { return DM->LocalConnection(); }, [] { return true; });
    return dmu.UpdateLocalTable();
}

int ScriptsHeld()
{
    return QDir(gsHomeDir + QStringLiteral("sql")).entryList({QStringLiteral("*.sql")}, QDir::Files).size();
}

// The update run alone: every script fetched, checked and written.
void BM_FirstUpdateRun(benchmark::State& state)
{
    if (!gSite)
        gSite = std::make_unique<Site>();
    int scripts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = NewHome();
        state.ResumeTiming();
        RunUpdate();
        state.PauseTiming();
        scripts = ScriptsHeld();
        home.reset();
        state.ResumeTiming();
    }
    state.counters["scripts"] = scripts;
}
BENCHMARK(BM_FirstUpdateRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);

// The local schema and the procedures, with the scripts already fetched.
void BM_FirstLocalTables(benchmark::State& state)
{
    if (!gSite)
        gSite = std::make_unique<Site>();
    int procedures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = NewHome();
        RunUpdate();
        state.ResumeTiming();
        if (!MakeLocalTables())
            state.SkipWithError("the local tables were not made; see the daily log");
        state.PauseTiming();
        procedures = InstalledProcedures();
        CloseDatabase(QLatin1String(kLocalConnectionName));
        home.reset();
        state.ResumeTiming();
    }
    state.counters["procedures"] = procedures;
}
BENCHMARK(BM_FirstLocalTables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);

// Both, as the first online start runs them.
void BM_FirstStart(benchmark::State& state)
{
    if (!gSite)
        gSite = std::make_unique<Site>();
    for (auto _ : state) {
        state.PauseTiming();
        auto home = NewHome();
        state.ResumeTiming();
        RunUpdate();
        if (!MakeLocalTables())
            state.SkipWithError("the local tables were not made; see the daily log");
        state.PauseTiming();
        CloseDatabase(QLatin1String(kLocalConnectionName));
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    gSite.reset();
    benchmark::Shutdown();
    return 0;
}
