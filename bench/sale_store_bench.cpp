// Storing finished sales: 1,000 sales of 5 lines each, every one through
// TDM::StoreSaleMst as one batch text, at the head-office stand-in over
// loopback and into the local SQLite database; and a shop of 50 terminals
// storing at once at the stand-in, each sale as the till stores it (its
// barcode, its batch text, its number read back: three calls, each on a
// connection of its own), after one sale of each to warm the stand-in up.
// The stand-in runs on SQLite ("/sqlite") and on PostgreSQL ("/postgres"),
// in a throwaway database on the server KV_TEST_PG names (scripts/bench
// starts one; without it the PostgreSQL runs are skipped).
// Counters: "sales_per_second" is the rate of stored sales, "p50_ms" and
// "p99_ms" the time one sale of the 50 terminals takes.
#include "HeadOfficeServer.h"
#include "ServerSecret.h"
#include "TerminalAuth.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/LocalDatabase.h"
#include "platform/RpcClient.h"
#include "records/SaleBatchReceiver.h"
#include "shell/Connections.h"
#include "platform/Log.h"
#include "localdb/ProcedureCalls.h"
#include "platform/uKV_Common.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <map>
#include <memory>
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
// the batch texts of the shop's terminals 01..50, for all runs.
class Terminal {
public:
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
        gConfig.CnUserID = QStringLiteral("1001");
        gConfig.StartDate = QDateTime(QDate::currentDate(), QTime(0, 0));
        dm_ = std::make_unique<TDM>();
        DM = dm_.get();
        cm_ = std::make_unique<TCM>(home_.path());
        CM = cm_.get();
        if (!DM->LDB_Open(false) || !TDMU([] { return DM->LocalConnection(); }, [] { return true; }).UpdateLocalTable()
            || !DM->OpenVTables())
            throw std::runtime_error("the local database cannot be made");
        InstallLocalProcedures(DM->LocalConnection());
        FillBill(*DM);
        BuildShop();
    }

    const std::vector<ShopTerminal>& Shop() const { return shop_; }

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

// With the till's head-office channel open, as in the shop (the SQLite stand-in).
void BM_StoreSalesLocally(benchmark::State& state)
{
    if (UseHeadOffice(state, "sqlite"))
        StoreSales(state, false);
}
BENCHMARK(BM_StoreSalesLocally)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One sale as the till stores it at the head office; false when a call failed.
bool StoreAtTheHeadOffice(const RpcClient& client, const QString& posId, const QString& batch, const QString& saleDate)
{
    const TProcParams identity{Param(QStringLiteral("@CMCD"), gConfig.CompanyCode),
                               Param(QStringLiteral("@BUUT"), gConfig.StoreCode), Param(QStringLiteral("@POID"), posId)};
    try {
        const TRowSet next = client.Call(QString::fromLatin1(SaleNumberProcedure),
                                         TProcParams(identity) << Param(QStringLiteral("@DATE"), saleDate));
        const QString barcode = next.IsEmpty() ? QString() : next.FieldByName(QStringLiteral("barcode")).AsString();
        if (barcode.isEmpty())
            return false;
        client.Call(QString::fromLatin1(SaleBatchProcedure),
                    TProcParams(identity) << Param(QStringLiteral("@DATE"), saleDate) << Param(QStringLiteral("@SQL"), batch)
                                          << Param(QStringLiteral("@YBAR"), barcode));
        const TRowSet stored = client.Call(QStringLiteral("GP_SELECT_SALES_DATA_new1"), identity);
        return !stored.IsEmpty() && stored.FieldByName(QStringLiteral("barcode")).AsString() == barcode;
    } catch (const RpcError&) {
        return false;
    }
}

// Each of the shop's terminals stores sales sales at once with the others;
// the time of each sale goes to perTerminal.
void StoreFromTheShop(int sales, std::vector<std::vector<double>>& perTerminal, std::atomic<int>& failed)
{
    const QString saleDate = gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
    std::vector<std::thread> threads;
    for (int t = 0; t < kTerminals; ++t) {
        threads.emplace_back([&, t] {
            const auto& terminal = TheTerminal().Shop()[std::size_t(t)];
            const RpcClient client(gConfig.CnServerIP, gConfig.CnServerPort, terminal.agent, terminal.key);
            for (int n = 0; n < sales; ++n) {
                const auto start = std::chrono::steady_clock::now();
                if (!StoreAtTheHeadOffice(client, terminal.posId, terminal.batch, saleDate))
                    ++failed;
                perTerminal[std::size_t(t)].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

void BM_StoreSalesFrom50Terminals(benchmark::State& state, const std::string& engine)
{
    if (!UseHeadOffice(state, engine))
        return;
    std::vector<double> millis;
    std::atomic<int> failed{0};
    // A stand-in opens its connections and prepares its statements at its
    // first requests, once: a first sale of every terminal is not timed.
    std::vector<std::vector<double>> warmUp(kTerminals);
    StoreFromTheShop(1, warmUp, failed);
    for (auto _ : state) {
        std::vector<std::vector<double>> perTerminal(kTerminals);
        StoreFromTheShop(kSalesPerTerminal, perTerminal, failed);
        for (const auto& times : perTerminal)
            millis.insert(millis.end(), times.begin(), times.end());
    }
    if (failed > 0)
        state.SkipWithError("a sale was not stored");
    std::sort(millis.begin(), millis.end());
    const auto at = [&](double share) { return millis.empty() ? 0.0 : millis[std::size_t(share * double(millis.size() - 1))]; };
    state.counters["sales"] = kTerminals * kSalesPerTerminal;
    state.counters["sales_per_second"] =
        benchmark::Counter(double(kTerminals * kSalesPerTerminal), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}
BENCHMARK_CAPTURE(BM_StoreSalesFrom50Terminals, sqlite, std::string("sqlite"))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_StoreSalesFrom50Terminals, postgres, std::string("postgres"))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    gHeadOffices.clear();
    gTerminal.reset();
    benchmark::Shutdown();
    return 0;
}
