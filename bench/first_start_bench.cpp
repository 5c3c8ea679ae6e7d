// The first online start of a new installation, in the parts that a later
// start skips: the update run into an empty home folder (the signed manifest,
// the updater archive and every procedure script of the demo site, fetched
// from the head-office stand-in over loopback and checked), then the local
// schema made in an empty database and the fetched procedures installed.
// The whole till (its own process, off screen, against the stand-in as a
// process of its own) is timed from its launch to its login window: the first
// start in an empty home folder and the everyday start after it. Counter
// "peak_bytes": the peak resident memory (VmHWM) of the till process, or of
// this process for the update run alone.
#include "HeadOfficeServer.h"
#include "PeakMemory.h"
#include "journeys/HeadOfficeProcess.h"
#include "journeys/TillProcess.h"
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
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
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

// The update run and the installation of an installation that holds every
// script already: the part of each later online start.
void BM_LaterUpdateRun(benchmark::State& state)
{
    if (!gSite)
        gSite = std::make_unique<Site>();
    auto home = NewHome();
    RunUpdate();
    if (!MakeLocalTables())
        state.SkipWithError("the local tables were not made; see the daily log");
    CloseDatabase(QLatin1String(kLocalConnectionName));
    bench::ResetPeakMemory();
    for (auto _ : state) {
        RunUpdate();
        if (!MakeLocalTables())
            state.SkipWithError("the local tables were not made; see the daily log");
        state.PauseTiming();
        CloseDatabase(QLatin1String(kLocalConnectionName));
        state.ResumeTiming();
    }
    bench::ReportPeakMemory(state);
    state.counters["scripts"] = ScriptsHeld();
}
BENCHMARK(BM_LaterUpdateRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);

// --- the whole till ---------------------------------------------------------------

constexpr int kTillWaitMs = 60000;

std::unique_ptr<HeadOfficeProcess> gOffice;   // ended by main

HeadOfficeProcess& Office()
{
    if (!gOffice) {
        gOffice = std::make_unique<HeadOfficeProcess>();
        if (!gOffice->Start())
            throw std::runtime_error(gOffice->Error().toStdString());
    }
    return *gOffice;
}

std::unique_ptr<TillProcess> NewTill()
{
    auto till = std::make_unique<TillProcess>();
    HeadOfficeProcess& office = Office();
    till->Install(office.Port(), office.TerminalKey(), office.UpdatePublicKey());
    return till;
}

// Launches the till and waits for its login window (or, without a login, its
// main menu); the time between is the iteration's. False when it did not come.
bool TimedStart(benchmark::State& state, TillProcess& till)
{
    QElapsedTimer timer;
    timer.start();
    if (!till.Start())
        return false;
    const QDeadlineTimer deadline(kTillWaitMs);
    while (!deadline.hasExpired() && till.Running()) {
        const QStringList open = till.Windows();
        if (open.contains(QStringLiteral("TF501_MainLogin")) || open.contains(QStringLiteral("F201_Main"))) {
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            return true;
        }
        QThread::msleep(2);
    }
    state.SkipWithError(("the till did not come up; its log:\n" + till.Log().toStdString()).c_str());
    return false;
}

// A new installation each time: an empty home folder with its installation
// file only.
void BM_TillFirstStart(benchmark::State& state)
try {
    double peak = 0;
    int scripts = 0;
    for (auto _ : state) {
        auto till = NewTill();
        if (!TimedStart(state, *till))
            break;
        peak = std::max(peak, bench::PeakMemoryBytes(till->Pid()));
        till->Kill();
        scripts = QDir(till->Home() + QStringLiteral("/sql")).entryList({QStringLiteral("*.sql")}, QDir::Files).size();
    }
    state.counters["peak_bytes"] = peak;
    state.counters["scripts"] = scripts;
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(BM_TillFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same installation started again and again after its first start.
void BM_TillEverydayStart(benchmark::State& state)
try {
    auto till = NewTill();
    if (!TimedStart(state, *till))
        return;
    till->Kill();
    double peak = 0;
    for (auto _ : state) {
        if (!TimedStart(state, *till))
            break;
        peak = std::max(peak, bench::PeakMemoryBytes(till->Pid()));
        till->Kill();
    }
    state.counters["peak_bytes"] = peak;
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}
BENCHMARK(BM_TillEverydayStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    gSite.reset();
    gOffice.reset();
    benchmark::Shutdown();
    return 0;
}
