// The demo settlement rows: three days of float, collection, hand-over,
// closing and store close stored through the till's own procedures, two cheques, and nothing
// added a second time.
#include "DemoSettlements.h"

#include "shell/BusinessDayTest.h"

namespace {

class DemoSettlements : public BusinessDayTest {
protected:
    int Count(const QString& where)
    {
        return Scalar(HeadDb(), QStringLiteral("SELECT COUNT(*) FROM F4600 WHERE PLPOID = '99' AND ") + where).toInt();
    }
};

TEST_P(DemoSettlements, ThreeClosedDaysWithTheirCollectionsAndTwoCheques)
{
    const QString procedures = SourcePath("/headoffice/procedures");
    QSqlDatabase db = HeadDb();
    ASSERT_EQ(AddDemoSettlements(db, procedures, Day()), 3);
    for (int d = 1; d <= 3; ++d) {
        const QString date = Day().addDays(-d).toString(QStringLiteral("yyyyMMdd"));
        SCOPED_TRACE(date.toStdString());
        for (const char* kind : {"1", "5", "4", "2"})
            EXPECT_EQ(Count(QStringLiteral("PLDATE = '%1' AND PLMAGU = '%2'").arg(date, QLatin1String(kind))), 1);
        const QString closing = QStringLiteral("SELECT %1 FROM F4600 WHERE PLDATE = '") + date + QStringLiteral("' AND PLMAGU = '4'");
        EXPECT_EQ(Scalar(HeadDb(), closing.arg(QStringLiteral("PLPOCH"))).toInt(), 30000);
        EXPECT_EQ(Scalar(HeadDb(), closing.arg(QStringLiteral("PLPOIB"))).toInt(), 10000);
        EXPECT_EQ(Scalar(HeadDb(), closing.arg(QStringLiteral("PLNSAM"))).toInt(), 100000);
        // No sales in this database: the hand-over put back the 20,000 the
        // collection took beyond the deposit, so the drawer closed on its float.
        EXPECT_EQ(Scalar(HeadDb(), closing.arg(QStringLiteral("PLKUMG"))).toInt(), 100000);
        const QString middle = QStringLiteral("SELECT PLJSIK FROM F4600 WHERE PLDATE = '") + date + QStringLiteral("' AND PLMAGU = '5'");
        EXPECT_EQ(Scalar(HeadDb(), middle).toInt(), 20000);
    }
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT COUNT(*) FROM F4200 WHERE CNPOID = '99'")).toInt(), 2);
    EXPECT_EQ(AddDemoSettlements(db, procedures, Day()), 0);
    EXPECT_EQ(Count(QStringLiteral("1 = 1")), 12);
    // The store was closed on the last of them: the first start opens a new day with its float.
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT PLMAGU FROM F4600 WHERE PLPOID = '99' "
                                              "ORDER BY PLDATE DESC, PLSEQ DESC LIMIT 1")).toString(),
              QStringLiteral("2"));
}

KV_DATABASE_TEST_SUITE(DemoSettlements);

} // namespace
