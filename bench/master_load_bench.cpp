// The master-data load at Sales (TDM::LoadSaleLists, every step) with 20,000
// and 100,000 items in 200 menu groups (20 first level, 180 second level):
// from the local database (offline) and from the head-office stand-in over
// loopback (online): the first open, with no download recorded, downloads
// everything and rewrites the local copy; a later open merges the items
// changed since the day of the last download and rebuilds vtb_ITM from the
// local copy (here every item changed on that day: the most a later open
// fetches). Counters: "per_item" is the time per item, "item_bytes" the heap
// vtb_ITM holds per item, "peak_bytes" the process's peak resident memory
// during the benchmark (the stand-in included: it runs in the process).
#include "HeadOfficeServer.h"
#include "PeakMemory.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/LocalDatabase.h"
#include "shell/Connections.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kGroupsA = 20;
constexpr int kGroupsB = 180;
const QString kKey = QStringLiteral("bench-terminal-key-0123456789abcdef");

void Exec(QSqlQuery& q, const QString& sql, const QVariantList& values = {})
{
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

// The menu of the demo store: groups and items with every loaded column that
// matters for the size of a row.
void FillMenu(QSqlDatabase db, int items)
{
    db.transaction();
    QSqlQuery q(db);
    Exec(q, QStringLiteral("DELETE FROM F0200"));
    Exec(q, QStringLiteral("DELETE FROM F0061"));
    Exec(q, QStringLiteral("DELETE FROM F0060"));
    for (int a = 0; a < kGroupsA; ++a)
        Exec(q, QStringLiteral("INSERT INTO F0060 (GKCMCD, GKBUUT, GKITTY, GKGKID, GKDJGU, GKSEQ, GKNAME, GKUSFL, GKLADT) "
                               "VALUES ('9999', '9999', '1', ?, '1', ?, ?, 0, '2024-01-02 03:04:05')"),
             {QStringLiteral("%1").arg(a, 3, 10, QLatin1Char('0')), a, QStringLiteral("대분류 %1").arg(a)});
    for (int b = 0; b < kGroupsB; ++b)
        Exec(q, QStringLiteral("INSERT INTO F0061 (MKCMCD, MKBUUT, MKITTY, MKGKID, MKMKID, MKDJGU, MKSEQ, MKNAME, MKUSFL, MKLADT) "
                               "VALUES ('9999', '9999', '1', ?, ?, '1', ?, ?, 0, '2024-01-02 03:04:05')"),
             {QStringLiteral("%1").arg(b % kGroupsA, 3, 10, QLatin1Char('0')), QStringLiteral("%1").arg(b, 3, 10, QLatin1Char('0')),
              b, QStringLiteral("중분류 %1").arg(b)});
    for (int i = 0; i < items; ++i) {
        const int b = i % kGroupsB;
        Exec(q, QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMBAR, IMNAME, IMSNAM, IMPGKI, IMPMKI, "
                               "IMPRC1, IMPRC2, IMPRC3, IMPSFL, IMUSFL, IMSEQ, IMSTGU, IMTXGU, IMLADT, IMOJDT) "
                               "VALUES ('9999', '9999', ?, '1', ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, ?, '1', '1', "
                               "'2024-01-02 03:04:05', '2024-01-02 03:04:05')"),
             {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("880%1").arg(i, 10, 10, QLatin1Char('0')),
              QStringLiteral("메뉴 상품 이름 %1").arg(i), QStringLiteral("상품 %1").arg(i),
              QStringLiteral("%1").arg(b % kGroupsA, 3, 10, QLatin1Char('0')), QStringLiteral("%1").arg(b, 3, 10, QLatin1Char('0')),
              QStringLiteral("4500.0000"), QStringLiteral("5000.0000"), QStringLiteral("5500.0000"), i});
    }
    q.finish();
    if (!db.commit())
        throw std::runtime_error(db.lastError().text().toStdString());
}

