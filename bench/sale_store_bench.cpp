// Storing finished sales: 1,000 sales of 5 lines each, every one through
// TDM::StoreSaleMst as one batch text, at the head-office stand-in over
// loopback and into the local SQLite database (the stand-in in this process);
// and a shop of 50 terminals storing at once, as the shop has them: the
// stand-in is kv_headoffice in a process of its own (8 workers) and each
// terminal a process of this program (--store-terminal), a till with its own
// local database storing its bill through TDM::StoreSaleMst (three calls,
// each on a connection of its own), after one untimed sale. The shop stores
// as fast as it can ("_full") and at 500 sales a second together ("_paced").
// The stand-in runs on SQLite and on PostgreSQL, in a throwaway database on
// the server KV_TEST_PG names (scripts/bench starts one; without it the
// PostgreSQL runs are skipped).
// Counters: "sales_per_second" is the rate of stored sales, "p50_ms" and
// "p99_ms" the time one sale of the 50 terminals takes, "peak_bytes" the
// largest peak memory of one terminal, "flush_ms" the median time the local
// database's disk takes for one flush (a stored sale waits for one).
#include "HeadOfficeServer.h"
#include "PeakMemory.h"
#include "ServerSecret.h"
#include "TerminalAuth.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/LocalDatabase.h"
#include "records/SaleBatchReceiver.h"
#include "shell/Connections.h"
#include "platform/Log.h"
#include "localdb/ProcedureCalls.h"
#include "platform/uKV_Common.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kSales = 1000;
constexpr int kLines = 5;
constexpr int kTerminals = 50;
constexpr int kSalesPerTerminal = 20;
constexpr int kShopRate = 500;   // sales a second the shop's terminals store together at their busiest
const QString kKey = QStringLiteral("bench-terminal-key-0123456789abcdef");

