// The patterns are applied again when lines go from the bill.
#include "DiscountFixture.h"

namespace {

// Pattern 1 is spread over the lines by price, 1000 over 2000, 3000 and 5000 giving 200, 300 and
// 500. Pattern 2 is of kind "2" and becomes a payment row, so it never shows in PTNDC.
class PatternsAfterEditsTest : public DiscountTest {
protected:
    void SetUp() override
    {
        DiscountTest::SetUp();
        AddLine({.idx = 1, .price = 2000});
        AddLine({.idx = 2, .price = 3000, .more = {{"SECTION", 2}}});
        AddLine({.idx = 3, .price = 5000});
        AddPattern({.seq = 1, .amount = 1000});
        AddPattern({.seq = 2, .kind = QStringLiteral("2"), .amount = 500});
        ASSERT_EQ(Apply(1), 0);
        ASSERT_EQ(Apply(2), 0);
        ASSERT_TRUE(DM->ApplyPtnDC());
        ASSERT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), (QList<Currency>{200, 300, 500}));
    }
};

TEST_F(PatternsAfterEditsTest, RemovingALineSpreadsThePatternAgain)
{
    ASSERT_TRUE(GoToLine(3));
    ASSERT_TRUE(DM->ItemDelete());
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), (QList<Currency>{400, 600}));
    EXPECT_EQ(Mst("PTNSUM"), Currency(1000));
    EXPECT_EQ(Payments(), QStringList{"006:500:1:2"});
    EXPECT_FALSE(DM->vtb_DCM.Filtered());
}

TEST_F(PatternsAfterEditsTest, RemovingTheLastLineTakesThePatternsAway)
{
    for (int idx : {1, 2, 3}) {
        ASSERT_TRUE(GoToLine(idx));
        ASSERT_TRUE(DM->ItemDelete());
    }
    EXPECT_TRUE(DM->vtb_DCM.IsEmpty());
    EXPECT_TRUE(Payments().isEmpty());
    EXPECT_TRUE(DM->vtb_DCD.IsEmpty());
}

TEST_F(PatternsAfterEditsTest, ClearingUnsentLinesKeepsSentOnesDiscounted)
{
    ASSERT_TRUE(GoToLine(1));
    DM->vtb_DTL.Edit();
    // A CLOSE_NO marks the line as sent, so ItemClear keeps it. As the only line left it takes the
    // whole 1000.
    DM->vtb_DTL.FieldByName(QStringLiteral("CLOSE_NO")).SetAsInteger(1);
    DM->vtb_DTL.Post();
    ASSERT_TRUE(DM->ItemClear(true, true));
    EXPECT_EQ(Lines(), QStringList{"1:1"});
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), QList<Currency>{1000});
}

TEST_F(PatternsAfterEditsTest, RemovingASectionSpreadsThePatternAgain)
{
    gConfig.CurrSection = 2;
    ASSERT_TRUE(DM->SectItmClr());
    EXPECT_EQ(Lines(), (QStringList{"1:1", "3:1"}));
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), (QList<Currency>{286, 714}));
    // The payment rows went with the section; the pattern's row is booked again.
    EXPECT_EQ(Payments(), QStringList{"006:500:1:2"});
}

} // namespace
