/*
 * Checks how stored open orders are read back into the bill tables in memory. A test builds a
 * bill, stores it through the data module, often clears or replaces the bill in memory, and then
 * calls a reader, so that what it finds afterwards comes from the local tables. LoadSales reads a
 * whole order, the LoadSale readers one table each, and LoadWaitTable merges a parked order into
 * the current bill and stores the result. The failure tests break a table on purpose and look at
 * the answer, the log and what was left behind.
 */
#include "OpenOrderFixture.h"

namespace {

class OpenOrderLoad : public OpenOrderTest {
protected:
    // Stores a bill for floor and table whose lines carry the given display
    // numbers and indexes.
    void StoreLines(int floor, int tableNo, const QList<std::pair<int, int>>& seqAndIdx, int parentOfLast = 0)
    {
        // BuildBill supplies the header, payments, memos and the rest; only its three lines are
        // swapped for the given ones. The closing ClearBill matters, because rows left in memory
        // could pass for loaded ones.
        BuildBill(floor, tableNo);
        DM->vtb_DTL.EmptyTable();
        for (int i = 0; i < seqAndIdx.size(); ++i)
            AddLine(floor, tableNo, seqAndIdx[i].second, i + 1 == seqAndIdx.size() ? parentOfLast : 0, 1, 0,
                    seqAndIdx[i].first);
        ASSERT_TRUE(DM->SaveSales()) << Home().Log().toStdString();
        ClearBill();
    }

    QList<int> Lines(const char* field)
    {
        QList<int> values;
        for (int recNo = 1; recNo <= DM->vtb_DTL.RecordCount(); ++recNo)
            values << DM->vtb_DTL.RecordView(recNo).AsInteger(field);
        return values;
    }
};

TEST_P(OpenOrderLoad, TableWithoutOrderGivesAFreshHeader)
{
    // A full bill of another table is in memory first, so the empty lines and the blank member
    // show that loading a table without an order also drops the old bill.
    BuildBill(1, 9);
    ASSERT_TRUE(DM->LoadSales(2, 5, 3)) << Home().Log().toStdString();
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 0);
    EXPECT_EQ(DM->vtb_MST.RecordCount(), 1);
    EXPECT_EQ(DM->vtb_MST.FieldByName("FL_NO").AsInteger(), 2);
    EXPECT_EQ(DM->vtb_MST.FieldByName("TBL_NO").AsInteger(), 5);
    EXPECT_EQ(DM->vtb_MST.FieldByName("POS_NO").AsString(), gConfig.PosID);
    EXPECT_EQ(DM->vtb_MST.FieldByName("TBL_TYPE").AsInteger(), 3);
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_SDT").AsDateTime(), Home().clock.time);
    // 1 January 1900 is how a cleared time looks in the bill, so the end time counts as not set.
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_EDT").AsDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(DM->vtb_MST.FieldByName("MBR_PK").AsString().isEmpty());
}

TEST_P(OpenOrderLoad, LinesAreNumberedInTheirOrderAndKeepTheirIdentity)
{
    // Stored out of order on purpose: the display numbers 3, 7 and 9 put the lines in the order
    // 300, 700, 900 and are then replaced by 1, 2 and 3. ITEM_IDX must not change with them,
    // because PARENTID refers to it.
    StoreLines(1, 3, {{9, 900}, {3, 300}, {7, 700}}, 300);
    ASSERT_TRUE(DM->LoadSales(1, 3, 0)) << Home().Log().toStdString();
    EXPECT_EQ(Lines("ITEM_SEQ"), QList<int>({1, 2, 3}));
    EXPECT_EQ(Lines("ITEM_IDX"), QList<int>({300, 700, 900}));
    EXPECT_EQ(Lines("PARENTID"), QList<int>({0, 300, 0}));
}

TEST_P(OpenOrderLoad, JoinedTablesGatherIntoOneBill)
{
    StoreLines(1, 1, {{1, 100}, {2, 200}});
    StoreLines(1, 2, {{1, 300}});
    ClearBill();
    // The second load adds to the bill instead of replacing it. The line stored as number 1 of
    // table 2 becomes number 3, and the two payment rows of each order make four, but there is
    // still one header, with the numbers of the table loaded last.
    ASSERT_TRUE(DM->LoadSales(1, 1, 0));
    ASSERT_TRUE(DM->LoadSales(1, 2, 0));
    EXPECT_EQ(Lines("ITEM_IDX"), QList<int>({100, 200, 300}));
    EXPECT_EQ(Lines("ITEM_SEQ"), QList<int>({1, 2, 3}));
    EXPECT_EQ(DM->vtb_MST.RecordCount(), 1);
    EXPECT_EQ(DM->vtb_MST.FieldByName("TBL_NO").AsInteger(), 2);
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 4);
    EXPECT_EQ(DM->vtb_MST.FieldByName("ITMCNT").AsInteger(), 3);
}

