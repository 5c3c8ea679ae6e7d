// The demo sales history: nothing of a day is stored before its first sale,
// not even the kitchen cancellation that belongs to that sale.
#include "DemoSales.h"
#include "HeadOfficeSchema.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QSqlQuery>

namespace {

class DemoSalesTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = Connection();
        ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
    }

    void TearDown() override
    {
        db_ = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    int Lines(const QString& date)
    {
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM F4101 WHERE SDPOID = '99' AND SDDATE = ?"));
        q.addBindValue(date);
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toInt();
    }

    QSqlDatabase db_;
};

TEST_P(DemoSalesTest, ADayWithoutSalesYetHasNoLines)
{
    const QDate today(2026, 12, 18);
    ASSERT_GT(AddDemoSales(db_, QDateTime(today, QTime(0, 25)), 3, 20), 0);
    EXPECT_EQ(Lines(QStringLiteral("20261218")), 0) << "the till's first sale would take them";
    EXPECT_GT(Lines(QStringLiteral("20261217")), 0);
}

TEST_P(DemoSalesTest, ADayOfSalesKeepsItsKitchenCancellation)
{
    const QDate today(2026, 12, 18);
    ASSERT_GT(AddDemoSales(db_, QDateTime(today, QTime(23, 0)), 1, 20), 0);
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM F4101 WHERE SDDATE = '20261218' AND SDOCFL = 1")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

KV_DATABASE_TEST_SUITE(DemoSalesTest);

} // namespace
