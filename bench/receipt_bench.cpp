// The customer receipt of a bill of 12 lines in two tax lists with a
// discount, a cash and a card payment and a member: 1,000 receipts formatted
// from the bill in memory into the printer's code page 949 bytes. Reports the
// time and the bytes per receipt.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/CodePage.h"
#include "receipts/ReceiptFromBill.h"
#include "platform/uKV_Common.h"

#include <QDir>

#include <benchmark/benchmark.h>

namespace {

// TReceiptBill fills the virtual tables of a TDM with one bill, and FormatReceipts turns that bill
// into receipt lines and code page 949 bytes again and again. The bill is built once, before
// timing starts, and is only the input from then on. Its constructor also sets the globals DM, CM
// and gConfig, so one such bill can exist at a time.
constexpr int Receipts = 1000;
constexpr int Lines = 12;

// Appends one row, sets the named fields and posts it. Fields not named keep what Append gave
// them, so an empty list still adds a row.
void Put(TVirtualTable& t, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    t.Append();
    for (const auto& [name, value] : values)
        t.FieldByName(QString::fromLatin1(name)).SetValue(value);
    t.Post();
}

class TReceiptBill {
public:
    TReceiptBill() : cm(QDir::tempPath())
    {
        DM = &dm;
        CM = &cm;
        gConfig.VatRatio = 10;
        gConfig.PosMode = u'4';
        gConfig.StoreName = QStringLiteral("행복베이커리");
        gConfig.BranchName = QStringLiteral("본점");
        gConfig.PosID = QStringLiteral("99");
        gConfig.RegNo = QStringLiteral("1234567890");
        gConfig.CeoName = QStringLiteral("김대표");
        gConfig.StorePhone = QStringLiteral("02-123-4567");
        gConfig.Address = QStringLiteral("서울시 중구 세종대로 1");
        gConfig.PrBarcode = true;
        gConfig.PrMessage1 = QStringLiteral("감사합니다. 또 오세요!");
        gConfig.CnUserName = QStringLiteral("홍길동");
        gConfig.PcCash = 1;
        gConfig.PcCard = 2;
        dm.OpenVTables();
        // Adds the master row without values; the Edit further down needs a row to work on.
        Put(dm.vtb_MST, {});
        for (int i = 0; i < Lines; ++i)
            Put(dm.vtb_DTL, {{"ITEM_NAME", QStringLiteral("메뉴 이름 %1").arg(i)},
                             {"ITEM_PRICE", 1500 + 250 * i},
                             {"ITEM_QTY", double(1 + i % 3)},
                             {"VAT_ON", i % 4 != 0},
                             {"INCVAT_ON", true},
                             {"DC_ON", i % 5 == 0},
                             {"DC_RATIO", 10.0}});
        Put(dm.vtb_SST, {{"SEQ", 1}, {"TYPE", "001"}, {"AMOUNT", 20000}, {"COMPUT_ON", true}});
        Put(dm.vtb_SST, {{"SEQ", 2},
                         {"TYPE", "003"},
                         {"AMOUNT", 30000},
                         {"COMPUT_ON", true},
                         {"CARD_NO", "9410123456781234"},
                         {"APPROVAL_NO", "30012345"},
                         {"MDC_NAME", QStringLiteral("국민카드")},
                         {"SSTDATE", "20261216"}});
        dm.vtb_MST.Edit();
        dm.vtb_MST.FieldByName(QStringLiteral("MBR_PK")).SetAsString(QStringLiteral("10000234"));
        dm.vtb_MST.FieldByName(QStringLiteral("SALE_NO")).SetAsString(QStringLiteral("2612160099000123"));
        dm.vtb_MST.Post();
    }
    ~TReceiptBill()
    {
        // The globals are cleared before the members they point to are destroyed.
        CM = nullptr;
        DM = nullptr;
    }

    TDM dm;
    TCM cm;
};

void FormatReceipts(benchmark::State& state)
{
    TReceiptBill bill;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Reset each iteration, so the total covers one batch of 1,000 receipts however many
        // iterations run.
        bytes = 0;
        for (int i = 0; i < Receipts; ++i) {
            const QStringList lines = ReceiptLines(ReceiptFromBill(bill.dm, QStringLiteral("001"), false, 0).data);
            // Measured after conversion because a Hangul syllable is one QChar but two bytes in
            // code page 949. Two more bytes are counted for each line.
            for (const QString& line : lines)
                bytes += CodePage::toCp949(line).size() + 2;
        }
        benchmark::DoNotOptimize(bytes);
    }
    // The inverted rate gives seconds per receipt: an iteration of 50 ms would show as 50
    // microseconds.
    state.counters["time_per_receipt"] = benchmark::Counter(
        Receipts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_receipt"] = benchmark::Counter(double(bytes) / Receipts);
}
BENCHMARK(FormatReceipts)->Unit(benchmark::kMillisecond);

} // namespace
