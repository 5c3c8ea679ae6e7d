// Discounts and free service given by hand, on the bill or the work copy.
#include "DiscountFixture.h"

namespace {

// One call of DiscountItems with the result expected on each line. The lists parts and discounts
// hold one entry per line, in the order the lines are added.
struct TManualCase {
    const char* name;
    std::vector<TDiscLine> lines;
    int unit;
    int amount;
    double ratio;
    // Only the share of the amount lands here, so a pure rate or unit discount leaves it at 0.
    QList<Currency> parts;       // DCAMT of each line
    // Unit discount times quantity, rate and amount share added up and held to the line's value:
    // 334 plus 10 percent of 1000 gives 434.
    QList<Currency> discounts;   // DC_AMT of each line, as priced
};

const std::vector<TDiscLine> kThreeOfThousand{{.idx = 1}, {.idx = 2}, {.idx = 3}};

class ManualDiscountTest : public DiscountTest, public ::testing::WithParamInterface<std::tuple<TManualCase, bool>> {
protected:
    // Has to follow the same flag that is passed to DiscountItems, or the checks would read the
    // table that was not discounted.
    TVirtualTable& Table() { return std::get<1>(GetParam()) ? DM->vtb_DTL : DM->vtb_DSV; }
};

TEST_P(ManualDiscountTest, SettingsOfTheLines)
{
    const TManualCase& c = std::get<0>(GetParam());
    const bool bill = std::get<1>(GetParam());
    for (const TDiscLine& line : c.lines)
        AddLine(line, Table());

    ASSERT_TRUE(DM->DiscountItems(Currency(c.unit), Currency(c.amount), c.ratio, bill)) << Home().Log().toStdString();
    EXPECT_EQ(Amounts(Table(), "DCAMT"), c.parts);
    EXPECT_EQ(Amounts(Table(), "DC_AMT"), c.discounts);
    // Three zeros mean removal, so DC_ON is then expected to be off.
    const bool discounted = c.unit != 0 || c.amount != 0 || c.ratio != 0;
    for (const TRecordView& r : Rows(Table())) {
        EXPECT_EQ(r.AsBoolean(QStringLiteral("DC_ON")), discounted);
        EXPECT_EQ(r.AsFloat(QStringLiteral("DC_RATIO")), c.ratio);
        EXPECT_EQ(r.AsCurrency(QStringLiteral("DC_PRICE")), Currency(c.unit));
    }
    EXPECT_FALSE(Table().Filtered());
    // The current row ends on the last line, for instance ITEM_SEQ 3 after three lines.
    EXPECT_EQ(Table().FieldByName(QStringLiteral("ITEM_SEQ")).AsInteger(), int(c.lines.size()));
}

// 1000 over three equal lines is 333 each with 1 left, which goes to the first line. With 3000 and
// 10 percent, the rate takes 100 of each 1000, so the amount share stops at 900.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManualDiscountTest,
    ::testing::Combine(
        ::testing::Values(
            TManualCase{"AmountSpreadRemainderFirst", kThreeOfThousand, 0, 1000, 0, {334, 333, 333}, {334, 333, 333}},
            TManualCase{"AmountByValue", {{.idx = 1, .price = 3000}, {.idx = 2, .price = 7000}}, 0, 1000, 0,
                        {300, 700}, {300, 700}},
            TManualCase{"Rate", kThreeOfThousand, 0, 0, 10, {0, 0, 0}, {100, 100, 100}},
            TManualCase{"Unit", {{.idx = 1, .qty = 2}}, 150, 0, 0, {0}, {300}},
            TManualCase{"RateAndAmount", kThreeOfThousand, 0, 1000, 10, {334, 333, 333}, {434, 433, 433}},
            TManualCase{"CappedByTheLine", kThreeOfThousand, 0, 3000, 10, {900, 900, 900}, {1000, 1000, 1000}},
            TManualCase{"NegativeAmount", kThreeOfThousand, 0, -1000, 0, {-334, -333, -333}, {-334, -333, -333}},
            TManualCase{"ClearsEverything", kThreeOfThousand, 0, 0, 0, {0, 0, 0}, {0, 0, 0}}),
        ::testing::Bool()),
    [](const auto& info) {
        // The table is part of the name because each case runs twice and test names must be
        // unique.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnBill" : "OnWorkCopy");
    });

class ManualTest : public DiscountTest {};