// The local twins of the head-office procedures, as the site's script files
// install them.
void InstallLocalProcedures(QSqlDatabase db)
{
    CreateProcedureTable(db);
    const QDir folder(QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/site/query"));
    QSqlQuery q(db);
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(info.filePath().toStdString());
        q.prepare(QStringLiteral("INSERT INTO KV_PROCEDURE (PROC_NAME, PROC_TEXT) VALUES (?, ?)"));
        q.addBindValue(ProcedureRunner::NormaliseName(info.completeBaseName()));
        q.addBindValue(QString::fromUtf8(file.readAll()));
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
}

using TValues = std::initializer_list<std::pair<const char*, QVariant>>;

void Add(TVirtualTable& t, TValues values)
{
    t.Append();
    for (const auto& [name, value] : values)
        t.FieldByName(name).SetValue(value);
    t.Post();
}

// A finished bill of five lines, one with a memo, paid by card and cash; the
// values set are the values stored (no table events).
void FillBill(TDM& dm)
{
    for (TVirtualTable* t : {&dm.vtb_MST, &dm.vtb_DTL, &dm.vtb_SST, &dm.vtb_MMO, &dm.vtb_ORD, &dm.vtb_DCM,
                             &dm.vtb_DCD, &dm.VTB_F4400}) {
        t->BeforePost = {};
        t->AfterPost = {};
        t->AfterDelete = {};
        t->OnNewRecord = {};
        t->EmptyTable();
    }
    const QDateTime start(QDate::currentDate(), QTime(12, 0, 0));
    Add(dm.vtb_MST, {{"FL_NO", 1}, {"TBL_NO", 5}, {"CUST_CNT", 2}, {"TTAMT", "22727.2727"}, {"VTAMT", "2272.7273"},
                     {"BILL_AMT", "25000"}, {"NVAMT", "0"}, {"DCAMT", "0"}, {"RECVAMT", "25000"}, {"CHAMT", "0"},
                     {"RTAMT", "0"}, {"SALE_SDT", start}, {"SALE_EDT", start.addSecs(1800)}, {"OG_NUMB", 0}});
    for (int i = 0; i < kLines; ++i)
        Add(dm.vtb_DTL, {{"ITEM_IDX", 120304001 + i}, {"ITEM_SEQ", i + 1},
                         {"ITEM_CODE", QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'))}, {"ITEM_QTY", 1.0},
                         {"ITEM_PRICE", "5000"}, {"ITEM_PRICE1", "5000"}, {"SLAMT", "4545.4545"},
                         {"VTAMT", "454.5455"}, {"TTAMT", "5000"}, {"DC_AMT", "0"}, {"VAT_ON", true},
                         {"COOKTYPE", "001"}});
    Add(dm.vtb_MMO, {{"SEQ", 1}, {"CODE", "001"}, {"MMO", "덜 맵게"}, {"ITEM_IDX", 120304001}});
    Add(dm.vtb_SST, {{"SEQ", 1}, {"TYPE", "003"}, {"COMPUT_ON", true}, {"SSTYPE", "1"}, {"AMOUNT", 20000},
                     {"CARD_NO", "9410-1234-5678-9012"}, {"APPROVAL_NO", "12345678"}, {"QTY", 1}});
    Add(dm.vtb_SST, {{"SEQ", 2}, {"TYPE", "001"}, {"COMPUT_ON", true}, {"SSTYPE", "1"}, {"AMOUNT", 5000}});
}

// A terminal of the shop: its user agent, key and batch text.
struct ShopTerminal {
    QString posId;
    QString agent;
    QString key;
    QString batch;
};

// One terminal with its local database and the site's local procedures, and
// the batch texts of the shop's terminals 01..50, for all runs. A terminal of
// the shop (its number and key given) starts from a copy of a made local
// database (copyOf) and builds no batch texts.
class Terminal {
public:
    explicit Terminal(const QString& posId = QStringLiteral("99"), const QString& key = kKey,
                      const QString& copyOf = QString())
    {
        QDir(home_.path()).mkpath(QStringLiteral("log"));
        gsHomeDir = home_.path() + '/';
        gsLogFile = gsHomeDir + QStringLiteral("log/bench.log");
        gConfig = TMyConfig{};
        gConfig.CompanyCode = gConfig.StoreCode = QStringLiteral("9999");
        gConfig.PosID = posId;
        gConfig.CnLocalIP = QStringLiteral("127.0.0.1");
        gConfig.CnLocalDBName = QStringLiteral("KVLB");
        gConfig.CnServerIP = QStringLiteral("127.0.0.1");
        gConfig.CnTerminalKey = key;
        gConfig.CnUserID = QStringLiteral("1001");
        gConfig.StartDate = QDateTime(QDate::currentDate(), QTime(0, 0));
        if (!copyOf.isEmpty() && !QFile::copy(copyOf, LocalFile()))
            throw std::runtime_error("the local database cannot be copied");
        dm_ = std::make_unique<TDM>();
        DM = dm_.get();
        cm_ = std::make_unique<TCM>(home_.path());
        CM = cm_.get();
        if (!DM->LDB_Open(false)
            || (copyOf.isEmpty()
                && !TDMU([] { return DM->LocalConnection(); }, [] { return true; }).UpdateLocalTable())
            || !DM->OpenVTables())
            throw std::runtime_error("the local database cannot be made");
        if (copyOf.isEmpty())
            InstallLocalProcedures(DM->LocalConnection());
        FillBill(*DM);
        if (copyOf.isEmpty())
            BuildShop();
    }

    const std::vector<ShopTerminal>& Shop() const { return shop_; }

    QString LocalFile() const { return home_.filePath(QStringLiteral("KVLB.db")); }

    // The local database whole in its file (the write-ahead log folded in),
    // for copies; nothing writes to it while they are made.
    QString CopyableLocalFile()
    {
        QSqlQuery q(DM->LocalConnection());
        if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
            throw std::runtime_error("the local database cannot be checkpointed");
        return LocalFile();
    }

    // Points the till's channel at the stand-in listening on port.
    void UseHeadOffice(int port)
    {
        gConfig.CnServerPort = QString::number(port);
        if (!DM->SDB_Open())
            throw std::runtime_error("the head-office channel cannot be opened");
    }

    ~Terminal()
    {
        CM = nullptr;
        cm_.reset();
        dm_.reset();
        DM = nullptr;
        CloseDatabase(QLatin1String(kLocalConnectionName));
    }

private:
    // The bill's batch text as each of terminals 01..50 builds it.
    void BuildShop()
    {
        const QString ownPos = gConfig.PosID;
        const QString saleDate = gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
        for (int t = 1; t <= kTerminals; ++t) {
            ShopTerminal terminal;
            terminal.posId = QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'));
            terminal.agent = QStringLiteral("KV_%1_%2_%3").arg(gConfig.CompanyCode, gConfig.StoreCode, terminal.posId);
            terminal.key = kKey + terminal.posId;
            gConfig.PosID = terminal.posId;
            DM->psSQL.clear();
            if (!DM->StoreSaleMstND(QStringLiteral("001"), QStringLiteral("1001"), saleDate, false))
                throw std::runtime_error("the batch text cannot be built");
            terminal.batch = DM->psSQL;
            shop_.push_back(terminal);
        }
        gConfig.PosID = ownPos;
    }

    std::vector<ShopTerminal> shop_;
    QTemporaryDir home_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<TCM> cm_;
};

// The stand-in on a fresh database of one engine ("sqlite" or "postgres"),
// knowing the till's key and those of the shop's terminals.
class HeadOffice {
public:
    HeadOffice(const std::string& engine, const std::vector<ShopTerminal>& shop) : database_(engine)
    {
        if (!database_.Available())
            return;
        QDir(files_.path()).mkpath(QStringLiteral("site"));
        QFile key(files_.filePath(QStringLiteral("terminal.key")));
        key.open(QIODevice::WriteOnly);
        key.write(kKey.toUtf8());
        key.close();
        HeadOfficeOptions o;
        o.database = database_.Settings();
        o.sqliteFolder = database_.SqliteFolder();
        o.proceduresFolder = QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/procedures");
        o.schemaFolder = QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/schema");
        o.siteFolder = files_.filePath(QStringLiteral("site"));
        o.secretFile = files_.filePath(QStringLiteral("server.secret"));
        o.demoTerminalKeyFile = key.fileName();
        server_ = std::make_unique<HeadOfficeServer>(o);
        server_->Start();
        const TerminalKeys keys(LoadOrCreateSecret(o.secretFile));
        QSqlDatabase db = database_.Open();
        for (const ShopTerminal& terminal : shop)
            keys.Register(db, {gConfig.CompanyCode, gConfig.StoreCode, terminal.posId}, terminal.key.toUtf8());
        database_.Close(db);
    }

    // False when the engine has no server (PostgreSQL without KV_TEST_PG).
    bool Available() const { return server_ != nullptr; }
    int Port() const { return server_->Port(); }

private:
    TestDatabase database_;
    QTemporaryDir files_;
    std::unique_ptr<HeadOfficeServer> server_;   // last: its connections go before the database does
};

// Made by the first benchmark that needs them, ended by main.
std::unique_ptr<Terminal> gTerminal;
std::map<std::string, std::unique_ptr<HeadOffice>> gHeadOffices;

Terminal& TheTerminal()
{
    if (!gTerminal)
        gTerminal = std::make_unique<Terminal>();
    return *gTerminal;
}

// The stand-in on engine with the till's channel pointed at it; null, with
// the benchmark skipped, when the engine has no server.
HeadOffice* UseHeadOffice(benchmark::State& state, const std::string& engine)
{
    Terminal& terminal = TheTerminal();
    std::unique_ptr<HeadOffice>& headOffice = gHeadOffices[engine];
    if (!headOffice)
        headOffice = std::make_unique<HeadOffice>(engine, terminal.Shop());
    if (!headOffice->Available()) {
        state.SkipWithError("KV_TEST_PG is not set: the PostgreSQL stand-in is not measured "
                            "(scripts/bench starts a server)");
        return nullptr;
    }
    terminal.UseHeadOffice(headOffice->Port());
    return headOffice.get();
}

void StoreSales(benchmark::State& state, bool online)
{
    gConfig.localyn = online ? QStringLiteral("0") : QStringLiteral("1");
    gConfig.CnChkSerIn = online;
    for (auto _ : state) {
        for (int n = 0; n < kSales; ++n)
            if (!DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) {
                state.SkipWithError("a sale was not stored; see the daily log");
                return;
            }
    }
    state.counters["sales"] = kSales;
    state.counters["sales_per_second"] = benchmark::Counter(double(kSales), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_StoreSalesAtTheHeadOffice(benchmark::State& state, const std::string& engine)
{
    if (UseHeadOffice(state, engine))
        StoreSales(state, true);
}
BENCHMARK_CAPTURE(BM_StoreSalesAtTheHeadOffice, sqlite, std::string("sqlite"))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_StoreSalesAtTheHeadOffice, postgres, std::string("postgres"))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The median time the disk takes to flush a small append in folder, as a
// stored sale's commit does: the disk's part of a sale. 0 where it cannot be
// measured.
double FlushMillis(const QString& folder)
{
    const QByteArray path = QDir(folder).filePath(QStringLiteral("flush-probe")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (fd < 0)
        return 0;
    const std::string page(4096, 'x');
    std::vector<double> millis;
    for (int i = 0; i < 50; ++i) {
        if (::write(fd, page.data(), page.size()) != ssize_t(page.size()))
            break;
        const auto start = std::chrono::steady_clock::now();
        if (::fdatasync(fd) != 0)
            break;
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ::close(fd);
    ::unlink(path.constData());
    if (millis.empty())
        return 0;
    std::sort(millis.begin(), millis.end());
    return millis[millis.size() / 2];
}

// With the till's head-office channel open, as in the shop (the SQLite stand-in).
// "flush_ms": the disk's flush of the local database's folder, measured after.
void BM_StoreSalesLocally(benchmark::State& state)
{
    if (!UseHeadOffice(state, "sqlite"))
        return;
    StoreSales(state, false);
    state.counters["flush_ms"] = FlushMillis(gsHomeDir);
}
BENCHMARK(BM_StoreSalesLocally)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ---- The shop's 50 terminals, each its own process, at a stand-in of its own.

// The monotonic clock, which every process of the machine shares.
qint64 NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A terminal process: a till of its own (a copy of the made local database,
// its number and key), storing its bill through TDM::StoreSaleMst at the
// stand-in on port. It stores one sale untimed, says "@ready", and then for
// each line "go START SALES PERIOD PHASE" (nanoseconds of the shared clock)
// stores SALES sales, the n-th not before START + PHASE + n * PERIOD (PERIOD
// 0: one after the other), and answers "@round FAILED FIRST LASTBEGUN LAST
// PEAK MS...": when its first sale began, its last began and its last ended.
// Ends at "end" or when its input closes.
int RunStoreTerminal(const QStringList& args)
{
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: --store-terminal PORT POSID KEY LOCALDB\n");
        return 2;
    }
    try {
        Terminal terminal(args[1], args[2], args[3]);
        gConfig.CnServerPort = args[0];
        gConfig.localyn = QStringLiteral("0");
        gConfig.CnChkSerIn = true;
        if (!DM->SDB_Open())
            throw std::runtime_error("the head-office channel cannot be opened");
        if (!DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false))
            throw std::runtime_error("the first sale was not stored; see the daily log in " + gsHomeDir.toStdString());
        std::printf("@ready\n");
        std::fflush(stdout);
        for (std::string line; std::getline(std::cin, line) && line != "end";) {
            std::istringstream in(line);
            std::string word;
            qint64 start = 0, period = 0, phase = 0;
            int sales = 0;
            if (!(in >> word >> start >> sales >> period >> phase) || word != "go")
                throw std::runtime_error("unknown command: " + line);
            std::vector<double> millis;
            int failed = 0;
            qint64 first = 0, lastBegun = 0, last = 0;
            for (int n = 0; n < sales; ++n) {
                const qint64 due = start + phase + qint64(n) * period;
                if (const qint64 wait = due - NowNs(); wait > 0)
                    std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
                const qint64 began = NowNs();
                DM->vtb_MST.Edit();
                DM->vtb_MST.FieldByName("SALE_NO").SetAsString(QString());
                DM->vtb_MST.Post();
                if (!DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)
                    || DM->vtb_MST.FieldByName("SALE_NO").AsString().isEmpty())
                    ++failed;
                last = NowNs();
                if (n == 0)
                    first = began;
                lastBegun = began;
                millis.push_back(double(last - began) / 1e6);
            }
            std::printf("@round %d %lld %lld %lld %.0f", failed, static_cast<long long>(first),
                        static_cast<long long>(lastBegun), static_cast<long long>(last), bench::PeakMemoryBytes());
            for (double ms : millis)
                std::printf(" %.3f", ms);
            std::printf("\n");
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "terminal %s: %s\n", qPrintable(args.value(1)), e.what());
        return 1;
    }
}

// The stand-in as the shop runs it: kv_headoffice in a process of its own,
// with its 8 workers, on a fresh database of one engine, knowing the keys of
// the shop's terminals.
class HeadOfficeProgram {
public:
    static constexpr int kWorkers = 8;

    HeadOfficeProgram(const std::string& engine, const std::vector<ShopTerminal>& shop)
    {
        if (engine == "postgres") {
            postgres_ = std::make_unique<TestDatabase>("postgres");
            if (!postgres_->Available())
                return;
        }
        const QString secretFile = files_.filePath(QStringLiteral("server.secret"));
        const QString portFile = files_.filePath(QStringLiteral("port"));
        QFile key(files_.filePath(QStringLiteral("terminal.key")));
        if (!key.open(QIODevice::WriteOnly) || key.write(kKey.toUtf8()) != kKey.size())
            throw std::runtime_error("the stand-in's key file cannot be written");
        key.close();
        QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--procedures"), QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/procedures"),
                              QStringLiteral("--schema"), QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/schema"),
                              QStringLiteral("--site"), QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/site"),
                              QStringLiteral("--demo-terminal-key-file"), key.fileName(),
                              QStringLiteral("--secret-file"), secretFile,
                              QStringLiteral("--port-file"), portFile,
                              QStringLiteral("--threads"), QString::number(kWorkers)};
        if (postgres_) {
            const TDbSettings& pg = postgres_->Settings();
            settings_ = pg;
            arguments << QStringLiteral("--pg")
                      << QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                             .arg(pg.host).arg(pg.port).arg(pg.databaseName, pg.user);
        } else {
            settings_.host = files_.filePath(QStringLiteral("headoffice.db"));
            arguments << QStringLiteral("--db") << settings_.host;
        }
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(files_.filePath(QStringLiteral("headoffice.log")));
        process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../kv_headoffice"), arguments);
        if (!process_.waitForStarted())
            throw std::runtime_error("kv_headoffice does not start: " + process_.errorString().toStdString());
        for (QDeadlineTimer deadline(60000); port_ == 0; QThread::msleep(20)) {
            QFile file(portFile);
            if (file.open(QIODevice::ReadOnly))
                port_ = QString::fromLatin1(file.readAll()).trimmed().toInt();
            if (port_ == 0 && (deadline.hasExpired() || process_.state() != QProcess::Running))
                throw std::runtime_error("the stand-in does not listen; see " + files_.path().toStdString());
        }
        const TerminalKeys keys(LoadOrCreateSecret(secretFile));
        {
            QSqlDatabase db = OpenDatabase(settings_, QStringLiteral("bench-keys"), QString());
            for (const ShopTerminal& terminal : shop)
                keys.Register(db, {gConfig.CompanyCode, gConfig.StoreCode, terminal.posId}, terminal.key.toUtf8());
        }
        CloseDatabase(QStringLiteral("bench-keys"));
    }

    ~HeadOfficeProgram()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(20000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    bool Available() const { return port_ > 0; }
    int Port() const { return port_; }

private:
    QTemporaryDir files_;
    std::unique_ptr<TestDatabase> postgres_;
    TDbSettings settings_;
    QProcess process_;
    int port_ = 0;
};

// The shop's terminals as processes of this program (--store-terminal), each
// ready after its first, untimed sale.
class TerminalPrograms {
public:
    TerminalPrograms(const std::vector<ShopTerminal>& shop, int port, const QString& localCopy)
    {
        for (const ShopTerminal& terminal : shop) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--store-terminal"), QString::number(port), terminal.posId, terminal.key,
                            localCopy});
            processes_.push_back(std::move(process));
        }
        for (auto& process : processes_)
            ReadLine(*process, "@ready");
    }

    ~TerminalPrograms()
    {
        for (auto& process : processes_)
            process->write("end\n");
        for (auto& process : processes_) {
            process->closeWriteChannel();
            if (!process->waitForFinished(20000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    struct Round {
        std::vector<double> millis;
        int failed = 0;
        qint64 first = 0;       // the first sale began
        qint64 lastBegun = 0;   // the last sale began
        qint64 last = 0;        // the last sale ended
        double peakBytes = 0;
    };

    // Every terminal stores sales sales; paced at rate sales a second for the
    // whole shop, each terminal at its own phase of the period, else each as
    // fast as it can.
    Round Store(int sales, double rate)
    {
        const qint64 terminals = qint64(processes_.size());
        const qint64 period = rate > 0 ? qint64(double(terminals) * 1e9 / rate) : 0;
        const qint64 start = NowNs() + 100'000'000;   // all have read their command by then
        for (qint64 t = 0; t < terminals; ++t) {
            const QByteArray command = QStringLiteral("go %1 %2 %3 %4\n")
                                           .arg(start).arg(sales).arg(period).arg(period * t / terminals)
                                           .toLatin1();
            processes_[std::size_t(t)]->write(command);
            processes_[std::size_t(t)]->waitForBytesWritten(5000);
        }
        Round round;
        round.first = std::numeric_limits<qint64>::max();
        for (auto& process : processes_) {
            std::istringstream in(ReadLine(*process, "@round").toStdString());
            std::string word;
            int failed = 0;
            long long first = 0, lastBegun = 0, last = 0;
            double peak = 0;
            in >> word >> failed >> first >> lastBegun >> last >> peak;
            round.failed += failed;
            round.first = std::min<qint64>(round.first, first);
            round.lastBegun = std::max<qint64>(round.lastBegun, lastBegun);
            round.last = std::max<qint64>(round.last, last);
            round.peakBytes = std::max(round.peakBytes, peak);
            for (double ms; in >> ms;)
                round.millis.push_back(ms);
        }
        return round;
    }

private:
    // The terminal's next line that starts with tag; throws when it ends first.
    static QString ReadLine(QProcess& process, const char* tag)
    {
        for (;;) {
            while (!process.canReadLine()) {
                if (process.state() == QProcess::NotRunning)
                    throw std::runtime_error(std::string("a terminal ended before ") + tag);
                process.waitForReadyRead(1000);
            }
            const QString line = QString::fromLatin1(process.readLine()).trimmed();
            if (line.startsWith(QLatin1String(tag)))
                return line;
        }
    }

    std::vector<std::unique_ptr<QProcess>> processes_;
};

// The shop storing at once: rate 0 as fast as every terminal can, else at
// that rate for the whole shop. Counters: the rate of stored sales (as fast as
// they can: sales over the time from the first sale's start to the last one's
// end; paced: the rate the sales began at, which falls below the pace when the
// stand-in cannot keep up), the time of one sale (p50, p99) and the largest
// peak memory of a terminal.
void StoreFromTheShop(benchmark::State& state, const std::string& engine, double rate)
{
    Terminal& terminal = TheTerminal();
    HeadOfficeProgram headOffice(engine, terminal.Shop());
    if (!headOffice.Available()) {
        state.SkipWithError("KV_TEST_PG is not set: the PostgreSQL stand-in is not measured "
                            "(scripts/bench starts a server)");
        return;
    }
    TerminalPrograms shop(terminal.Shop(), headOffice.Port(), terminal.CopyableLocalFile());
    std::vector<double> millis;
    int failed = 0;
    double seconds = 0;
    double peakBytes = 0;
    for (auto _ : state) {
        const TerminalPrograms::Round round = shop.Store(kSalesPerTerminal, rate);
        const std::size_t stored = round.millis.size();
        // Paced, the time from the first start to the last, for one sale fewer.
        const double taken = rate > 0 ? double(round.lastBegun - round.first) / 1e9 * double(stored)
                                            / double(std::max<std::size_t>(stored - 1, 1))
                                      : double(round.last - round.first) / 1e9;
        state.SetIterationTime(taken);
        seconds += taken;
        failed += round.failed;
        peakBytes = std::max(peakBytes, round.peakBytes);
        millis.insert(millis.end(), round.millis.begin(), round.millis.end());
    }
    if (failed > 0) {
        state.SkipWithError("a sale was not stored; see the terminals' daily logs");
        return;
    }
    std::sort(millis.begin(), millis.end());
    const auto at = [&](double share) { return millis.empty() ? 0.0 : millis[std::size_t(share * double(millis.size() - 1))]; };
    state.counters["sales"] = double(millis.size());
    state.counters["sales_per_second"] = seconds > 0 ? double(millis.size()) / seconds : 0.0;
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["peak_bytes"] = benchmark::Counter(peakBytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// A stand-in or terminal that does not start, or a terminal that ends early,
// ends the run with the reason.
void BM_StoreSalesFrom50Terminals(benchmark::State& state, const std::string& engine, double rate)
{
    try {
        StoreFromTheShop(state, engine, rate);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK_CAPTURE(BM_StoreSalesFrom50Terminals, sqlite_full, std::string("sqlite"), 0.0)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_StoreSalesFrom50Terminals, sqlite_paced, std::string("sqlite"), double(kShopRate))
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_StoreSalesFrom50Terminals, postgres_full, std::string("postgres"), 0.0)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_StoreSalesFrom50Terminals, postgres_paced, std::string("postgres"), double(kShopRate))
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--store-terminal") == 0)
        return RunStoreTerminal(app.arguments().mid(2));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    gHeadOffices.clear();
    gTerminal.reset();
    benchmark::Shutdown();
    return 0;
}
