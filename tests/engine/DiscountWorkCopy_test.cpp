// The discount work copy: lines set aside in vtb_DSV and brought back.
#include "DiscountFixture.h"

namespace {

// Each test builds its own bill. The sums rest on a default price of 1000 for lines that name
// none, as in 3 * 1000 - 100 = 2900.
class WorkCopyTest : public DiscountTest {};

TEST_F(WorkCopyTest, OneStepOutAndBackDiscountedStandsBesideTheRest)
{
    AddLine({.idx = 1, .qty = 3});
    ASSERT_TRUE(GoToLine(1));

    // Mode 1 moves one step, here a single unit, and leaves the other two on the bill under the
    // same index.
    ASSERT_TRUE(DM->DtlToDsv(1));
    EXPECT_EQ(Lines(DM->vtb_DSV), QStringList{"1:1"});
    EXPECT_EQ(Lines(), QStringList{"1:2"});

    ASSERT_TRUE(DM->DiscountItems(Currency(), Currency(), 10, false));
    // -1 brings every row back, and true lets the rows keep their discount flag. That flag is what
    // stops the unit from joining the two undiscounted ones.
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    EXPECT_TRUE(DM->vtb_DSV.IsEmpty());
    // The unit stands on a line of its own, under an index of its own.
    EXPECT_EQ(Lines(), (QStringList{"1:2", "2:1d"}));
    EXPECT_EQ(Texts(DM->vtb_DTL, "ITEM_SEQ"), (QStringList{"1", "2"}));
    EXPECT_EQ(Amounts(DM->vtb_DTL, "DC_AMT"), (QList<Currency>{0, 100}));
    EXPECT_EQ(Mst("DCAMT"), Currency(100));
    EXPECT_EQ(Mst("RCVAMT2"), Currency(2900));
}

TEST_F(WorkCopyTest, UnitBackWithoutFlagsJoinsTheRestOfItsLine)
{
    AddLine({.idx = 1, .qty = 3});
    ASSERT_TRUE(GoToLine(1));
    ASSERT_TRUE(DM->DtlToDsv(1));
    // Mode 1 returns one step as well. With the flags dropped, nothing sets the unit apart from
    // its line, so the quantities add up to 3 again.
    ASSERT_TRUE(DM->DsvToDtl(1, false, false));
    EXPECT_EQ(Lines(), QStringList{"1:3"});
    EXPECT_TRUE(DM->vtb_DSV.IsEmpty());
}

TEST_F(WorkCopyTest, StepOfAJoinedLineMovesItsJoinSize)
{
    // JOINITEM_CODE is the step size: the bill goes from 5 to 3 to 1, and the last call takes the
    // single unit left.
    AddLine({.idx = 1, .qty = 5, .more = {{"JOINITEM_CODE", 2}}});
    ASSERT_TRUE(GoToLine(1));
    ASSERT_TRUE(DM->DtlToDsv(1));
    EXPECT_EQ(Lines(DM->vtb_DSV), QStringList{"1:2"});
    EXPECT_EQ(Lines(), QStringList{"1:3"});
    ASSERT_TRUE(DM->DtlToDsv(1));
    ASSERT_TRUE(DM->DtlToDsv(1));   // one left, less than a step: it all goes
    EXPECT_EQ(Lines(DM->vtb_DSV), QStringList{"1:5"});
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
}

// Units discounted at different settings keep lines of their own; equal
// settings share one.
struct TRejoinCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    double firstRatio;
    double secondRatio;
    // The expected bill in table order as index:quantity, with d for a discounted line. The
    // discounts below follow the same order.
    QStringList lines;
    QList<Currency> discounts;
};

class WorkCopyRejoinTest : public DiscountTest, public ::testing::WithParamInterface<TRejoinCase> {};

TEST_P(WorkCopyRejoinTest, DiscountedUnitsJoinOnlyEqualSettings)
{
    const TRejoinCase& c = GetParam();
    AddLine({.idx = 1, .qty = 2});
    ASSERT_TRUE(GoToLine(1));
    ASSERT_TRUE(DM->DtlToDsv(1));
    ASSERT_TRUE(DM->DiscountItems(Currency(), Currency(), c.firstRatio, false));
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    // The undiscounted unit now.
    DM->vtb_DTL.First();
    // After the first round trip the bill holds 1:1 and 2:1d. This makes sure the cursor is on the
    // plain unit, since DtlToDsv(0) would otherwise take the discounted one out again.
    ASSERT_FALSE(DM->vtb_DTL.FieldByName(QStringLiteral("DC_ON")).AsBoolean());
    ASSERT_TRUE(DM->DtlToDsv(0));
    ASSERT_TRUE(DM->DiscountItems(Currency(), Currency(), c.secondRatio, false));
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));

    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Amounts(DM->vtb_DTL, "DC_AMT"), c.discounts);
    Currency total;
    for (Currency d : c.discounts)
        total += d;
    EXPECT_EQ(Mst("DCAMT"), total);
}

