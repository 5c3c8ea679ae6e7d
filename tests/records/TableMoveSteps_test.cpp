/*
 * Runs the single steps of a table move against a bill that is still open. A source table is
 * stored first, then a target bill is begun and left unsaved, and lines, header or discounts of
 * the stored table are appended to it. The steps only load: stored lines and discounts stay with
 * the source. The tests also pin what the steps answer for an empty table, a closed dataset and a
 * failing query.
 */
#include "TableMoveFixture.h"

namespace {

class TableMoveSteps : public TableMoveTest {
protected:
    // Table 1-3 with three lines (one weighed), a discount; the bill then
    // holds table 2-1's order with one line.
    void StoreSourceAndOpenTarget()
    {
        // The source must be stored before the target is begun, because Header clears the bill.
        Header(1, 3, 4, "M0003");
        Line(10, 1);
        Line(20, 0.35);
        Line(30, 2);
        Discount(501, 0, "all lines");
        Store();
        Header(2, 1, 2, QString());
        Line(50, 1);
        Discount(601, 0, "own");
    }

    static QStringList BillLines()
    {
        // One string per line, item@table#sequence: "20:0.35@2-1#2" is item 20, quantity 0.35, on
        // table 2-1 in second place. RecordView counts from 1.
        QStringList lines;
        for (int n = 1; n <= DM->vtb_DTL.RecordCount(); ++n) {
            const TRecordView r = DM->vtb_DTL.RecordView(n);
            lines << QStringLiteral("%1:%2@%3-%4#%5")
                         .arg(r.AsInteger("ITEM_IDX"))
                         .arg(r.AsFloat("ITEM_QTY"))
                         .arg(r.AsInteger("FL_NO"))
                         .arg(r.AsInteger("TBL_NO"))
                         .arg(r.AsInteger("ITEM_SEQ"));
        }
        return lines;
    }
};

TEST_P(TableMoveSteps, LinesComeUnderTheTargetNumbersAfterItsOwn)
{
    StoreSourceAndOpenTarget();
    // The last argument picks one line by ITEM_IDX; -999 takes all of them.
    ASSERT_TRUE(DM->MoveTableDtl(1, 3, 20)) << Home().Log().toStdString();
    EXPECT_EQ(BillLines(), (QStringList{"50:1@2-1#1", "20:0.35@2-1#2"}));
    EXPECT_EQ(DM->vtb_DTL.FieldByName("POS_NO").AsString(), gConfig.PosID);
    // 1 x 1000 for the target's own line plus 0.35 x 1000 for the weighed one.
    EXPECT_EQ(DM->vtb_MST.FieldByName("RCVAMT2").AsCurrency(), Currency(1350));   // priced and summed

    // Lines already brought over are not recognised, so item 20 comes in a second time.
    ASSERT_TRUE(DM->MoveTableDtl(1, 3, -999));
    EXPECT_EQ(BillLines(), (QStringList{"50:1@2-1#1", "20:0.35@2-1#2", "10:1@2-1#3", "20:0.35@2-1#4",
                                        "30:2@2-1#5"}));
    EXPECT_EQ(StoredLines(1, 3), (QStringList{"10:1", "20:0.35", "30:2"}));   // nothing deleted
    // A table without stored lines counts as success and adds nothing.
    EXPECT_TRUE(DM->MoveTableDtl(1, 7, -999));
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 5);
}

