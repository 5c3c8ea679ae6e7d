// Item registration: 200 lines registered one by one into one bill, each
// running the line table's events (pricing and the bill sums). And what the
// staff wait for on a full bill: with 20,000 items in the master and the bill
// already at 200 lines, one new item rung up, one more unit of a line, and
// the discounts re-applied over the whole bill (ApplyPtnDC). Counter
// "peak_bytes": the process's peak resident memory during the benchmark.
#include "PeakMemory.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/uKV_Common.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Lines = 200;
constexpr int MasterItems = 20000;

QString code(int i)
{
    return QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
}

// A terminal with the bill's tables open and an empty bill.
class Terminal {
public:
    Terminal()
    {
        gsHomeDir = home.path() + '/';
        gsLogFile = gsHomeDir + QStringLiteral("bench.log");
        gConfig.PosID = QStringLiteral("99");
        gConfig.VatRatio = 10;
        gConfig.PosMode = u'2';
        dm = std::make_unique<TDM>();
        DM = dm.get();
        cm = std::make_unique<TCM>(home.path());
        CM = cm.get();
        DM->OpenVTables();
        DM->vtb_MST.Append();
        DM->vtb_MST.FieldByName("FL_NO").SetAsInteger(1);
        DM->vtb_MST.FieldByName("TBL_NO").SetAsInteger(1);
        DM->vtb_MST.Post();
    }
    // The master of a big shop: items code(0) ... code(n - 1).
    void FillMaster(int n)
    {
        TVirtualTable& items = DM->vtb_ITM;
        for (int i = 0; i < n; ++i) {
            items.Append();
            items.FieldByName(QStringLiteral("IMITNB")).SetAsString(code(i));
            items.FieldByName(QStringLiteral("IMNAME")).SetAsString(QStringLiteral("메뉴 %1").arg(i));
            items.FieldByName(QStringLiteral("IMPRC1")).SetAsCurrency(Currency(1000 + 10 * i));
            items.Post();
        }
    }

    ~Terminal()
    {
        CM = nullptr;
        DM = nullptr;
    }

    void Clear() { DM->vtb_DTL.EmptyTable(); }

    // An ordinary item; AddForce with an index of the caller's makes a new
    // line without asking the clock.
    int Register(int item, bool force = false, int itemIdx = 0)
    {
        return DM->RegItemSales(code(item), QStringLiteral("메뉴 %1").arg(item), QString(), QString(),
                                QStringLiteral("0001"), Currency(1000 + 10 * item), Currency(0), Currency(0),
                                Currency(0), 0, 0, 1, 0, 0, 0, 0, true, true, false, false, false, false, false,
                                false, true, true, false, force, false, itemIdx, 0, 0, 0);
    }

private:
    QTemporaryDir home;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TCM> cm;
};

// What the sale screen does for a new top line: the index comes from
// TCM::GetItemIdx, which waits 10 ms after each reading (two readings per
// new line: ITEM_IDX and TPSEQ).
void RegisterNewItems(benchmark::State& state)
{
    Terminal t;
    for (auto _ : state) {
        t.Clear();
        for (int i = 0; i < Lines; ++i)
            benchmark::DoNotOptimize(t.Register(i));
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(RegisterNewItems)->Unit(benchmark::kMillisecond)->Iterations(2);

// The engine's own cost of a new line: the merge search, the free index,
// the append and the line events, without the clock's waits.
void RegisterNewLinesWithGivenIndex(benchmark::State& state)
{
    Terminal t;
    for (auto _ : state) {
        state.PauseTiming();
        t.Clear();
        t.Register(0);   // the item is on the bill, so the given indexes are used
        state.ResumeTiming();
        for (int i = 1; i < Lines; ++i)
            benchmark::DoNotOptimize(t.Register(0, true, 1000 + i));
    }
    state.SetItemsProcessed(state.iterations() * (Lines - 1));
}
BENCHMARK(RegisterNewLinesWithGivenIndex)->Unit(benchmark::kMillisecond);

// One more unit of each line of a bill of 200 items: the equal line is
// found (the search walks the bill up to it) and its quantity posted.
void AddToEqualLines(benchmark::State& state)
{
    Terminal t;
    for (int i = 0; i < Lines; ++i)
        t.Register(i);
    for (auto _ : state) {
        for (int i = 0; i < Lines; ++i)
            benchmark::DoNotOptimize(t.Register(i));
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(AddToEqualLines)->Unit(benchmark::kMillisecond);

// A bill of 200 distinct lines, the master at 20,000 items.
void FullBill(Terminal& t)
{
    bench::ResetPeakMemory();
    t.FillMaster(MasterItems);
    for (int i = 0; i < Lines; ++i)
        t.Register(i);
}

// A 201st line, taken off again outside the timing.
void RingUpOnFullBill(benchmark::State& state)
{
    Terminal t;
    FullBill(t);
    int next = Lines;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.Register(next));
        state.PauseTiming();
        if (DM->vtb_DTL.RecordCount() != Lines + 1)
            state.SkipWithError("the item did not make a new line");
        DM->vtb_DTL.Last();
        DM->vtb_DTL.Delete();
        next = next + 1 < MasterItems ? next + 1 : Lines;
        state.ResumeTiming();
    }
    bench::ReportPeakMemory(state);
}
BENCHMARK(RingUpOnFullBill)->Unit(benchmark::kMillisecond);

// One more unit of a line of the full bill, each line in turn.
void AddOneOnFullBill(benchmark::State& state)
{
    Terminal t;
    FullBill(t);
    int line = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.Register(line));
        line = (line + 1) % Lines;
    }
    if (DM->vtb_DTL.RecordCount() != Lines)
        state.SkipWithError("the bill's lines changed");
    bench::ReportPeakMemory(state);
}
BENCHMARK(AddOneOnFullBill)->Unit(benchmark::kMillisecond);

// The discounts taken off and applied again over the full bill.
void ApplyDiscountsOnFullBill(benchmark::State& state)
{
    Terminal t;
    FullBill(t);
    for (auto _ : state) {
        if (!DM->ApplyPtnDC())
            state.SkipWithError("ApplyPtnDC failed; see the log");
    }
    bench::ReportPeakMemory(state);
}
BENCHMARK(ApplyDiscountsOnFullBill)->Unit(benchmark::kMillisecond);

} // namespace
