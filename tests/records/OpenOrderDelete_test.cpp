#include "OpenOrderFixture.h"

namespace {

class OpenOrderDelete : public OpenOrderTest {
protected:
    // Orders on floor 2 table 4 (the one deleted), floor 1 table 4, and the
    // waiting order 101/4, each in every open-order table with its delivery
    // row; a bill-list row for 2/4.
    void StoreThreeOrders()
    {
        for (auto [floor, tableNo] : {std::pair{2, 4}, std::pair{1, 4}, std::pair{101, 4}}) {
            BuildBill(floor, tableNo);
            ASSERT_TRUE(DM->SaveSales()) << Home().Log().toStdString();
            Local(QStringLiteral("INSERT INTO TBLDCM_BACKUP (FL_NO, TBL_NO, SEQ) VALUES (%1, %2, 1)")
                          .arg(floor)
                          .arg(tableNo));
        }
        Local("INSERT INTO TBLSALELIST (SALE_DATE, FL_NO, TBL_NO, BILL_SEQ) VALUES ('20261216', 2, 4, 1)");
    }

    // DelSales of 2/4 with the dropped table missing fails as a whole.
    void ExpectFailedDeleteKeepsTheOrder(const char* dropped, const char* logged)
    {
        StoreThreeOrders();
        Local(QStringLiteral("DROP TABLE %1").arg(QLatin1String(dropped)));
        EXPECT_FALSE(DM->DelSales(2, 4));
        for (const char* table : {"TBLMST", "TBLDTL", "TBLSST", "TBLMMO", "TBLDCM"})
            EXPECT_GT(Count(table, 2, 4), 0) << table;
        EXPECT_TRUE(Home().Log().contains(logged)) << Home().Log().toStdString();
    }

    static QStringList Tables()
    {
        return {"TBLMST", "TBLDTL", "TBLSST", "TBLMMO", "TBLDCM", "TBLORD", "TBLMST_BACKUP", "TBLDTL_BACKUP",
                "TBLMMO_BACKUP", "TBLDCM_BACKUP"};
    }
};

// The delivery row goes too: the next guests at the table are not the
// previous customer.
TEST_P(OpenOrderDelete, DeletesEveryRowOfTheTableAndNothingElse)
{
    StoreThreeOrders();
    ASSERT_TRUE(DM->DelSales(2, 4)) << Home().Log().toStdString();
    for (const QString& table : Tables()) {
        EXPECT_EQ(Count(table, 2, 4), 0) << table.toStdString();
        EXPECT_GT(Count(table, 1, 4), 0) << table.toStdString();
        EXPECT_GT(Count(table, 101, 4), 0) << table.toStdString();
    }
    EXPECT_EQ(Count("TBLSALELIST", 2, 4), 1);
}

TEST_P(OpenOrderDelete, FreeTableIsNoFailure)
{
    StoreThreeOrders();
    const QStringList before = OpenOrderState();
    EXPECT_TRUE(DM->DelSales(2, 9));
    EXPECT_EQ(OpenOrderState(), before);
}

// One delete failing leaves every kind of the table's rows in place.
TEST_P(OpenOrderDelete, FailedDeleteDeletesNothing)
{
    ExpectFailedDeleteKeepsTheOrder("TBLMMO_BACKUP", "local table:tblmmo delete Error:");
}

TEST_P(OpenOrderDelete, FailedDeliveryRowDeleteKeepsTheOrder)
{
    ExpectFailedDeleteKeepsTheOrder("TBLORD", "local table:tblord delete Error:");
}

TEST_P(OpenOrderDelete, EachKindDeletesItsOwnTables)
{
    struct Case {
        bool (TDM::*del)(qint8, qint8);
        QStringList emptied;
    };
    const Case cases[] = {{&TDM::DelTableMst, {"TBLMST", "TBLMST_BACKUP"}},
                          {&TDM::DelTableDtl, {"TBLDTL", "TBLDTL_BACKUP"}},
                          {&TDM::DelTableSst, {"TBLSST"}},
                          {&TDM::DelTableMmo, {"TBLMMO", "TBLMMO_BACKUP"}},
                          {&TDM::DelTableMmo_Backup, {"TBLMMO_BACKUP"}},
                          {&TDM::DelTableDcm, {"TBLDCM", "TBLDCM_BACKUP"}}};
    StoreThreeOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptied.join(',').toStdString());
        BuildBill(2, 4);
        ASSERT_TRUE(DM->SaveSales());   // refills what the case before emptied
        Local("INSERT INTO TBLDCM_BACKUP (FL_NO, TBL_NO, SEQ) VALUES (2, 4, 1)");
        ASSERT_TRUE((DM->*c.del)(2, 4));
        for (const QString& table : Tables())
            EXPECT_EQ(Count(table, 2, 4) == 0, c.emptied.contains(table)) << table.toStdString();
    }
}

KV_DATABASE_TEST_SUITE(OpenOrderDelete);

} // namespace
