// The sales reports over a year of 300 sales a day (about 110,000 sales with
// their lines and payments) in the stand-in's SQLite database, each through
// the procedure runner as the stand-in calls it: the sales overview, the
// settlement summary, the weekday table and the item sums per month. Each
// should answer in under 0.5 s. The settlement figures of the year
// (V_SETTLE_DAY) are read from the kept day rows, beside the same figures
// summed from every sale as they were before the rows were kept; the weekday
// table and the item sums read the kept item days (V_ITEM_DAY).
#include "DemoSales.h"
#include "HeadOfficeSchema.h"
#include "SalesReports.h"
#include "SettleDays.h"
#include "platform/LocalDatabase.h"
#include "platform/ProcedureRunner.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

const QDate kLastDay(2025, 12, 31);

// One database for every benchmark of the run.
class YearOfSales {
public:
    YearOfSales()
    {
        if (!folder_.isValid())
            throw std::runtime_error("no temporary folder");
        TDbSettings settings;
        settings.databaseName = QStringLiteral("bench_reports");
        db_ = OpenDatabase(settings, QStringLiteral("bench-reports"), folder_.path() + u'/');
        ApplySchema(db_, QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/schema"));
        AddDemoSales(db_, kLastDay.endOfDay(), 365, 300);
        FoldSettleDays(db_);
        RegisterSalesReports();
        runner_ = std::make_unique<ProcedureRunner>(db_, ScriptFolder(QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/procedures")));
        QFile before(QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/schema/0140_V_SETTLE_DAY.sql"));
        if (!before.open(QIODevice::ReadOnly))
            throw std::runtime_error("no 0140_V_SETTLE_DAY.sql");
        runner_->Query(QString::fromUtf8(before.readAll())
                           .replace(QStringLiteral("CREATE VIEW V_SETTLE_DAY AS"),
                                    QStringLiteral("CREATE VIEW SUMMED_EVERY_SALE AS")),
                       {}, false);
    }
    ProcedureRunner& Runner() { return *runner_; }

private:
    QTemporaryDir folder_;
    QSqlDatabase db_;
    std::unique_ptr<ProcedureRunner> runner_;
};

YearOfSales& Year()
{
    static YearOfSales year;
    return year;
}

TProcParams Params(std::initializer_list<std::pair<const char*, const char*>> values)
{
    TProcParams params;
    for (const auto& [name, value] : values)
        params << Param(QLatin1String(name), QString::fromUtf8(value));
    return params;
}

void Report(benchmark::State& state, const char* procedure, const TProcParams& params)
{
    ProcedureRunner& runner = Year().Runner();
    qint64 rows = 0;
    for (auto _ : state) {
        const TRowSet result = runner.Call(QLatin1String(procedure), params);
        rows = result.RowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void BM_SalesList(benchmark::State& state)
{
    Report(state, "GP_SELECT_F8900_SalesList",
           Params({{"A_CMCD", "9999"}, {"A_BUUT", "9999"}, {"A_POID", ""}, {"A_STDT", "20250101"}, {"A_EDDT", "20251231"}}));
}

void BM_SalesSettleSummary(benchmark::State& state)
{
    Report(state, "GP_SELECT_F8500_SalesSettleSummary",
           Params({{"a_cmcd", "9999"}, {"a_buut", "9999"}, {"a_stdt", "20250101"}, {"a_eddt", "20251231"}, {"a_poid", ""}}));
}

void BM_WeekTimeSales(benchmark::State& state)
{
    Report(state, "GP_SELECT_F8500_WeekTimeSales_pos",
           Params({{"A_CMCD", "9999"}, {"A_BUUT", "9999"}, {"A_STDT", "20250101"}, {"A_EDDT", "20251231"},
                   {"A_GKID", ""}, {"A_MKID", ""}, {"A_POID", ""}}));
}

void BM_ItemOfMonthSummary(benchmark::State& state)
{
    Report(state, "GP_SELECT_F8510_ItemOfMonthSummary",
           Params({{"a_cmcd", "9999"}, {"a_buut", "9999"}, {"a_year", "2025"}, {"a_gkid", ""}, {"a_mkid", ""},
                   {"a_itnb", ""}, {"a_st_han", ""}, {"a_ed_han", "zzzzzzzzzz"}, {"a_djgu", "1"}, {"a_poid", ""}}));
}

void SettleDayYear(benchmark::State& state, const char* view)
{
    ProcedureRunner& runner = Year().Runner();
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE cmcd = '9999' AND buut = '9999' "
                                       "AND sdate BETWEEN '20250101' AND '20251231'").arg(QLatin1String(view));
    qint64 rows = 0;
    for (auto _ : state) {
        rows = runner.Query(sql, {}, true).RowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void BM_SettleDayYear(benchmark::State& state)
{
    SettleDayYear(state, "V_SETTLE_DAY");
}

void BM_SettleDayYear_SummedEverySale(benchmark::State& state)
{
    SettleDayYear(state, "SUMMED_EVERY_SALE");
}

BENCHMARK(BM_SalesList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesSettleSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTimeSales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemOfMonthSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettleDayYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettleDayYear_SummedEverySale)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