// The member's expected points are worked out again, never read back.
TEST_P(OpenOrderLoad, StoredExpectedPointsAreNotRead)
{
    BuildBill(1, 4);
    ASSERT_TRUE(DM->SaveSales());
    Local("UPDATE TBLMST SET PTEXT = 999999");
    ASSERT_TRUE(DM->LoadSaleMst(1, 4, 0, false));
    const Currency loaded = DM->vtb_MST.FieldByName("PTEXT").AsCurrency();
    EXPECT_NE(loaded, Currency(999999));
    // Posting an untouched header must leave the amount alone, which shows that the load had
    // already put the worked-out value there.
    DM->vtb_MST.Edit();
    DM->vtb_MST.Post();
    EXPECT_EQ(DM->vtb_MST.FieldByName("PTEXT").AsCurrency(), loaded);
}

TEST_P(OpenOrderLoad, CounterOptionGivesTheRowsTheCountersNumbers)
{
    BuildBill(101, 4);
    ASSERT_TRUE(DM->SaveSales());
    ClearBill();
    // With the last argument true, rows stored under 101/4 come into the bill as 0/99.
    ASSERT_TRUE(DM->LoadSaleMst(101, 4, 0, true));
    ASSERT_TRUE(DM->LoadSaleDtl(101, 4, true));
    ASSERT_TRUE(DM->LoadSaleSst(101, 4, true));
    for (TVirtualTable* t : {&DM->vtb_MST, &DM->vtb_DTL, &DM->vtb_SST}) {
        SCOPED_TRACE(t->Name().toStdString());
        // Without this check a reader that brought no rows would pass, since the loop below would
        // have nothing to compare.
        ASSERT_GT(t->RecordCount(), 0);
        for (int recNo = 1; recNo <= t->RecordCount(); ++recNo) {
            EXPECT_EQ(t->RecordView(recNo).AsInteger("FL_NO"), 0);
            EXPECT_EQ(t->RecordView(recNo).AsInteger("TBL_NO"), 99);
        }
    }
}

TEST_P(OpenOrderLoad, ClosedBillTableMakesTheReaderAnswerFalse)
{
    // A closed bill table is answered with false and no error in the log. One such reader is
    // enough to make the whole LoadSales answer false.
    DM->vtb_MMO.Close();
    EXPECT_FALSE(DM->LoadSaleMmo(1, 1, false));
    EXPECT_FALSE(DM->LoadSales(1, 1, 0));
    EXPECT_FALSE(Home().Log().contains("Error"));
    DM->vtb_MMO.Open();
}

TEST_P(OpenOrderLoad, FailingReaderIsLoggedAndKeepsTheBatchFlagClear)
{
    // With the line table gone the reader's query fails in the database, so this failure has to be
    // logged. The flag must be clear afterwards even on this path.
    Local("DROP TABLE TBLDTL_BACKUP");
    Local("DROP TABLE TBLDTL");
    EXPECT_FALSE(DM->LoadSales(1, 1, 0));
    EXPECT_FALSE(DM->pbComputMode);
    EXPECT_TRUE(Home().Log().contains("TDM.LoadSaleDtl Error:")) << Home().Log().toStdString();
}

// Start times: the merged bill starts at the earlier of its own and the
// waiting order's, where a time counts only after 1990.
TEST_P(OpenOrderLoad, WaitingOrderMergeKeepsTheEarlierStart)
{
    const QDate day(2026, 12, 16);
    const QDateTime cleared(QDate(1900, 1, 1), QTime(0, 0));
    struct Case {
        QDateTime bill, parked, expected;
    };
    const QDateTime now = Home().clock.time;
    // The cases cover the parked order being earlier, the bill being earlier, each side cleared in
    // turn, and both cleared, where the start becomes the fixture's clock, 13:00.
    for (const Case& c : {Case{QDateTime(day, QTime(12, 20)), QDateTime(day, QTime(12, 5)), QDateTime(day, QTime(12, 5))},
                          Case{QDateTime(day, QTime(12, 5)), QDateTime(day, QTime(12, 20)), QDateTime(day, QTime(12, 5))},
                          Case{cleared, QDateTime(day, QTime(12, 5)), QDateTime(day, QTime(12, 5))},
                          Case{QDateTime(day, QTime(11, 0)), cleared, QDateTime(day, QTime(11, 0))},
                          Case{cleared, cleared, now}}) {
        SCOPED_TRACE(c.bill.toString().toStdString() + " / " + c.parked.toString().toStdString());
        BuildBill(0, 99);
        DM->vtb_MST.Edit();
        DM->vtb_MST.FieldByName("SALE_SDT").SetAsDateTime(c.parked);
        DM->vtb_MST.Post();
        ASSERT_TRUE(DM->SaveSaleMst(101, 2));
        BuildBill(0, 99);
        DM->vtb_MST.Edit();
        DM->vtb_MST.FieldByName("SALE_SDT").SetAsDateTime(c.bill);
        DM->vtb_MST.Post();
        // The parked start is written straight into the table, because saving a cleared start time
        // would store the current time and the cases without a parked time could not be set up.
        Local("UPDATE TBLMST SET SALE_SDT = " +
                  (c.parked == cleared ? QStringLiteral("NULL") : "'" + c.parked.toString("yyyy-MM-dd hh:mm:ss") + "'") +
                  " WHERE FL_NO = 101");
        ASSERT_TRUE(DM->LoadWaitTable(101, 2)) << Home().Log().toStdString();
        EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_SDT").AsDateTime(), c.expected);
        EXPECT_EQ(LocalTime("SELECT SALE_SDT FROM TBLMST WHERE FL_NO = 0 AND TBL_NO = 99"), c.expected);
        // Both the parked header and the merged one go, so that the next case starts with no
        // stored header.
        Local("DELETE FROM TBLMST");
    }
}

