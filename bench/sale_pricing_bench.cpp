// A bill of 200 lines and 10 payment rows: every line priced as it is posted
// under the batch flag, then the whole bill summed once; the full re-sum on
// its own; and one line changed on the full bill (priced and re-summed), as the
// sale screen does for every key press. The item master holds 2,000 items.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 200;
constexpr int Payments = 10;
constexpr int Items = 2000;

QString itemCode(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// The data module with its tables open, a restaurant terminal's settings and
// an item master.
class TBill {
public:
    TBill()
    {
        gConfig.VatRatio = 10;
        gConfig.PosMode = u'4';
        gConfig.PtMode = u'0';
        gConfig.AutoCutPoint = 10;
        DM = &dm;
        dm.OpenVTables();
        for (int i = 0; i < Items; ++i) {
            dm.vtb_ITM.Append();
            dm.vtb_ITM.FieldByName(QStringLiteral("IMITNB")).SetAsString(itemCode(i));
            dm.vtb_ITM.FieldByName(QStringLiteral("IMNAME")).SetAsString(QStringLiteral("메뉴 %1").arg(i));
            dm.vtb_ITM.FieldByName(QStringLiteral("IMPRC1")).SetAsCurrency(Currency(1000 + i));
            dm.vtb_ITM.FieldByName(QStringLiteral("imtprc")).SetAsCurrency(Currency(900 + i));
            dm.vtb_ITM.Post();
        }
        dm.vtb_MST.Append();
        dm.vtb_MST.Post();
    }
    ~TBill() { DM = nullptr; }

    // A mix of lines: VAT in and out of the price, discounts, free and
    // take-out lines, points.
    void Fill()
    {
        dm.vtb_DTL.EmptyTable();
        dm.vtb_SST.EmptyTable();
        dm.pbComputMode = true;
        for (int i = 0; i < Lines; ++i) {
            TVirtualTable& t = dm.vtb_DTL;
            t.Append();
            t.FieldByName(QStringLiteral("ITEM_IDX")).SetAsInteger(100000 + i);
            t.FieldByName(QStringLiteral("ITEM_CODE")).SetAsString(itemCode((i * 37) % Items));
            t.FieldByName(QStringLiteral("ITEM_NAME")).SetAsString(QStringLiteral("메뉴"));
            t.FieldByName(QStringLiteral("ITEM_PRICE")).SetAsCurrency(Currency(1000 + 37 * i));
            t.FieldByName(QStringLiteral("ITEM_QTY")).SetAsFloat(1 + i % 3);
            t.FieldByName(QStringLiteral("VAT_ON")).SetAsBoolean(i % 10 != 0);
            t.FieldByName(QStringLiteral("INCVAT_ON")).SetAsBoolean(i % 4 != 0);
            t.FieldByName(QStringLiteral("DC_ON")).SetAsBoolean(i % 5 == 0);
            t.FieldByName(QStringLiteral("DC_RATIO")).SetAsFloat(5);
            t.FieldByName(QStringLiteral("SV_ON")).SetAsBoolean(i % 17 == 0);
            t.FieldByName(QStringLiteral("takeoutflag")).SetAsBoolean(i % 13 == 0);
            t.FieldByName(QStringLiteral("PT_ON")).SetAsBoolean(true);
            t.FieldByName(QStringLiteral("PT_RATIO")).SetAsFloat(3);
            t.Post();
        }
        dm.pbComputMode = false;
        for (int i = 0; i < Payments; ++i) {
            TVirtualTable& t = dm.vtb_SST;
            t.Append();
            t.FieldByName(QStringLiteral("SEQ")).SetAsInteger(i + 1);
            t.FieldByName(QStringLiteral("TYPE")).SetAsString(i % 2 == 0 ? QStringLiteral("001") : QStringLiteral("003"));
            t.FieldByName(QStringLiteral("AMOUNT")).SetAsInteger(10000 + i);
            t.FieldByName(QStringLiteral("COMPUT_ON")).SetAsBoolean(true);
            t.Post();
        }
    }

    TDM dm;
};

void PriceAndSumBill(benchmark::State& state)
{
    TBill bill;
    for (auto _ : state) {
        bill.Fill();
        bill.dm.RefreshVTBS();
        benchmark::DoNotOptimize(bill.dm.vtb_MST.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency());
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(PriceAndSumBill)->Unit(benchmark::kMillisecond);

void FullResum(benchmark::State& state)
{
    TBill bill;
    bill.Fill();
    for (auto _ : state) {
        bill.dm.RefreshVTBS();
        benchmark::DoNotOptimize(bill.dm.vtb_MST.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency());
    }
}
BENCHMARK(FullResum)->Unit(benchmark::kMicrosecond);

void ChangeOneLine(benchmark::State& state)
{
    TBill bill;
    bill.Fill();
    TVirtualTable& lines = bill.dm.vtb_DTL;
    lines.SetRecNo(Lines / 2);
    int qty = 1;
    for (auto _ : state) {
        lines.Edit();
        lines.FieldByName(QStringLiteral("ITEM_QTY")).SetAsFloat(qty = qty % 5 + 1);
        lines.Post();
        benchmark::DoNotOptimize(bill.dm.vtb_MST.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency());
    }
}
BENCHMARK(ChangeOneLine)->Unit(benchmark::kMicrosecond);

} // namespace
