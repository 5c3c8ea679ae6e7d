// The bill header's before-post: amount to pay, change, hand-back, the points
// the bill earns and the member's balances after the sale.
#include "SaleFixture.h"

namespace {

using BillTotalsHeaderTest = SaleTest;

// Reads a header field as a whole number, for the point and count fields; amounts go through Mst()
// as Currency.
qint64 Whole(const char* field)
{
    return DM->vtb_MST.FieldByName(QLatin1String(field)).AsInteger();
}

TEST_F(BillTotalsHeaderTest, AutomaticCutAndTheChange)
{
    gConfig.AutoCutPoint = 10;
    AddLine({{"ITEM_PRICE", 12340}});
    // The cut takes the 40 off 12340 and keeps it in autocutamt, so BILL_AMT and the cut still add
    // up to the line total.
    EXPECT_EQ(Mst("BILL_AMT"), Currency(12300));
    EXPECT_EQ(Mst("autocutamt"), Currency(40));
    AddPayment(QStringLiteral("001"), 13000);
    EXPECT_EQ(Mst("CHANGE"), Currency(700));
    EXPECT_EQ(Mst("BILL_AMT"), Currency(12300));
    // The cut of the post before is what the change adds back.
    Put(DM->vtb_MST, {{"autocutamt", 0}}, false);
    // The change is what was received, less the uncut total, plus the cut stored by the previous
    // post. With that cut set to 0 it is 13000 - 12340 = 660.
    EXPECT_EQ(Mst("CHANGE"), Currency(660));
    // An empty Put() changes no field and just posts the header again. The post before had stored
    // the cut of 40 anew, so the change is back at 13000 - 12340 + 40 = 700.
    Put(DM->vtb_MST, {}, false);
    EXPECT_EQ(Mst("CHANGE"), Currency(700));
}

TEST_F(BillTotalsHeaderTest, CutOfAReturnGoesTowardZero)
{
    gConfig.AutoCutPoint = 5;
    AddLine({{"ITEM_PRICE", 12340}, {"ITEM_QTY", -1.0}});
    // Cutting toward zero turns -12340 into -12300; rounding down would have made it -12400.
    EXPECT_EQ(Mst("BILL_AMT"), Currency(-12300));
    EXPECT_EQ(Mst("autocutamt"), Currency(-40));
    Put(DM->vtb_MST, {{"RCVAMT2", QVariant::fromValue(Currency::fromRaw(123456789))}}, false);   // 12,345.6789
    EXPECT_EQ(Mst("BILL_AMT"), Currency(12300));
    // Currency keeps four decimals and the cut loses none of them: 12345.6789 - 12300 = 45.6789,
    // which is 456789 raw.
    EXPECT_EQ(Mst("autocutamt"), Currency::fromRaw(456789));
}

TEST_F(BillTotalsHeaderTest, ChangeIsNeverNegative)
{
    AddLine({{"ITEM_PRICE", 10000}});
    EXPECT_EQ(Mst("CHANGE"), Currency());
    AddPayment(QStringLiteral("001"), 4000);
    // With 4000 paid of 10000 the difference is -6000, and the change is held at zero. The next
    // payment brings the total to 11000 and gives a change of 1000.
    EXPECT_EQ(Mst("CHANGE"), Currency());
    AddPayment(QStringLiteral("001"), 7000);
    EXPECT_EQ(Mst("CHANGE"), Currency(1000));
    EXPECT_EQ(Mst("RTAMT"), Currency(1000));
}

TEST_F(BillTotalsHeaderTest, HandBackLeavesOutReceivablesAndBookedChange)
{
    AddLine({{"ITEM_PRICE", 10000}});
    AddPayment(QStringLiteral("001"), 15000);
    AddPayment(QStringLiteral("016"), 2000);
    AddPayment(QStringLiteral("014"), 1000);
    EXPECT_EQ(Mst("RECVAMT"), Currency(17000));
    // The three payments add up to 18000, of which RECVAMT holds 17000. The 014 amount, the bill
    // and the 016 amount then come off, leaving 4000 to hand back.
    EXPECT_EQ(Mst("RTAMT"), Currency(17000 - 1000 - 10000 - 2000));
    // A rounding cut among the payments hands nothing back.
    AddPayment(QStringLiteral("011"), 10);
    EXPECT_EQ(Mst("RTAMT"), Currency());
}

TEST_F(BillTotalsHeaderTest, NoHandBackWhileThePaymentRowIsAnEventCoupon)
{
    AddLine({{"ITEM_PRICE", 10000}});
    AddPayment(QStringLiteral("001"), 15000);
    EXPECT_EQ(Mst("RTAMT"), Currency(5000));
    // 16000 received against 10000 would leave 6000, but with a 010 row as the current payment the
    // hand-back is zero, and the 5000 from before goes too.
    AddPayment(QStringLiteral("010"), 1000);
    EXPECT_EQ(Mst("RECVAMT"), Currency(16000));
    EXPECT_EQ(Mst("RTAMT"), Currency());
}

TEST_F(BillTotalsHeaderTest, VoucherChangeAllowance)
{
    AddLine({{"ITEM_PRICE", 15000}});
    // gi_change caps the change: 20000 paid on 15000 is 5000 over, of which 4000 is allowed.
    gi_change = 4000;
    AddPayment(QStringLiteral("007"), 20000);
    EXPECT_EQ(Mst("CHANGE"), Currency(4000));
    EXPECT_EQ(Mst("RTAMT"), Currency());   // the change before this post
    // RTAMT uses the change stored by the previous post, so it lags one post behind and a second
    // post is needed before it shows 4000.
    Put(DM->vtb_MST, {}, false);
    EXPECT_EQ(Mst("RTAMT"), Currency(4000));
    AddPayment(QStringLiteral("016"), -4000);
    EXPECT_EQ(Mst("RTAMT"), Currency());
    // Within the allowance the change is what was paid over.
    gi_change = 0;
    // Removes the 016 row added last, leaving the 20000 voucher alone. The excess of 5000 is then
    // below the allowance of 10000 and is given in full.
    DM->vtb_SST.Last();
    DM->vtb_SST.Delete();
    gi_change = 10000;
    Put(DM->vtb_MST, {}, false);
    EXPECT_EQ(Mst("CHANGE"), Currency(5000));
}

TEST_F(BillTotalsHeaderTest, PointsPerLineScaledByThePartNotPaidWithPoints)
{
    AddLine({{"ITEM_PRICE", 10000}, {"PT_ON", true}, {"PT_RATIO", 10.0}});
    EXPECT_EQ(Whole("PTSUM"), 1000);
    AddPayment(QStringLiteral("005"), 2000);
    EXPECT_EQ(Whole("PTUSE"), 2000);
    // Points are earned on the share not paid with points: 1000 x (10000 - 2000) / 10000 = 800.
    EXPECT_EQ(Whole("PTSUM"), 800);
    AddPayment(QStringLiteral("011"), 1000);   // the cut stays in the divisor
    EXPECT_EQ(Mst("BILL_AMT"), Currency(9000));
    // The cut lowers the amount to pay to 9000 and the 2000 paid in points comes off that, giving
    // 7000, while the divisor stays the uncut 10000.
    EXPECT_EQ(Whole("PTSUM"), 700);   // 1000 x 7000 / 10000
}

TEST_F(BillTotalsHeaderTest, PointLimits)
{
    // The minimum is inclusive: a bill of 8000 earns nothing, and one of exactly 10000 earns on
    // both lines, 800 + 200 = 1000.
    gConfig.PtLeastSett = 10000;
    AddLine({{"ITEM_PRICE", 8000}, {"PT_ON", true}, {"PT_RATIO", 10.0}});
    EXPECT_EQ(Whole("PTSUM"), 0);
    AddLine({{"ITEM_PRICE", 2000}, {"PT_ON", true}, {"PT_RATIO", 10.0}});
    EXPECT_EQ(Whole("PTSUM"), 1000);
    // The store's maximum is applied to the finished sum, so 1000 becomes 300.
    gConfig.PtMaxStore = 300;
    Put(DM->vtb_MST, {}, false);
    EXPECT_EQ(Whole("PTSUM"), 300);
}

TEST_F(BillTotalsHeaderTest, NoPointsOnCouponsOrRatePatterns)
{
    AddLine({{"ITEM_PRICE", 10000}, {"PT_ON", true}, {"PT_RATIO", 10.0}});
    EXPECT_EQ(Whole("PTSUM"), 1000);
    // With this setting on, the row in vtb_DCM cancels the bill's points. With it off, the row's
    // rate decides: rounded to a whole number, 0.5 gives 0 and the points stay, 0.6 gives 1 and
    // they are dropped.
    gConfig.PtSaveOnStock = true;
    Put(DM->vtb_DCM, {{"SEQ", 1}, {"DPSEQ", 7}, {"DPDCRT", 0.5}, {"DPDAMT", 1000}});
    Put(DM->vtb_MST, {}, false);
    EXPECT_EQ(Whole("PTSUM"), 0);
    gConfig.PtSaveOnStock = false;
    Put(DM->vtb_MST, {}, false);
    EXPECT_EQ(Whole("PTSUM"), 1000);   // a rate of 0.5 rounds to 0
    Put(DM->vtb_DCM, {{"DPDCRT", 0.6}}, false);
    Put(DM->vtb_MST, {}, false);
    EXPECT_EQ(Whole("PTSUM"), 0);
}

TEST_F(BillTotalsHeaderTest, NoPointsWithoutItemsOrWithTheMembersRate)
{
    // The line itself is worth 3500 and 350 points, kept in PTTMP, but 0.35 kg adds nothing to
    // ITMCNT, and with a count of zero PTSUM stays zero.
    AddLine({{"ITEM_PRICE", 10000}, {"ITEM_QTY", 0.35}, {"imldan", "kg"}, {"PT_ON", true}, {"PT_RATIO", 10.0}});
    EXPECT_EQ(Whole("PTTMP"), 350);
    EXPECT_EQ(Whole("ITMCNT"), 0);
    EXPECT_EQ(Whole("PTSUM"), 0);
    // With the member's own rate the points are the store's to compute.
    Put(DM->vtb_MST, {{"PSRT", 2.0}, {"PTSUM", 55}}, false);
    AddLine({{"ITEM_PRICE", 10000}, {"PT_ON", true}, {"PT_RATIO", 10.0}});
    EXPECT_EQ(Whole("PTSUM"), 55);
}

TEST_F(BillTotalsHeaderTest, MemberBalancesAfterTheSale)
{
    // PT_PRICE gives the line a fixed 100 points instead of a percentage, and these too are scaled
    // down by the 500 paid with points.
    AddLine({{"ITEM_PRICE", 10000}, {"PT_ON", true}, {"PT_PRICE", 100}});
    Put(DM->vtb_MST, {{"POINT", 2000}, {"STOCK", 30000}, {"PREPAY", 50000}}, false);
    AddPayment(QStringLiteral("005"), 500);
    AddPayment(QStringLiteral("014"), 4000);
    AddPayment(QStringLiteral("008"), 3000);
    // An amount entered on the screen does not post the header by itself, so the empty Put() below
    // is needed to bring it into PPEXT.
    DM->ScreenAmounts.Pryamt = Currency(10000);
    Put(DM->vtb_MST, {}, false);
    EXPECT_EQ(Whole("PTSUM"), 95);   // 100 x 9500 / 10000
    EXPECT_EQ(Mst("PTEXT"), Currency(2000 - 500 + 95));
    EXPECT_EQ(Mst("STEXT"), Currency(26000));
    EXPECT_EQ(Mst("PPEXT"), Currency(50000 - 3000 + 10000));
    // With PreOption at 1 PPEXT stays at the member's 50000, although the 008 payment and Pryamt
    // are both still set.
    DM->ScreenAmounts.PreOption = 1;
    Put(DM->vtb_MST, {}, false);
    EXPECT_EQ(Mst("PPEXT"), Currency(50000));
}

TEST_F(BillTotalsHeaderTest, ReturnCountsTheOtherWay)
{
    // PSRT is set so that the 100 in PTSUM is kept as entered and not worked out from the lines.
    Put(DM->vtb_MST, {{"RT_ON", true}, {"POINT", 2000}, {"STOCK", 30000}, {"PREPAY", 50000}, {"PSRT", 1.0},
                      {"PTSUM", 100}}, false);
    AddLine({{"ITEM_PRICE", 10000}});
    AddPayment(QStringLiteral("005"), 500);
    AddPayment(QStringLiteral("014"), 4000);
    AddPayment(QStringLiteral("008"), 3000);
    DM->ScreenAmounts.Pryamt = Currency(1000);
    Put(DM->vtb_MST, {}, false);
    // Points paid come back and points earned are taken away: 2000 + 500 - 100. The receivable
    // grows by 4000, and the prepaid balance gets 3000 back, but Pryamt is added just as on a
    // sale: 50000 + 3000 + 1000.
    EXPECT_EQ(Mst("PTEXT"), Currency(2400));
    EXPECT_EQ(Mst("STEXT"), Currency(34000));
    EXPECT_EQ(Mst("PPEXT"), Currency(54000));
}

TEST_F(BillTotalsHeaderTest, PointCardRowEarnsNothingOnTheMember)
{
    AddLine({{"ITEM_PRICE", 10000}, {"PT_ON", true}, {"PT_RATIO", 10.0}});
    Put(DM->vtb_MST, {{"POINT", 2000}}, false);
    EXPECT_EQ(Mst("PTEXT"), Currency(3000));
    // The row carries no amount and still clears the 1000 points earned, so the member's balance
    // returns from 3000 to 2000.
    AddPayment(QStringLiteral("013"), 0, {{"COMPUT_ON", false}});
    EXPECT_EQ(Whole("PTSUM"), 0);
    EXPECT_EQ(Mst("PTEXT"), Currency(2000));
}

} // namespace
