// Product coupons: patterns applied to the lines set aside in the work copy.
#include "DiscountFixture.h"

namespace {

class ProductCouponTest : public DiscountTest {
protected:
    void SetUp() override
    {
        DiscountTest::SetUp();
        AddLine({.idx = 1, .price = 3000});
        AddLine({.idx = 2, .price = 7000});
        AddLine({.idx = 3, .price = 5000});
        // The coupon command sets the first two lines aside.
        for (int idx : {1, 2}) {
            // DtlToDsv(0) moves the line under the cursor, so the cursor has to be placed before
            // each call.
            ASSERT_TRUE(GoToLine(idx));
            ASSERT_TRUE(DM->DtlToDsv(0));
        }
        ASSERT_EQ(Lines(DM->vtb_DSV), (QStringList{"1:1", "2:1"}));
    }

    static QList<Currency> WorkCopyShares() { return Amounts(DM->vtb_DSV, "PTNDC"); }
    // Reads only the row the cursor is on. Tests with two coupons therefore compare DC_TOTAL
    // through Amounts, which returns one value per row.
    static Currency Total() { return DM->vtb_DCM.FieldByName(QStringLiteral("DC_TOTAL")).AsCurrency(); }
};

TEST_F(ProductCouponTest, AmountSpreadsOverTheSetAsideLinesOnly)
{
    AddPattern({.seq = 1, .amount = 1000});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // Split by row value: 1000 * 3000 / 10000 = 300 and 1000 * 7000 / 10000 = 700.
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{300, 700}));
    EXPECT_EQ(Total(), Currency(1000));
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), QList<Currency>{0});
    // The header counts the shares in the work copy too, although the one line left on the bill
    // carries 0.
    EXPECT_EQ(Mst("PTNSUM"), Currency(1000));
    EXPECT_FALSE(DM->pbComputMode);
}

// Every re-application works the shares out afresh: applying again, adding
// a unit, taking it off or removing the coupon never piles shares up.
TEST_F(ProductCouponTest, ReapplyingNeverAddsUp)
{
    AddPattern({.seq = 1, .amount = 1000});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // No unit was added in between, so the result must not change. Piling up would give 600 and
    // 1400 here.
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{300, 700}));
    EXPECT_EQ(Total(), Currency(1000));

    // A second Apply of the same pattern counts as a second unit: 2 * 1000 = 2000, again split
    // 3:7.
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{600, 1400}));
    EXPECT_EQ(Total(), Currency(2000));

    // A count of -1 takes one unit off. The smaller shares must replace the 600 and 1400 already
    // stored in the rows.
    ASSERT_EQ(Apply(1, -1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{300, 700}));

    ASSERT_TRUE(DM->DelDcSales());
    // The shares are checked after one more application, which finds no coupon left and has to
    // bring the rows and the header to zero.
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{0, 0}));
    EXPECT_EQ(Mst("PTNSUM"), Currency());
}

TEST_F(ProductCouponTest, TwoCouponsAddTheirShares)
{
    AddPattern({.seq = 1, .amount = 1000});
    AddPattern({.seq = 2, .rate = 10, .withItemDc = false});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    ASSERT_EQ(Apply(2), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // The rate is taken from the full row value, not from what the first coupon left: 300 + 10% of
    // 3000 = 600, and 700 + 10% of 7000 = 1400.
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{600, 1400}));
    EXPECT_EQ(Amounts(DM->vtb_DCM, "DC_TOTAL"), (QList<Currency>{1000, 1000}));
}

TEST_F(ProductCouponTest, ConfirmedUnitsStayWithTheBill)
{
    AddPattern({.seq = 1, .amount = 1000});
    ASSERT_EQ(Apply(1), 0);
    DM->vtb_DCM.Edit();
    DM->vtb_DCM.FieldByName(QStringLiteral("DPON")).SetAsBoolean(true);
    // One unit was applied and one is marked here, so no unit is left to spread over the work
    // copy.
    DM->vtb_DCM.FieldByName(QStringLiteral("DPOCNT")).SetAsInteger(1);
    DM->vtb_DCM.Post();
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{0, 0}));
}

// A rate coupon gives its rate of each line only when it does not combine
// with item discounts.
TEST_F(ProductCouponTest, RateCoupon)
{
    AddPattern({.seq = 1, .rate = 10, .withItemDc = false});
    AddPattern({.seq = 2, .rate = 20});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{300, 700}));
    ASSERT_EQ(Apply(2), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // At 20% the second coupon would have added 600 and 1400. It keeps its row in vtb_DCM, but
    // with a total of 0.
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{300, 700}));
    EXPECT_EQ(Amounts(DM->vtb_DCM, "DC_TOTAL"), (QList<Currency>{1000, 0}));
}

TEST_F(ProductCouponTest, ShareNeverPassesTheRowValue)
{
    AddPattern({.seq = 1, .amount = 15000});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // Split 3:7, 15000 would give 4500 and 10500. Each share is held to its row's value, and the
    // total shows the 10000 really given instead of the coupon's amount.
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{3000, 7000}));
    EXPECT_EQ(Total(), Currency(10000));
}

TEST_F(ProductCouponTest, RoundingRemainderGoesToTheFirstRow)
{
    // Takes the fixture's two lines out of the work copy, so that only the three equal rows added
    // below share the coupon.
    ASSERT_TRUE(DM->DsvToDtl(-1, false, false));
    AddLine({.idx = 4}, DM->vtb_DSV);
    AddLine({.idx = 5}, DM->vtb_DSV);
    AddLine({.idx = 6}, DM->vtb_DSV);
    AddPattern({.seq = 1, .amount = 1000});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // 1000 / 3 gives 333 for each row and leaves 1, which the first row takes. The shares thus add
    // up to the coupon exactly.
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{334, 333, 333}));
    EXPECT_EQ(Total(), Currency(1000));
}

TEST_F(ProductCouponTest, VoucherBooksOneRowWhateverTheReapplications)
{
    AddPattern({.seq = 4, .kind = QStringLiteral("4"), .amount = 5000});
    ASSERT_EQ(Apply(4), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(Payments(), QStringList{"007:5000:1:4"});
    ASSERT_EQ(Apply(4), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // The second unit raises the amount and the count of the same row, 5000 to 10000 and 1 to 2,
    // and adds no second row.
    EXPECT_EQ(Payments(), QStringList{"007:10000:2:4"});
    // A pattern of this kind is booked as a payment, so the rows get no share from it.
    EXPECT_EQ(WorkCopyShares(), (QList<Currency>{0, 0}));
}

TEST_F(ProductCouponTest, ConfirmedCouponComesBackWithTheLines)
{
    AddPattern({.seq = 1, .amount = 1000});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    EXPECT_TRUE(DM->vtb_DSV.IsEmpty());
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), (QList<Currency>{0, 300, 700}));
    // The line totals are net of the shares: 3000 - 300 = 2700 and 7000 - 700 = 6300.
    EXPECT_EQ(Amounts(DM->vtb_DTL, "TTAMT"), (QList<Currency>{5000, 2700, 6300}));
    EXPECT_EQ(Mst("PTNSUM"), Currency(1000));
}

TEST_F(ProductCouponTest, CancelledCouponLeavesNothingBehind)
{
    AddPattern({.seq = 1, .amount = 1000});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // The coupon screen's cancel: the unconfirmed row goes, the lines come back.
    ASSERT_TRUE(DM->DelDcSales());
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    // The lines are back on the bill by now, so this run has to leave them, too, without a share.
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), (QList<Currency>{0, 0, 0}));
    EXPECT_EQ(Mst("PTNSUM"), Currency());
}

} // namespace
