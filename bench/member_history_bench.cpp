// One member's purchase list and point history from the local database after
// a year of 300 sales a day (about 110,000 sales with their payments, spread
// over a thousand members), each through the procedure runner as the till
// calls the local twins. Each should answer in under 50 ms.
#include "config/MyConfig.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/LocalDatabase.h"
#include "platform/ProcedureRunner.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

// A single YearOfLocalSales, built on first use, fills a temporary database and keeps a
// ProcedureRunner on it. Both benchmarks pass a procedure name and its parameters to History,
// which times the calls alone and reports the rows of the last one. They only query, so they can
// share the same data. 365 days of 300 sales give 109,500 headers and as many payments.
constexpr int kDays = 365;
constexpr int kSalesPerDay = 300;
constexpr int kMembers = 1000;

// Pads to eight digits, so 77 becomes "00000077". Fill and the benchmarks both build keys here; a
// different format in one of them would find no sales.
QString MemberKey(int n)
{
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

class YearOfLocalSales {
public:
    // The schema has to exist before Fill inserts into it, and the runner is made last, on the
    // filled database.
    YearOfLocalSales()
    {
        if (!folder_.isValid())
            throw std::runtime_error("no temporary folder");
        TDbSettings settings;
        settings.databaseName = QStringLiteral("bench_members");
        db_ = OpenDatabase(settings, QStringLiteral("bench-members"), folder_.path() + u'/');
        gConfig.CnLocalVer = 0;
        TDMU dmu([this] { return db_; }, [] { return true; });
        if (!dmu.UpdateLocalTable())
            throw std::runtime_error("the local schema is incomplete");
        Fill();
        runner_ = std::make_unique<ProcedureRunner>(db_, ScriptFolder(QStringLiteral(KV_BENCH_SOURCE_DIR "/headoffice/site/query")));
    }
    ProcedureRunner& Runner() { return *runner_; }

private:
    // One transaction spans all 219,000 inserts; committing each by itself would make the setup
    // far slower.
    void Fill()
    {
        if (!db_.transaction())
            throw std::runtime_error("no transaction");
        // Both statements are prepared once and run again for every sale. Values bind by position,
        // so the addBindValue calls must follow the order of the question marks.
        QSqlQuery head(db_), pay(db_);
        head.prepare(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHADNB, SHAMT, "
                                    "SHJPOI, SHPJAN) VALUES ('9999', '9999', '99', ?, ?, '101500', ?, 9000, 90, 900)"));
        pay.prepare(QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                                   "VALUES ('9999', '9999', '99', ?, ?, 1, ?, 9000)"));
        const QDate first(2025, 1, 1);
        // Counts on across days while n restarts at 1, so members take turns through the whole
        // year. Members 1 to 500 get 110 sales and the others 109.
        int sale = 0;
        for (int d = 0; d < kDays; ++d) {
            const QString day = first.addDays(d).toString(QStringLiteral("yyyyMMdd"));
            for (int n = 1; n <= kSalesPerDay; ++n, ++sale) {
                head.addBindValue(day);
                head.addBindValue(n);
                head.addBindValue(MemberKey(sale % kMembers + 1));
                pay.addBindValue(day);
                pay.addBindValue(n);
                // Sales 3, 6, 9 and so on get "005", which is 100 of a day's 300; the other 200
                // get "001".
                pay.addBindValue(n % 3 == 0 ? QStringLiteral("005") : QStringLiteral("001"));
                if (!head.exec() || !pay.exec())
                    throw std::runtime_error("cannot store the sales");
            }
        }
        if (!db_.commit())
            throw std::runtime_error("cannot commit the sales");
    }

    // Declared first so that it is destroyed last, after the runner and the connection handle that
    // work on its files.
    QTemporaryDir folder_;
    QSqlDatabase db_;
    std::unique_ptr<ProcedureRunner> runner_;
};

YearOfLocalSales& Year()
{
    static YearOfLocalSales year;
    return year;
}

void History(benchmark::State& state, const char* procedure, const TProcParams& params)
{
    // Fetched before the loop because the first call to Year builds the whole database, which must
    // not count as query time.
    ProcedureRunner& runner = Year().Runner();
    qint64 rows = 0;
    for (auto _ : state) {
        rows = runner.Call(QLatin1String(procedure), params).RowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void BM_MemberPurchases(benchmark::State& state)
{
    // Member 77 is among those with 110 sales. The point history asks for the same member, so both
    // read an equally long history.
    History(state, "GP_SELECT_F4100_CUSTOMERREPORT_local",
            {Param(QStringLiteral("@a_cmcd"), QStringLiteral("9999")), Param(QStringLiteral("@a_adnb"), MemberKey(77))});
}

void BM_MemberPointHistory(benchmark::State& state)
{
    History(state, "GP_SELECT_F4100_POINT_HISTORY_local",
            {Param(QStringLiteral("@COMPCODE"), QStringLiteral("9999")), Param(QStringLiteral("@STORECODE"), QStringLiteral("9999")),
             Param(QStringLiteral("@PRMKEY"), MemberKey(77))});
}

} // namespace

BENCHMARK(BM_MemberPurchases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberPointHistory)->Unit(benchmark::kMillisecond);