// One terminal with its local database and the stand-in, for all runs.
class Terminal {
public:
    explicit Terminal(int items) : items_(items)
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
        if (!DM->LDB_Open(false) || !TDMU([] { return DM->LocalConnection(); }, [] { return true; }).UpdateLocalTable()
            || !DM->OpenVTables())
            throw std::runtime_error("the local database cannot be made");

        QDir(headOffice_.path()).mkpath(QStringLiteral("site"));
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
        gConfig.CnServerPort = QString::number(server_->Port());
        if (!DM->SDB_Open())
            throw std::runtime_error("the head-office channel cannot be opened");
        gConfig.CnChkSerIn = true;

        TDbSettings s;
        s.databaseName = QStringLiteral("headoffice");
        FillMenu(OpenDatabase(s, QStringLiteral("bench-headoffice"), headOffice_.path() + '/'), items);
        FillMenu(DM->LocalConnection(), items);
    }

    int Items() const { return items_; }

    // The terminal's recorded download: none, or on the day the items changed.
    void RecordDownload(bool onTheItemsDay)
    {
        QSqlQuery q(DM->LocalConnection());
        Exec(q, QStringLiteral("DELETE FROM STARTDATE"));
        if (onTheItemsDay)
            Exec(q, QStringLiteral("INSERT INTO STARTDATE (STARTDATE, CNCMCD, CNBUUT, CNPOID, DOWNDT) "
                                   "VALUES ('2024-01-02 00:00:00', '9999', '9999', '99', '2024-01-02 00:00:00')"));
    }

    ~Terminal()
    {
        server_.reset();
        dm_.reset();
        DM = nullptr;
        CloseDatabase(QStringLiteral("bench-headoffice"));
        CloseDatabase(QLatin1String(kLocalConnectionName));
    }

private:
    int items_;
    QTemporaryDir home_;
    QTemporaryDir headOffice_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<HeadOfficeServer> server_;
};

std::unique_ptr<Terminal> gTerminal;   // of the item count running, ended by main

Terminal& TheTerminal(int items)
{
    if (!gTerminal || gTerminal->Items() != items) {
        gTerminal.reset();
        gTerminal = std::make_unique<Terminal>(items);
    }
    return *gTerminal;
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// The heap vtb_ITM's rows hold: the table emptied, then loaded again.
double ItemBytes()
{
    DM->vtb_ITM.EmptyTable();
    const size_t empty = HeapInUse();
    if (!DM->Loc_LoadItems() || DM->vtb_ITM.IsEmpty())
        return 0;
    return double(HeapInUse() - empty) / DM->vtb_ITM.RecordCount();
}

void Report(benchmark::State& state, int items)
{
    bench::ReportPeakMemory(state);   // before ItemBytes loads the items once more
    state.counters["items"] = items;
    state.counters["per_item"] =
        benchmark::Counter(double(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["item_bytes"] = ItemBytes();
}

enum class TOpen { Offline, OnlineFirst, OnlineLater };

void SaleLists(benchmark::State& state, TOpen open)
{
    const int items = int(state.range(0));
    Terminal& terminal = TheTerminal(items);
    gConfig.CnChkSerIn = open != TOpen::Offline;
    bench::ResetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        terminal.RecordDownload(open == TOpen::OnlineLater);
        state.ResumeTiming();
        if (!DM->LoadSaleLists())
            state.SkipWithError("the master-data load failed; see the daily log");
        if (DM->vtb_ITM.RecordCount() != items)
            state.SkipWithError("the items did not all load");
    }
    gConfig.CnChkSerIn = true;
    Report(state, items);
}

void BM_OfflineMasterLoad(benchmark::State& state)
{
    SaleLists(state, TOpen::Offline);
}
BENCHMARK(BM_OfflineMasterLoad)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OnlineMasterLoad(benchmark::State& state)
{
    SaleLists(state, TOpen::OnlineFirst);
}
BENCHMARK(BM_OnlineMasterLoad)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OnlineMasterLoadLater(benchmark::State& state)
{
    SaleLists(state, TOpen::OnlineLater);
}
BENCHMARK(BM_OnlineMasterLoadLater)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    gTerminal.reset();
    benchmark::Shutdown();
    return 0;
}
