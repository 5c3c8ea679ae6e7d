// A head office that keeps the shop's data on PostgreSQL: the till downloads
// its menu from it at Sales and a cashier's sale is stored there.
#include "Journey.h"

namespace {

class PostgresHeadOffice : public Journey {
protected:
    // The stand-in is told its database before the journey starts it.
    void SetUp() override
    {
        if (!office.UsePostgres()) {
            if (qgetenv("CI") == "true")
                FAIL() << "KV_TEST_PG names no PostgreSQL test server";
            GTEST_SKIP() << "KV_TEST_PG names no PostgreSQL test server";
        }
        Journey::SetUp();
    }
};

TEST_F(PostgresHeadOffice, TheMenuComesFromItAndACompletedSaleIsStoredThere)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 9000);
    EXPECT_EQ(StoredPayments(), (QMap<QString, int>{{QStringLiteral("001"), 9000}}));
    EXPECT_EQ(office.Count(QStringLiteral("F4101")), 2);
    EXPECT_EQ(till.Count(QStringLiteral("F4100")), 0) << "an online sale is stored at the head office only";
}

}  // namespace