TEST_P(OpenOrderLoad, MergedWaitingOrderIsGoneAndTheBillSavedAsTheCounters)
{
    BuildBill(0, 99);
    DM->vtb_MST.Edit();
    DM->vtb_MST.FieldByName("CUST_CNT").SetAsInteger(6);
    DM->vtb_MST.Post();
    // A line-discount pattern without a minimum: its re-application after
    // the merge books no payment row and keeps it.
    DM->vtb_DCM.First();
    DM->vtb_DCM.Edit();
    DM->vtb_DCM.FieldByName("DPGUBN").SetAsString(QStringLiteral("1"));
    DM->vtb_DCM.FieldByName("DPAMT").SetAsCurrency(Currency());
    DM->vtb_DCM.Post();
    ASSERT_TRUE(DM->SaveWaitTbl(101, 3));
    // Gives the parked order a delivery row of its own, so that the empty vtb_ORD checked after
    // the merge means the row was not taken into the bill.
    Local("INSERT INTO TBLORD (FL_NO, TBL_NO, ONAME) VALUES (101, 3, 'Kim')");

    ClearBill();
    DM->vtb_MST.Edit();
    SetNumbers(DM->vtb_MST, 0, 99);
    DM->vtb_MST.Post();
    // The current bill has one line and the parked order three, which gives the four lines
    // expected in memory and under 0/99.
    AddLine(0, 99, 55, 0, 1);
    ASSERT_TRUE(DM->LoadWaitTable(101, 3)) << Home().Log().toStdString();

    EXPECT_EQ(DM->vtb_MST.FieldByName("CUST_CNT").AsInteger(), 6);
    EXPECT_EQ(DM->vtb_MST.FieldByName("FL_NO").AsInteger(), 0);
    EXPECT_EQ(DM->vtb_MST.FieldByName("TBL_NO").AsInteger(), 99);
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 4);
    EXPECT_EQ(DM->vtb_ORD.RecordCount(), 0);
    for (const char* table : {"TBLMST", "TBLDTL", "TBLSST", "TBLMMO", "TBLDCM", "TBLMST_BACKUP", "TBLDTL_BACKUP"})
        EXPECT_EQ(Count(table, 101, 3), 0) << table;
    EXPECT_EQ(Count("TBLMST", 0, 99), 1);
    EXPECT_EQ(Count("TBLDTL", 0, 99), 4);
    EXPECT_EQ(Count("TBLSST", 0, 99), 2);
    EXPECT_EQ(Count("TBLMMO", 0, 99), 2);
    EXPECT_EQ(Count("TBLDCM", 0, 99), 1);
}

TEST_P(OpenOrderLoad, MissingWaitingOrderChangesNothing)
{
    BuildBill(0, 99);
    const TBillPicture bill = BillPicture();
    // Nothing is parked under 101/8. That counts as success, and the current bill is not stored by
    // the way either.
    EXPECT_TRUE(DM->LoadWaitTable(101, 8));
    ExpectSameBill(bill, BillPicture());
    EXPECT_TRUE(OpenOrderState().isEmpty());
}

TEST_P(OpenOrderLoad, FailedMergeLeavesTheWaitingOrderAndTheBill)
{
    BuildBill(0, 99);
    ASSERT_TRUE(DM->SaveWaitTbl(101, 3));
    BuildBill(0, 99);
    DM->vtb_DTL.EmptyTable();
    AddLine(0, 99, 61, 0, 1);
    const TBillPicture bill = BillPicture();
    // Without this table the removal of the parked memos fails in the middle of the merge. What
    // was done up to then must be undone, in the local tables as well as in memory: the three
    // parked lines stay, and no header appears under 0/99.
    Local("DROP TABLE TBLMMO_BACKUP");
    EXPECT_FALSE(DM->LoadWaitTable(101, 3));
    ExpectSameBill(bill, BillPicture());
    EXPECT_EQ(Count("TBLDTL", 101, 3), 3);
    EXPECT_EQ(Count("TBLMST", 0, 99), 0);
    EXPECT_TRUE(Home().Log().contains("local table:tblmmo delete Error:"))
        << Home().Log().toStdString();
}

KV_DATABASE_TEST_SUITE(OpenOrderLoad);

} // namespace
