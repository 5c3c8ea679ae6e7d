// The manual point screen's arithmetic: points for an amount, the amount for
// points, decimal rates.
#include "screens/members/PointRates.h"

#include <gtest/gtest.h>

namespace {

// The rate stays text as it would be typed, so a case can hold a fraction, a negative or a word
// that is no number.
struct RateCase {
    qint64 amount;
    const char* rate;
    qint64 points;
};

class PointsForAmountTest : public testing::TestWithParam<RateCase> {};

// The rate is a percentage and the fraction of a point is dropped, not rounded: 12345 at 2.5 gives
// 308.625 and counts as 308.
TEST_P(PointsForAmountTest, CutsTowardZero)
{
    const RateCase c = GetParam();
    EXPECT_EQ(PointsForAmount(c.amount, QString::fromLatin1(c.rate)), c.points);
}

INSTANTIATE_TEST_SUITE_P(Rates, PointsForAmountTest,
                         testing::Values(RateCase{12345, "5", 617}, RateCase{12345, "2.5", 308},
                                         RateCase{12345, "100", 12345}, RateCase{12345, "0", 0},
                                         RateCase{12345, "abc", 0}, RateCase{0, "5", 0},
                                         RateCase{99999999, "5", 4999999}, RateCase{1000, "-5", -50},
                                         RateCase{1000, "0.01", 0}, RateCase{100000, "0.01", 10}));

TEST(PointRates, AmountForPointsIsComputedInFloatingPoint)
{
    // Going back does not recover what the cut took away: 617 points at 5 percent give 617 * 100 /
    // 5 = 12340, although they were earned on 12345.
    EXPECT_EQ(AmountForPoints(617, QStringLiteral("5")), 12340);
    EXPECT_EQ(AmountForPoints(308, QStringLiteral("2.5")), 12320);
    EXPECT_EQ(AmountForPoints(617, QStringLiteral("x")), 0);
}

TEST(PointRates, RateUnitsReadDecimals)
{
    // Rates are compared as whole ten-thousandths, so 2.5 becomes 25000 and anything above 100
    // percent exceeds 1000000.
    EXPECT_EQ(RateUnits(QStringLiteral("100")), 100 * 10000);
    EXPECT_GT(RateUnits(QStringLiteral("101")), 100 * 10000);
    EXPECT_GT(RateUnits(QStringLiteral("100.5")), 100 * 10000);
    EXPECT_EQ(RateUnits(QStringLiteral("2.5")), 25000);
    EXPECT_EQ(RateUnits(QStringLiteral("")), 0);
    EXPECT_EQ(WholeNumber(QStringLiteral("")), 0);
    // A trailing letter voids the whole text; the leading 12 is not kept.
    EXPECT_EQ(WholeNumber(QStringLiteral("12a")), 0);
}

} // namespace