TEST_P(TableMoveSteps, HeaderIsAppendedAsTheCurrentOne)
{
    StoreSourceAndOpenTarget();
    ASSERT_TRUE(DM->MoveTablemst(1, 3, 2, 1)) << Home().Log().toStdString();
    // The target's own header stays as record 1 and the source's becomes record 2, so a caller has
    // two headers to deal with.
    EXPECT_EQ(DM->vtb_MST.RecordCount(), 2);
    EXPECT_EQ(DM->vtb_MST.RecNo(), 2);
    EXPECT_EQ(DM->vtb_MST.FieldByName("FL_NO").AsInteger(), 2);
    EXPECT_EQ(DM->vtb_MST.FieldByName("TBL_NO").AsInteger(), 1);
    EXPECT_EQ(DM->vtb_MST.FieldByName("CUST_CNT").AsInteger(), 4);
    EXPECT_EQ(DM->vtb_MST.FieldByName("MBR_PK").AsString(), "M0003");
    EXPECT_EQ(DM->vtb_MST.FieldByName("LAST_OCNT").AsInteger(), 2);
    EXPECT_FALSE(DM->pbComputMode);
    const TRecordView previous = DM->vtb_MST.RecordView(1);
    EXPECT_EQ(previous.AsInteger("CUST_CNT"), 2);

    ASSERT_TRUE(DM->MoveTablemst(1, 7, 2, 1));   // no header there: nothing appended
    EXPECT_EQ(DM->vtb_MST.RecordCount(), 2);
}

TEST_P(TableMoveSteps, DiscountsAreNumberedOnUnderTheCounter)
{
    StoreSourceAndOpenTarget();
    ASSERT_TRUE(DM->MoveTabledcm(1, 3)) << Home().Log().toStdString();
    ASSERT_EQ(DM->vtb_DCM.RecordCount(), 2);
    DM->vtb_DCM.Last();
    EXPECT_EQ(DM->vtb_DCM.FieldByName("SEQ").AsInteger(), 2);
    EXPECT_EQ(DM->vtb_DCM.FieldByName("DPSEQ").AsInteger(), 501);
    // A discount on the open bill carries floor 0 and the terminal number as its table, not the
    // target's numbers. DPSEQ stays 501, while SEQ goes on from the bill's own discount.
    EXPECT_EQ(DM->vtb_DCM.FieldByName("FL_NO").AsInteger(), 0);
    EXPECT_EQ(DM->vtb_DCM.FieldByName("TBL_NO").AsInteger(), gConfig.PosID.toInt());
    EXPECT_FALSE(DM->pbComputMode);
    EXPECT_EQ(Count("TBLDCM", 1, 3), 1);   // nothing deleted
}

TEST_P(TableMoveSteps, NoStoredDiscountAtAllIsFalseAndChangesNothing)
{
    Header(1, 3, 4, "M0003");
    Line(10, 1);
    Store();
    Header(2, 1, 2, QString());
    Discount(601, 0, "own");
    // Unlike the line and header steps, which answer true for an empty table, this one answers
    // false, so false alone does not mean an error.
    EXPECT_FALSE(DM->MoveTabledcm(1, 3));
    EXPECT_EQ(DM->vtb_DCM.RecordCount(), 1);
}

TEST_P(TableMoveSteps, ClosedTablesAnswerFalseWithoutALogLine)
{
    StoreSourceAndOpenTarget();
    // The header dataset is still open here, so the refusals come from the closed line and
    // discount datasets.
    DM->vtb_DTL.Close();
    DM->vtb_DCM.Close();
    EXPECT_FALSE(DM->MoveTableDtl(1, 3, -999));
    EXPECT_FALSE(DM->MoveTabledcm(1, 3));
    DM->vtb_MST.Close();
    EXPECT_FALSE(DM->MoveTablemst(1, 3, 2, 1));
    EXPECT_EQ(DM->MoveTable(1, 3, 1, 2, 1, 1, {10}), TDM::TTableMove::Failed);
    EXPECT_TRUE(LogLines().isEmpty()) << Home().Log().toStdString();
}

TEST_P(TableMoveSteps, FailureIsLogged)
{
    StoreSourceAndOpenTarget();
    // With its table gone the query fails; pbComputMode must end up false on this path too.
    Local("DROP TABLE TBLDCM");
    EXPECT_FALSE(DM->MoveTabledcm(1, 3));
    EXPECT_TRUE(Home().Log().contains("TDM.MoveTabledcm Error:"));
    EXPECT_FALSE(DM->pbComputMode);
}

KV_DATABASE_TEST_SUITE(TableMoveSteps);

} // namespace
