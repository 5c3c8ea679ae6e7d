// Receipt-line work: every printed line of a 42-column receipt goes through
// these, so a long bill must not make printing wait.
#include "platform/TextHelpers.h"

#include <benchmark/benchmark.h>

namespace {

const QString ItemName = QStringLiteral("아메리카노(ICE) 똠얌꿍 세트 큰사이즈 추가샷");
const QString AsciiLine = QStringLiteral("Americano (ICE) large with an extra shot, x2");

void TrimStrHangul(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TrimStr(ItemName, 24));
}
BENCHMARK(TrimStrHangul);

void TrimStrAscii(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TrimStr(AsciiLine, 24));
}
BENCHMARK(TrimStrAscii);

void StrPadRHangul(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(strPadR(ItemName, 42));
}
BENCHMARK(StrPadRHangul);

void IntCmStrAmount(benchmark::State& state)
{
    const Currency amount = Currency::fromRaw(12345675000);
    for (auto _ : state)
        benchmark::DoNotOptimize(IntCmStr(amount));
}
BENCHMARK(IntCmStrAmount);

// One receipt line: name cut to 24 columns, quantity and amount right-aligned.
void ReceiptLine(benchmark::State& state)
{
    const Currency amount = Currency(45000);
    for (auto _ : state)
        benchmark::DoNotOptimize(strPadR(TrimStr(ItemName, 24), 24) + strPadL(QStringLiteral("3"), 4)
            + strPadL(IntCmStr(amount), 14));
}
BENCHMARK(ReceiptLine);

} // namespace
