// The line sums of the bill: every line change re-sums vtb_DTL and vtb_DSV
// into the header; the part-payment copy's sums; the batch flag; RefreshVTBS.
#include "SaleFixture.h"

namespace {

using BillTotalsLinesTest = SaleTest;

// VAT is included in these prices and is split out line by line: 10000 gives 9091 + 909, and 5000
// less 1000 gives 4000 = 3636 + 364. SLAMT keeps the gross before the discount, RCVAMT2 the amount
// after it, and NDCAMT leaves out the discounted line.
TEST_F(BillTotalsLinesTest, LinesSumIntoTheHeader)
{
    AddLine({{"ITEM_PRICE", 10000}});
    AddLine({{"ITEM_PRICE", 5000}, {"DC_AMT", 1000}});
    EXPECT_EQ(Mst("RCVAMT2"), Currency(14000));
    EXPECT_EQ(Mst("SLAMT"), Currency(15000));
    EXPECT_EQ(Mst("DCSUM"), Currency(1000));
    EXPECT_EQ(Mst("DCAMT"), Currency(1000));
    EXPECT_EQ(Mst("TTAMT"), Currency(9091 + 3636));
    EXPECT_EQ(Mst("VTAMT"), Currency(909 + 364));
    EXPECT_EQ(Mst("NDCAMT"), Currency(10000));
    EXPECT_EQ(Mst("ITMCNT"), Currency(2));
    EXPECT_EQ(Mst("BILL_AMT"), Currency(14000));
    EXPECT_EQ(DM->pcSUM1, Currency(14000));
    EXPECT_EQ(DM->pcSLSum1, Currency(9091 + 3636));
}

// A line with SV_ON is given away in full, so its 2 x 2000 goes to SVAMT and also to DCSUM, where
// the 500 of PTNDC makes it 4500. Its quantity still counts: ITMCNT is 2 + 1 + 3. The line without
// VAT is the one that feeds NVAMT.
TEST_F(BillTotalsLinesTest, KindsOfReduction)
{
    AddLine({{"ITEM_PRICE", 2000}, {"ITEM_QTY", 2.0}, {"SV_ON", true}});
    AddLine({{"ITEM_PRICE", 3000}, {"PTNDC", 500}});
    AddLine({{"ITEM_PRICE", 1000}, {"VAT_ON", false}, {"ITEM_QTY", 3.0}});
    EXPECT_EQ(Mst("SVAMT"), Currency(4000));
    EXPECT_EQ(Mst("PTNSUM"), Currency(500));
    EXPECT_EQ(Mst("DCSUM"), Currency(4500));
    EXPECT_EQ(Mst("RCVAMT2"), Currency(2500 + 3000));
    EXPECT_EQ(Mst("SLAMT"), Currency(4000 + 3000 + 3000));
    EXPECT_EQ(Mst("NVAMT"), Currency(3000));
    EXPECT_EQ(Mst("NDCAMT"), Currency(3000));
    EXPECT_EQ(Mst("ITMCNT"), Currency(6));
}

TEST_F(BillTotalsLinesTest, OnlyTheCurrentSectionCounts)
{
    gConfig.SectionOn = true;
    gConfig.CurrSection = 2;
    AddLine({{"ITEM_PRICE", 10000}, {"SECTION", 1}, {"PT_ON", true}, {"PT_PRICE", 100}});
    AddLine({{"ITEM_PRICE", 3000}, {"SECTION", 1}, {"USE_PT", true}});
    AddLine({{"ITEM_PRICE", 4000}, {"SECTION", 2}});
    EXPECT_EQ(Mst("RCVAMT2"), Currency(4000));
    EXPECT_EQ(Mst("SLAMT"), Currency(4000));
    EXPECT_EQ(Mst("ITMCNT"), Currency(1));
    EXPECT_EQ(Mst("PTTMP"), Currency());
    EXPECT_EQ(Mst("PTITM"), Currency());
    // With SectionOn off, CurrSection still holds 2 but no longer selects lines. No line changes
    // here, so RefreshVTBS has to be called to get the new sums: 10000 + 4000 to receive, and the
    // 3000 line paid with points in PTITM.
    gConfig.SectionOn = false;
    ASSERT_TRUE(DM->RefreshVTBS());
    EXPECT_EQ(Mst("RCVAMT2"), Currency(14000));
    EXPECT_EQ(Mst("PTITM"), Currency(3000));
}

TEST_F(BillTotalsLinesTest, WeighedLineCountsAsAWholeQuantity)
{
    // 12990 x 0.35 is 4546.5, which is cut down to a multiple of ten, 4540. For the counts the
    // quantity is rounded to a whole number, here 0, so the line adds nothing to ITMCNT or NDCAMT
    // although it is charged.
    AddLine({{"ITEM_PRICE", 12990}, {"ITEM_QTY", 0.35}, {"imldan", "kg"}});
    EXPECT_EQ(Mst("ITMCNT"), Currency());
    EXPECT_EQ(Mst("NDCAMT"), Currency());
    EXPECT_EQ(Mst("RCVAMT2"), Currency(4540));
    // 1.5 rounds to 2, so NDCAMT gains 2 x 1000 and not the 1500 charged. Each line is rounded by
    // itself before it is added.
    AddLine({{"ITEM_PRICE", 1000}, {"ITEM_QTY", 1.5}, {"imldan", "kg"}});
    EXPECT_EQ(Mst("ITMCNT"), Currency(2));
    EXPECT_EQ(Mst("NDCAMT"), Currency(2000));
}

// A USE_PT line puts price times quantity, 3000 x 2, into PTITM and PTAMT. It stays out of the
// money to receive and out of the item count, which sees the second line alone.
TEST_F(BillTotalsLinesTest, LinesPaidWithPointsCountOnlyTheirListValue)
{
    AddLine({{"ITEM_PRICE", 3000}, {"ITEM_QTY", 2.0}, {"USE_PT", true}});
    AddLine({{"ITEM_PRICE", 5000}});
    EXPECT_EQ(Mst("PTITM"), Currency(6000));
    EXPECT_EQ(Mst("PTAMT"), Currency(6000));
    EXPECT_EQ(Mst("RCVAMT2"), Currency(5000));
    EXPECT_EQ(Mst("ITMCNT"), Currency(1));
}

TEST_F(BillTotalsLinesTest, ReductionsBeyondTheGrossLeaveNothingToTax)
{
    gConfig.CompanyCode = QStringLiteral("0035");
    // The line comes to 1000 - 1500 = -500. In the header DCSUM stops at the gross of 1000 and the
    // negative net and VAT become zero, but RCVAMT2 is not limited and keeps the -500.
    AddLine({{"ITEM_PRICE", 1000}, {"PTNDC", 1500}});   // split kept: -455 / -45
    EXPECT_EQ(Mst("SLAMT"), Currency(1000));
    EXPECT_EQ(Mst("DCSUM"), Currency(1000));
    EXPECT_EQ(Mst("TTAMT"), Currency());
    EXPECT_EQ(Mst("VTAMT"), Currency());
    EXPECT_EQ(Mst("RCVAMT2"), Currency(-500));
}

TEST_F(BillTotalsLinesTest, PointsPerLineOrByPaymentKind)
{
    // The line earns a fixed 10 points plus 5 % of 10000, together 510. In this mode PTONSUM stays
    // empty.
    AddLine({{"ITEM_PRICE", 10000}, {"PT_ON", true}, {"PT_PRICE", 10}, {"PT_RATIO", 5.0}, {"ITEM_PRICE1", 10000}});
    EXPECT_EQ(Mst("PTTMP"), Currency(510));
    EXPECT_EQ(Mst("PTONSUM"), Currency());

    // The mode is read at each sum and not stored with a line, so the 10000 line entered before
    // the switch counts in PTONSUM too. A line counts if it has PT_ON, no discount, and either its
    // list price or a typed price marked by DV_QTY.
    gConfig.PtMode = u'1';
    AddLine({{"ITEM_PRICE", 2000}, {"ITEM_PRICE1", 2500}, {"PT_ON", true}});              // price changed
    AddLine({{"ITEM_PRICE", 3000}, {"ITEM_PRICE1", 2500}, {"PT_ON", true}, {"DV_QTY", 1}}); // typed price
    AddLine({{"ITEM_PRICE", 4000}, {"ITEM_PRICE1", 4000}, {"PT_ON", true}, {"DC_AMT", 10}}); // discounted
    AddLine({{"ITEM_PRICE", 7000}, {"ITEM_PRICE1", 7000}});                                  // earns nothing
    EXPECT_EQ(Mst("PTONSUM"), Currency(10000 + 3000));
    EXPECT_EQ(Mst("PTTMP"), Currency(510));   // the line points no longer go there
}

TEST_F(BillTotalsLinesTest, DeletingALineSumsAgain)
{
    AddLine({{"ITEM_PRICE", 10000}});
    AddLine({{"ITEM_PRICE", 5000}});
    DM->vtb_DTL.First();
    DM->vtb_DTL.Delete();
    EXPECT_EQ(Mst("RCVAMT2"), Currency(5000));
    EXPECT_EQ(Mst("ITMCNT"), Currency(1));
    // The cursor has moved to the remaining line, so this removes it without repositioning.
    // Summing an empty table must write zeros, or the header would keep the 5000.
    DM->vtb_DTL.Delete();
    EXPECT_EQ(Mst("RCVAMT2"), Currency());
    EXPECT_EQ(Mst("BILL_AMT"), Currency());
}

TEST_F(BillTotalsLinesTest, BatchFlagDefersTheSum)
{
    DM->pbComputMode = true;
    AddLine({{"ITEM_PRICE", 10000}});
    AddLine({{"ITEM_PRICE", 5000}, {"DC_ON", true}, {"DC_RATIO", 10.0}});
    EXPECT_EQ(Dtl("DC_AMT"), Currency(500));   // lines are still priced
    EXPECT_EQ(Mst("RCVAMT2"), Currency());
    // The cursor is on the 5000 line, so that one goes and 10000 is left. Deleting respects the
    // batch flag just as posting does.
    DM->vtb_DTL.Delete();
    EXPECT_EQ(Mst("RCVAMT2"), Currency());
    DM->pbComputMode = false;
    // Clearing the flag does not sum by itself. Whoever ends a batch has to call the handler once,
    // or the header stays at its old values.
    DM->vtb_DTLAfterPost();
    EXPECT_EQ(Mst("RCVAMT2"), Currency(10000));
    EXPECT_EQ(Mst("BILL_AMT"), Currency(10000));
}

TEST_F(BillTotalsLinesTest, CursorStaysOnThePostedLineEvenWithRepeatedIndex)
{
    for (int price : {1000, 2000, 3000})
        AddLine({{"ITEM_PRICE", price}, {"ITEM_IDX", 101010}});
    TVirtualTable& dtl = DM->vtb_DTL;
    dtl.SetRecNo(2);
    // The sum walks the whole table and must come back by position. With three lines sharing
    // ITEM_IDX 101010, a search by key could land on the first. The total is 1000 + 2 x 2000 +
    // 3000.
    Put(dtl, {{"ITEM_QTY", 2.0}}, false);
    EXPECT_EQ(dtl.RecNo(), 2);
    EXPECT_EQ(Dtl("ITEM_PRICE"), Currency(2000));
    EXPECT_EQ(Mst("RCVAMT2"), Currency(8000));
}

TEST_F(BillTotalsLinesTest, FilterOfTheLineTable)
{
    TVirtualTable& dtl = DM->vtb_DTL;
    AddLine({{"ITEM_PRICE", 10000}, {"ITEM_IDX", 1}});
    AddLine({{"ITEM_PRICE", 500}, {"ITEM_IDX", 2}, {"PARENTID", 1}});
    // This filter hides the 500 line. The sum has to lift it to reach every line, so 10000 + 500 +
    // 2000 is expected afterwards.
    dtl.SetFilter([](const TRecordView& line) { return line.AsCurrency(QStringLiteral("ITEM_PRICE")) > Currency(900); });
    dtl.SetFiltered(true);
    ASSERT_EQ(dtl.RecordCount(), 1);
    AddLine({{"ITEM_PRICE", 2000}, {"ITEM_IDX", 3}});
    // Hidden lines count, and the filter is gone.
    EXPECT_EQ(Mst("RCVAMT2"), Currency(12500));
    EXPECT_FALSE(dtl.Filtered());
    EXPECT_EQ(dtl.RecordCount(), 3);

    // The course preview shows top lines only.
    gConfig.setcoursepreview = true;
    AddLine({{"ITEM_PRICE", 700}, {"ITEM_IDX", 4}, {"PARENTID", 3}});
    EXPECT_TRUE(dtl.Filtered());
    EXPECT_EQ(dtl.RecordCount(), 2);
    EXPECT_EQ(Mst("RCVAMT2"), Currency(13200));
    AddLine({{"ITEM_PRICE", 300}, {"ITEM_IDX", 5}});
    EXPECT_EQ(dtl.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger(), 5);
    EXPECT_EQ(Mst("RCVAMT2"), Currency(13500));

    gConfig.PosMode = u'0';
    Put(dtl, {{"ITEM_QTY", 2.0}}, false);
    EXPECT_FALSE(dtl.Filtered());
    EXPECT_EQ(dtl.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger(), 5);
}

TEST_F(BillTotalsLinesTest, WorkCopyCountsInTheBill)
{
    AddLine({{"ITEM_PRICE", 10000}, {"PT_ON", true}, {"PT_PRICE", 5}});
    // PT_PRICE is earned per unit: 5 for the bill line and 2 x 5 for this row make 15. pcSUM2
    // holds the work copy's share of the bill, 3000 x 2.
    Put(DM->vtb_DSV, {{"ITEM_PRICE", 3000}, {"ITEM_QTY", 2}, {"VAT_ON", true}, {"INCVAT_ON", true}, {"DCP_ON", true},
                      {"PT_ON", true}, {"PT_PRICE", 5}});
    EXPECT_EQ(DM->pcSUM2, Currency(6000));
    EXPECT_EQ(Mst("RCVAMT2"), Currency(16000));
    EXPECT_EQ(Mst("PTTMP"), Currency(15));
    EXPECT_EQ(Mst("ITMCNT"), Currency(1));   // items are counted over the line table only
    EXPECT_EQ(Mst("BILL_AMT"), Currency(16000));
    // A line change sums both sets again.
    AddLine({{"ITEM_PRICE", 1000}});
    EXPECT_EQ(Mst("RCVAMT2"), Currency(17000));
    DM->vtb_DSV.Delete();
    EXPECT_EQ(Mst("RCVAMT2"), Currency(11000));
    EXPECT_EQ(DM->pcSUM2, Currency());
}

TEST_F(BillTotalsLinesTest, WorkCopyCountsTowardPointsByPaymentKind)
{
    gConfig.PtMode = u'1';
    Put(DM->vtb_DSV, {{"ITEM_PRICE", 3000}, {"ITEM_PRICE1", 3000}, {"ITEM_QTY", 2}, {"VAT_ON", true},
                      {"INCVAT_ON", true}, {"PT_ON", true}});
    EXPECT_EQ(Mst("PTONSUM"), Currency(6000));
}

// The same figures on a bill line are limited to the gross. Here DCSUM keeps the full 1500, and
// the negative split of -455 and -45 goes into the header as it is.
TEST_F(BillTotalsLinesTest, WorkCopyAppliesNoReductionLimit)
{
    gConfig.CompanyCode = QStringLiteral("0035");
    Put(DM->vtb_DSV, {{"ITEM_PRICE", 1000}, {"ITEM_QTY", 1}, {"VAT_ON", true}, {"INCVAT_ON", true}, {"PTNDC", 1500}});
    EXPECT_EQ(Mst("SLAMT"), Currency(1000));
    EXPECT_EQ(Mst("DCSUM"), Currency(1500));
    EXPECT_EQ(Mst("TTAMT"), Currency(-455));
    EXPECT_EQ(Mst("VTAMT"), Currency(-45));
}

TEST_F(BillTotalsLinesTest, PartPaymentCopySums)
{
    TVirtualTable& prt = DM->vtb_PRT;
    Put(prt, {{"ITEM_PRICE", 11000}, {"ITEM_QTY", 1.0}, {"VAT_ON", true}, {"INCVAT_ON", true}});
    // Without INCVAT_ON the tax is added on top: 2 x 1000 gives 2000 net, 200 VAT and 2200 in
    // total. The first row's 11000 already contains its 1000.
    Put(prt, {{"ITEM_PRICE", 1000}, {"ITEM_QTY", 2.0}, {"VAT_ON", true}});
    EXPECT_EQ(Mst("PRTTMT"), Currency(11000 + 2200));
    EXPECT_EQ(Mst("PRTAMT"), Currency(10000 + 2000));
    EXPECT_EQ(Mst("PRTVAT"), Currency(1000 + 200));
    // The bill's own totals are not touched.
    EXPECT_EQ(Mst("RCVAMT2"), Currency());
    prt.First();
    prt.Delete();
    EXPECT_EQ(Mst("PRTTMT"), Currency(2200));
    prt.Delete();
    EXPECT_EQ(Mst("PRTTMT"), Currency());
}

TEST_F(BillTotalsLinesTest, RefreshSumsEveryTableAtOnce)
{
    DM->pbComputMode = true;
    AddLine({{"ITEM_PRICE", 10000}});
    DM->pbComputMode = false;
    // Posting here sums the part-payment copy alone, so the line entered under the batch flag is
    // still missing from RCVAMT2 until RefreshVTBS runs.
    Put(DM->vtb_PRT, {{"ITEM_PRICE", 2000}, {"ITEM_QTY", 1.0}, {"VAT_ON", false}});
    EXPECT_EQ(Mst("RCVAMT2"), Currency());
    ASSERT_TRUE(DM->RefreshVTBS());
    EXPECT_EQ(Mst("RCVAMT2"), Currency(10000));
    EXPECT_EQ(Mst("PRTTMT"), Currency(2000));
    EXPECT_EQ(Mst("BILL_AMT"), Currency(10000));
}

TEST_F(BillTotalsLinesTest, RefreshReportsAFailure)
{
    gConfig.PtMode = u'1';
    gConfig.PtStoreCash = 1e30f;   // points beyond any amount
    AddLine({{"ITEM_PRICE", 10000}, {"ITEM_PRICE1", 10000}, {"PT_ON", true}});
    // With the handler in place the overflow would already strike while the payment is posted.
    // Taking it off lets the row in, so that RefreshVTBS is the one to meet the error, log it and
    // return false.
    DM->vtb_SST.AfterPost = nullptr;   // book the row without its sums
    AddPayment(QStringLiteral("001"), 10000);
    DM->SetSaleTableEvents();
    EXPECT_FALSE(DM->RefreshVTBS());
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TDM.RefreshVTBS Error:"))) << Home().Log().toStdString();
}

} // namespace
