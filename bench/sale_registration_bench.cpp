// Item registration: 200 lines registered one by one into one bill, each
// running the line table's events (pricing and the bill sums).
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "shell/uKV_Common.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Lines = 200;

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

} // namespace
