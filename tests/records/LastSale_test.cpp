// The terminal's last sale of the business date, found for a reprint: in the
// local sale table offline, at the head office online; another terminal's
// or another day's sale is not it.
#include "records/PastSaleFixture.h"

#include "records/LastSale.h"

namespace {

using R = TDM::TPastSaleRole;

class LastSaleTest : public PastSaleTest {};

TEST_P(LastSaleTest, TheLastSaleIsTheTerminalsNewestOfTheBusinessDate)
{
    Masters();
    PlainBill({{"001", 20000}});
    Store();
    PlainBill({{"003", 12000}});
    const QString last = Store();
    const int number = LocalScalar(QStringLiteral("SELECT MAX(SHNUMB) FROM F4100")).toInt();
    // Another terminal's later sale and one of the next day are not this terminal's last.
    Local(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYBAR, SHPNTY, SHAMT) VALUES "
                         "('9999', '9999', '11', '20240501', ?, 'OTHER', '001', 100), "
                         "('9999', '9999', '99', '20240502', ?, 'NEXTDAY', '001', 100)"),
          {number + 10, number + 20});

    EXPECT_EQ(LastSale::Number(*DM), number);
    ASSERT_TRUE(LastSale::Open(*DM));
    EXPECT_EQ(Set(R::Mst).FieldByName("SHYBAR").AsString(), last);
    EXPECT_EQ(Column(Set(R::Sst), "SSKYTY"), QStringList{"003"});
    EXPECT_EQ(Column(Set(R::Dtl), "itnb_name"), (QStringList{"아메리카노", "크루아상"}));
}

TEST_P(LastSaleTest, WithoutASaleTodayThereIsNoLastSale)
{
    EXPECT_EQ(LastSale::Number(*DM), 0);
    EXPECT_FALSE(LastSale::Open(*DM));
}

TEST_P(LastSaleTest, AKindFilterOfTheListDoesNotHideTheLastSale)
{
    PlainBill({{"001", 20000}});
    Store();
    PlainBill({{"003", 12000}});
    const QString card = Store();
    DM->OpenPastSaleList({QStringLiteral("20240501"), {}, 0, {}});
    DM->FilterPastSaleList(1);   // cash only
    ASSERT_TRUE(LastSale::Open(*DM));
    EXPECT_EQ(Set(R::Mst).FieldByName("SHYBAR").AsString(), card);
}

TEST_P(LastSaleTest, OnlineTheHeadOfficeNamesTheLastSale)
{
    Online();
    Masters();
    PlainBill({{"001", 20000}});
    Store();
    PlainBill({{"001", 7000}});
    const QString last = Store();
    ASSERT_TRUE(LastSale::Open(*DM));
    EXPECT_EQ(&Set(R::Mst), &DM->cds_LoadSaleMst);
    EXPECT_EQ(Set(R::Mst).FieldByName("SHYBAR").AsString(), last);
}

TEST_P(LastSaleTest, AFailedReadThrows)
{
    Local(QStringLiteral("DROP VIEW IF EXISTS V_SETTLE_DAY"));
    Local(QStringLiteral("DROP TABLE F4100"));
    EXPECT_ANY_THROW(LastSale::Number(*DM));
    EXPECT_ANY_THROW(LastSale::Open(*DM));
}

}  // namespace

KV_DATABASE_TEST_SUITE(LastSaleTest);