INSTANTIATE_TEST_SUITE_P(Rates, WorkCopyRejoinTest,
                         ::testing::Values(TRejoinCase{"SameRate", 10, 10, {"2:2d"}, {200}},
                                           TRejoinCase{"OtherRate", 10, 20, {"2:1d", "1:1d"}, {100, 200}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkCopyTest, ChildMovesWithItsParentAndSiblingsEachOnce)
{
    AddLine({.idx = 10, .price = 5000, .set = true});
    AddLine({.idx = 11, .price = 0, .code = QStringLiteral("B01"), .parent = 10, .set = true});
    AddLine({.idx = 20});
    AddLine({.idx = 12, .price = 0, .code = QStringLiteral("C01"), .parent = 10, .set = true});
    ASSERT_TRUE(GoToLine(12));

    ASSERT_TRUE(DM->DtlToDsv(0));
    EXPECT_EQ(Lines(DM->vtb_DSV), (QStringList{"10:1", "11:1", "12:1"}));
    EXPECT_EQ(Lines(), QStringList{"20:1"});
    EXPECT_EQ(Texts(DM->vtb_DTL, "ITEM_SEQ"), QStringList{"1"});

    DM->vtb_DSV.Last();
    // Mode 0 on a child brings the whole set back. The last argument puts the service flag on each
    // returning row, shown as s.
    ASSERT_TRUE(DM->DsvToDtl(0, false, true));
    EXPECT_TRUE(DM->vtb_DSV.IsEmpty());
    EXPECT_EQ(Lines(), (QStringList{"20:1", "10:1s", "11:1s", "12:1s"}));
}

TEST_F(WorkCopyTest, SetLineWithoutPriceMovesAlone)
{
    // The parent's price decides: at 5000 in the test above the children went along, at 0 the
    // child stays on the bill.
    AddLine({.idx = 10, .price = 0, .set = true});
    AddLine({.idx = 11, .price = 0, .parent = 10, .set = true});
    ASSERT_TRUE(GoToLine(10));
    ASSERT_TRUE(DM->DtlToDsv(0));
    EXPECT_EQ(Lines(DM->vtb_DSV), QStringList{"10:1"});
    EXPECT_EQ(Lines(), QStringList{"11:1"});
}

TEST_F(WorkCopyTest, SelectAllTwiceTakesTheFlagsOffAndJoinsEqualLines)
{
    AddLine({.idx = 1, .more = {{"DC_ON", true}, {"DC_RATIO", 10.0}}});
    AddLine({.idx = 2});
    AddLine({.idx = 3, .code = QStringLiteral("B01"), .more = {{"SV_ON", true}}});

    ASSERT_TRUE(DM->DtlToDsv(-1));
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_EQ(Lines(DM->vtb_DSV), (QStringList{"1:1d", "2:1", "3:1s"}));

    ASSERT_TRUE(DM->DsvToDtl(-1, false, false));
    EXPECT_TRUE(DM->vtb_DTL.Filtered());
    EXPECT_TRUE(DM->vtb_DSV.IsEmpty());
    EXPECT_EQ(Lines(), (QStringList{"1:2", "3:1"}));
}

// Weighed lines keep their exact quantity: they stay on the bill.
TEST_F(WorkCopyTest, WeighedLinesStayOnTheBillWithTheirExactQuantity)
{
    AddLine({.idx = 1, .qty = 0.4});
    AddLine({.idx = 2, .qty = 2.5});
    for (int idx : {1, 2}) {
        for (int mode : {0, 1}) {
            ASSERT_TRUE(GoToLine(idx));
            // Both modes report success although nothing moves, so true does not mean that a line
            // was set aside.
            ASSERT_TRUE(DM->DtlToDsv(mode));
        }
    }
    EXPECT_TRUE(DM->vtb_DSV.IsEmpty());
    EXPECT_EQ(Lines(), (QStringList{"1:0.4", "2:2.5"}));
}

TEST_F(WorkCopyTest, SelectAllLeavesWeighedLinesRenumbered)
{
    AddLine({.idx = 1, .qty = 2});
    AddLine({.idx = 2, .qty = 1.25});
    AddLine({.idx = 3});
    DM->vtb_DTL.First();
    ASSERT_TRUE(DM->DtlToDsv(-1));
    EXPECT_EQ(Lines(DM->vtb_DSV), (QStringList{"1:2", "3:1"}));
    EXPECT_EQ(Lines(), QStringList{"2:1.25"});
    EXPECT_EQ(Texts(DM->vtb_DTL, "ITEM_SEQ"), QStringList{"1"});
    // The header still counts the lines set aside: 2 * 1000 + 1000 in the work copy, plus 1.25 *
    // 1000 on the bill.
    EXPECT_EQ(Mst("RCVAMT2"), Currency(3000) + Currency(1250));
}

TEST_F(WorkCopyTest, LineOfNoQuantityDoesNotMove)
{
    AddLine({.idx = 1, .qty = -1, .cancelled = true});
    ASSERT_TRUE(GoToLine(1));
    ASSERT_TRUE(DM->DtlToDsv(0));
    EXPECT_TRUE(DM->vtb_DSV.IsEmpty());
    EXPECT_EQ(Lines(), QStringList{"1:-1"});
}

TEST_F(WorkCopyTest, EmptyWorkCopyStillSumsAndSwitchesTheFilterOn)
{
    AddLine({.idx = 1, .price = 2500});
    // The stored sum is wiped and the filter switched off, so the values checked below can only
    // come from DsvToDtl, which has to do both even with no row to bring back.
    DM->vtb_MST.Edit();
    DM->vtb_MST.FieldByName(QStringLiteral("RCVAMT2")).SetAsCurrency(Currency());
    DM->vtb_MST.Post();
    DM->vtb_DTL.SetFiltered(false);

    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    EXPECT_TRUE(DM->vtb_DTL.Filtered());
    EXPECT_EQ(Lines(), QStringList{"1:1"});
    EXPECT_EQ(Mst("RCVAMT2"), Currency(2500));
}

TEST_F(WorkCopyTest, ReturningRowKeepsItsDiscountAndServiceValues)
{
    AddLine({.idx = 1, .price = 2000});
    ASSERT_TRUE(GoToLine(1));
    ASSERT_TRUE(DM->DtlToDsv(0));
    // The first argument is an amount, the third a rate. With a quantity of 1, DC_PRICE and DC_AMT
    // are both 300, and the line total is 2000 - 300 = 1700.
    ASSERT_TRUE(DM->DiscountItems(Currency(300), Currency(), 0, false));
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    ASSERT_TRUE(GoToLine(1));
    EXPECT_EQ(Dtl("DC_PRICE"), Currency(300));
    EXPECT_EQ(Dtl("DC_AMT"), Currency(300));
    EXPECT_EQ(Dtl("TTAMT"), Currency(1700));
}

// A line's coupon share goes with the units it belongs to: a unit taken out
// takes its part, the rest keeps the rest, and back on the bill the shares
// still add up to the coupon once.
TEST_F(WorkCopyTest, ACouponShareSplitsWithTheQuantity)
{
    AddLine({.idx = 1, .price = 1000, .qty = 3});
    AddPattern({.seq = 1, .rate = 10});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    ASSERT_TRUE(GoToLine(1));
    ASSERT_EQ(Dtl("PTNDC"), Currency(300));
    // Adds up both tables, because a split share lies partly in each. The sum must stay 300
    // wherever the units are.
    const auto shares = [] {
        Currency sum;
        for (const Currency& c : Amounts(DM->vtb_DTL, "PTNDC") + Amounts(DM->vtb_DSV, "PTNDC"))
            sum += c;
        return sum;
    };

    // The share of 300 covers three units, so the one taken out carries 100 and the two left keep
    // 200.
    ASSERT_TRUE(DM->DtlToDsv(1));
    EXPECT_EQ(Amounts(DM->vtb_DSV, "PTNDC"), QList<Currency>{100});
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), QList<Currency>{200});
    ASSERT_TRUE(DM->DiscountItems(Currency(), Currency(), 10, false));
    ASSERT_TRUE(DM->DsvToDtl(-1, true, false));
    // The item discount given in the work copy must not change the coupon share of the unit.
    EXPECT_EQ(shares(), Currency(300));
    EXPECT_EQ(Mst("PTNSUM"), Currency(300));

    // Taken out whole and back without flags, it joins the rest with its share.
    DM->vtb_DTL.Last();
    ASSERT_TRUE(DM->DtlToDsv(0));
    // With its flags dropped the unit joins the other two, and its 100 must be added to their 200,
    // neither lost nor counted twice.
    ASSERT_TRUE(DM->DsvToDtl(-1, false, false));
    EXPECT_EQ(shares(), Currency(300));
    EXPECT_EQ(Mst("PTNSUM"), Currency(300));
}

} // namespace
