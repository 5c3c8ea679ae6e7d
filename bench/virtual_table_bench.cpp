// The item master in memory: a few thousand rows appended under a sort order,
// then looked up by item code.
#include "platform/VirtualTable.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Items = 5000;
constexpr int Lookups = 1000;

QString code(int i)
{
    // Zero-padded to the six characters IMITNB holds: 42 becomes 000042. Filling and looking up
    // both build codes here, so they match.
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

void defineItems(TVirtualTable& t)
{
    t.AddField("IMITNB", TFieldType::String, 6);
    t.AddField("IMNAME", TFieldType::String, 50);
    t.AddField("IMSEQ", TFieldType::Integer);
    t.AddField("IMPRC1", TFieldType::Currency);
    t.AddField("IMEVFL", TFieldType::Boolean);
    t.SetIndexFieldNames("IMSEQ;IMITNB");
    t.Open();
}

void appendItems(TVirtualTable& t)
{
    for (int i = 0; i < Items; ++i) {
        // 7919 and 5000 share no factor, so n takes each value from 0 to 4999 once (0, 2919, 838,
        // ...) and no item code repeats.
        const int n = (i * 7919) % Items; // out of order, so every post searches its place
        t.Append();
        t.FieldByName("IMITNB").SetAsString(code(n));
        t.FieldByName("IMNAME").SetAsString(QStringLiteral("메뉴 %1").arg(n));
        // Only 97 different values, so about 51 rows share each IMSEQ and the sort has to fall
        // back on IMITNB.
        t.FieldByName("IMSEQ").SetAsInteger(n % 97);
        t.FieldByName("IMPRC1").SetAsCurrency(Currency(1000 + n));
        t.FieldByName("IMEVFL").SetAsBoolean(n % 2 == 0);
        t.Post();
    }
}

void AppendSorted(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh table per iteration; its definition and destruction are therefore part of the
        // measured time.
        TVirtualTable t("vtb_ITM");
        defineItems(t);
        appendItems(t);
        benchmark::DoNotOptimize(t.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(AppendSorted)->Unit(benchmark::kMillisecond);

void LocateByCode(benchmark::State& state)
{
    TVirtualTable t("vtb_ITM");
    defineItems(t);
    appendItems(t);
    for (auto _ : state) {
        int found = 0;
        // 4999 is -1 modulo 5000, so the codes asked for run 0, 4999, 4998 down to 4001: all
        // exist, and found must reach Lookups.
        for (int i = 0; i < Lookups; ++i)
            found += t.Locate("IMITNB", code((i * 4999) % Items)) ? 1 : 0;
        if (found != Lookups)
            state.SkipWithError("an item code was not found");
    }
    state.SetItemsProcessed(state.iterations() * Lookups);
}
BENCHMARK(LocateByCode)->Unit(benchmark::kMillisecond);

} // namespace
