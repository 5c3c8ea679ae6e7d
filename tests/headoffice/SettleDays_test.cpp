// The settlement figures per terminal and date (V_SETTLE_DAY) read from the
// kept day rows give exactly what summing every sale gave before the rows
// were kept: with the dates still marked, after folding, and after sales,
// re-stores, returns and removed payments that follow a fold.
#include "HeadOfficeSchema.h"
#include "SettleDays.h"
#include "platform/ProcedureRunner.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

struct Payment {
    const char* kind;
    int amount;
};

class SettleDays : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = Connection();
        ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
        runner_ = std::make_unique<ProcedureRunner>(db_, ScriptFolder(SourcePath("/headoffice/procedures")));
        // What the figures were before they were kept: every sale summed on each read.
        QFile before(SourcePath("/headoffice/schema/0140_V_SETTLE_DAY.sql"));
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QString view = QString::fromUtf8(before.readAll())
                                 .replace(QStringLiteral("CREATE VIEW V_SETTLE_DAY AS"),
                                          QStringLiteral("CREATE VIEW SUMMED_EVERY_SALE AS"));
        ASSERT_NO_THROW(runner_->Query(view, {}, false));
    }

    void TearDown() override
    {
        runner_.reset();
        db_ = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    TRowSet Call(const char* name, const TProcParams& params)
    {
        try {
            return runner_->Call(QLatin1String(name), params);
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
            return {};
        }
    }

    void Exec(const QString& sql)
    {
        try {
            runner_->Query(sql, {}, false);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }

    // Stores a sale as the till does, header then payment rows; its number.
    int Sale(const char* poid, const char* date, const char* type, int amount, std::initializer_list<Payment> paid,
             int seq = 0)
    {
        const TRowSet head = Call("GP_INSERT_F4100_POS_SALEMST",
                                  {Param("@SHCMCD", "9999"), Param("@SHBUUT", "9999"), Param("@SHPOID", poid),
                                   Param("@SHDATE", date), Param("@SEQ", seq), Param("@SHPNTY", type),
                                   Param("@SHAMT", amount), Param("@SHDAMT", amount / 10), Param("@SHSAMT", 0),
                                   Param("@SHCCNT", 2), Param("@SHTOTM", "101500"), Param("@SHWORK", "U01"),
                                   Param("@SHPGID", "F601_Sale")});
        if (head.RowCount() != 1)
            return 0;
        const int numb = head.Value(0, QStringLiteral("SQNO")).toInt();
        for (const Payment& p : paid)
            Call("GP_INSERT_F4102_POS_SALESST",
                 {Param("@SSCMCD", "9999"), Param("@SSBUUT", "9999"), Param("@SSPOID", poid), Param("@SSDATE", date),
                  Param("@SSNUMB", numb), Param("@SSSEQ", 0), Param("@SSKYTY", p.kind), Param("@SSAMT", p.amount),
                  Param("@SSWORK", "U01"), Param("@SSPGID", "F601_Sale")});
        return numb;
    }

    void Return(const char* poid, const char* date, int numb, const char* returnDate)
    {
        Call("GP_INSERT_F4100_Return",
             {Param("@A_CMCD", "9999"), Param("@A_BUUT", "9999"), Param("@A_POID", poid), Param("@A_DATE", date),
              Param("@A_NUMB", numb), Param("@A_RT_BUUT", "9999"), Param("@A_RT_POID", poid),
              Param("@A_RT_DATE", returnDate), Param("@A_WORK", "U01"), Param("@A_PGID", "F608_Receipt")});
    }

    QStringList Rows(const char* view)
    {
        QStringList rows;
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY cmcd, buut, poid, sdate").arg(QLatin1String(view))))
            << view;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.record().fieldName(i).toLower() + u'=' + q.value(i).toString();
            rows << values.join(u' ');
        }
        return rows;
    }

    int Count(const char* table)
    {
        QSqlQuery q(db_);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    void ExpectSameFigures(const char* when)
    {
        const QStringList expected = Rows("SUMMED_EVERY_SALE");
        EXPECT_FALSE(expected.isEmpty()) << when;
        EXPECT_EQ(Rows("V_SETTLE_DAY"), expected) << when;
    }

    // A mix of every kind the figures tell apart, over two terminals and dates.
    void StoreDays()
    {
        const int cash = Sale("01", "20261215", "001", 12000, {{"001", 12000}});
        Sale("01", "20261215", "001", 30000, {{"003", 20000}, {"001", 10000}});
        Sale("01", "20261215", "001", 8000, {{"002", 8000}});
        Sale("01", "20261215", "002", 50000, {{"003", 50000}});   // a prepayment
        Sale("01", "20261215", "016", 7000, {{"001", 7000}});     // a receivable paid in
        Sale("01", "20261215", "023", 10000, {{"004", 10000}});   // gift certificates sold
        Sale("01", "20261215", "004", 3000, {{"001", 0}});        // waste
        Sale("01", "20261215", "001", 15000, {{"005", 5000}, {"007", 10000}});
        Sale("02", "20261215", "001", 9000, {{"001", 9000}});
        Sale("02", "20261216", "001", 4000, {{"004", 4000}});
        Return("01", "20261215", cash, "20261216");
    }

    QSqlDatabase db_;
    std::unique_ptr<ProcedureRunner> runner_;
};

TEST_P(SettleDays, MarkedDatesAreSummedFromTheSales)
{
    StoreDays();
    EXPECT_EQ(Count("HO_SETTLE_DIRTY"), 4);   // 01 and 02 on the 15th, 02 and the return of 01 on the 16th
    EXPECT_EQ(Count("HO_SETTLE_DAY"), 0);
    ExpectSameFigures("marked");
}

TEST_P(SettleDays, FoldedDatesReadTheKeptRows)
{
    StoreDays();
    ASSERT_NO_THROW(FoldSettleDays(db_));
    EXPECT_EQ(Count("HO_SETTLE_DIRTY"), 0);
    EXPECT_EQ(Count("HO_SETTLE_DAY"), 4);
    ExpectSameFigures("folded");
}

TEST_P(SettleDays, WritesAfterAFoldAreSeenAtOnce)
{
    StoreDays();
    ASSERT_NO_THROW(FoldSettleDays(db_));
    const int card = Sale("01", "20261215", "001", 22000, {{"003", 22000}});
    ExpectSameFigures("a new sale on a kept date");
    Return("01", "20261215", card, "20261215");
    ExpectSameFigures("its return the same day");
    Sale("01", "20261215", "001", 25000, {}, card);   // stored again with a new amount
    ExpectSameFigures("a sale stored again");
    Exec(QStringLiteral("DELETE FROM F4102 WHERE SSPOID = '02' AND SSDATE = '20261216'"));
    ExpectSameFigures("a date's only payment removed");
    Sale("03", "20261217", "001", 6000, {{"001", 6000}});
    ExpectSameFigures("a new terminal and date");
    ASSERT_NO_THROW(FoldSettleDays(db_));
    ExpectSameFigures("folded again");
    EXPECT_EQ(Count("HO_SETTLE_DAY"), 4);   // 01/15, 02/15, 01/16, 03/17; 02/16 has no payment left
}

TEST_P(SettleDays, ApplyingTheSchemaAgainKeepsTheMarks)
{
    StoreDays();
    ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
    Sale("02", "20261218", "001", 1000, {{"001", 1000}});
    ExpectSameFigures("after a second start");
}

KV_DATABASE_TEST_SUITE(SettleDays);

}  // namespace
