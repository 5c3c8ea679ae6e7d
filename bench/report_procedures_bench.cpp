// The sales reports over a year of 300 sales a day (about 110,000 sales with
// their lines and payments) in the stand-in's SQLite database, each through
// the procedure runner as the stand-in calls it: the sales overview, the
// settlement summary, the weekday table and the item sums per month. Each
// should answer in under 0.5 s.
#include "DemoSales.h"
#include "HeadOfficeSchema.h"
#include "SalesReports.h"
#include "platform/LocalDatabase.h"
#include "platform/ProcedureRunner.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

QString SourceDir()
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
}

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
        ApplySchema(db_, SourceDir() + QStringLiteral("/headoffice/schema"));
        AddDemoSales(db_, kLastDay, 365, 300);
        RegisterSalesReports();
        runner_ = std::make_unique<ProcedureRunner>(db_, ScriptFolder(SourceDir() + QStringLiteral("/headoffice/procedures")));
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

BENCHMARK(BM_SalesList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesSettleSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekTimeSales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemOfMonthSummary)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