TEST_F(ManualTest, CancelledAndExcludedLinesAreLeftAlone)
{
    AddLine({.idx = 1, .qty = -1, .cancelled = true});
    AddLine({.idx = 2, .dcp = false});
    AddLine({.idx = 3, .price = 2000});
    ASSERT_TRUE(DM->DiscountItems(Currency(), Currency(1000), 0, true));
    EXPECT_EQ(Texts(DM->vtb_DTL, "DC_ON"), (QStringList{"False", "False", "True"}));
    // The first two lines drop out of the spread as well, so the third takes the whole 1000.
    EXPECT_EQ(Amounts(DM->vtb_DTL, "DCAMT"), (QList<Currency>{0, 0, 1000}));
}

TEST_F(ManualTest, AllZeroClearsAnEarlierDiscount)
{
    AddLine({.idx = 1});
    ASSERT_TRUE(DM->DiscountItems(Currency(100), Currency(200), 5, true));
    // 100 for the unit, 200 for the amount and 5 percent of 1000 make 350.
    ASSERT_EQ(Mst("DCAMT"), Currency(350));
    ASSERT_TRUE(DM->DiscountItems(Currency(), Currency(), 0, true));
    EXPECT_EQ(Texts(DM->vtb_DTL, "DC_ON"), QStringList{"False"});
    EXPECT_EQ(Amounts(DM->vtb_DTL, "DCAMT"), QList<Currency>{0});
    EXPECT_EQ(Amounts(DM->vtb_DTL, "DC_PRICE"), QList<Currency>{0});
    // The line's discount itself goes with it, and the bill's.
    EXPECT_EQ(Amounts(DM->vtb_DTL, "DC_AMT"), QList<Currency>{0});
    EXPECT_EQ(Mst("DCAMT"), Currency());
    EXPECT_EQ(Amounts(DM->vtb_DTL, "TTAMT"), QList<Currency>{1000});
}

TEST_F(ManualTest, EmptyTableAnswersFalse)
{
    EXPECT_FALSE(DM->DiscountItems(Currency(), Currency(), 10, true));
    EXPECT_FALSE(DM->DiscountItems(Currency(), Currency(), 10, false));
    EXPECT_FALSE(DM->ServiceItems(true, true));
    EXPECT_FALSE(DM->ServiceItems(true, false));
    // An empty table is refused without a log entry, unlike an amount that finds no line to carry
    // it.
    EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(ManualTest, AmountWithoutEligibleLineFailsBeforeAnyChange)
{
    AddLine({.idx = 1, .dcp = false});
    AddLine({.idx = 2, .cancelled = true});
    // Unit and rate are given too, so DC_ON staying off shows that the call fails before it marks
    // a line for either of them.
    EXPECT_FALSE(DM->DiscountItems(Currency(50), Currency(1000), 10, true));
    EXPECT_EQ(Texts(DM->vtb_DTL, "DC_ON"), (QStringList{"False", "False"}));
    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("TDM.DiscountItems Error:")));
    EXPECT_FALSE(DM->vtb_DTL.ControlsDisabled());
}

TEST_F(ManualTest, ServiceOnEveryLineAndOffAgain)
{
    AddLine({.idx = 1, .price = 2000});
    AddLine({.idx = 2, .dcp = false});
    AddLine({.idx = 3, .qty = -1, .cancelled = true});
    // Starts on the middle line so that a cursor not put back would show.
    ASSERT_TRUE(GoToLine(2));
    ASSERT_TRUE(DM->ServiceItems(true, true));
    EXPECT_EQ(Texts(DM->vtb_DTL, "SV_ON"), (QStringList{"True", "True", "True"}));
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger(), 2);
    EXPECT_EQ(Mst("RCVAMT2"), Currency());
    ASSERT_TRUE(DM->ServiceItems(false, true));
    EXPECT_EQ(Texts(DM->vtb_DTL, "SV_ON"), (QStringList{"False", "False", "False"}));
    // 2000 and 1000 are due again; the cancelled line adds nothing.
    EXPECT_EQ(Mst("RCVAMT2"), Currency(3000));
}

TEST_F(ManualTest, ServiceOnTheWorkCopyComesBackServed)
{
    AddLine({.idx = 1, .qty = 2});
    ASSERT_TRUE(GoToLine(1));
    // Sets aside one of the two units. Only that one is served, and it returns as a line of its
    // own while the other is still charged.
    ASSERT_TRUE(DM->DtlToDsv(1));
    ASSERT_TRUE(DM->ServiceItems(true, false));
    ASSERT_TRUE(DM->DsvToDtl(-1, false, true));
    EXPECT_EQ(Lines(), (QStringList{"1:1", "2:1s"}));
    EXPECT_EQ(Mst("SVAMT"), Currency(1000));
}

} // namespace
