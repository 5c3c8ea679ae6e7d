// Whole-won arithmetic of the payment pages: the quick-cash suggestions and
// the VAT split of a deposit.
#include "screens/sale/SaleEnd.h"
#include "screens/sale/u601_Sale.h"

#include <gtest/gtest.h>

namespace {

TEST(QuickCash, SignificantDigitsAndLength)
{
    // Trailing zeros don't count as valid digits, and length is the power of ten just above the
    // number: 4500 gives 2 and 10000. Zero counts as one digit.
    const struct {
        qint64 n, valid, length;
    } cases[] = {{4500, 2, 10000}, {0, 1, 10}, {5, 1, 10}, {4530, 3, 10000}, {100000, 1, 1000000}, {123456, 6, 1000000}};
    for (const auto& c : cases) {
        EXPECT_EQ(TF601_Sale::GetValdNum(c.n), c.valid) << c.n;
        EXPECT_EQ(TF601_Sale::GetLengthNum(c.n), c.length) << c.n;
    }
}

TEST(QuickCash, TheNextRoundAmount)
{
    // The result is always above the input, so a round 4500 moves on to 5000. Zero and negative
    // amounts both give 5.
    const struct {
        qint64 n, next;
    } cases[] = {{4300, 4500}, {4500, 5000}, {5000, 10000}, {10000, 50000}, {4530, 4550}, {0, 5},
                 {5, 10},      {10, 50},     {99, 100},     {1, 5},         {6, 10},      {123456, 123500},
                 {8500, 9000}, {-300, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(TF601_Sale::GetCashValue(c.n), c.next) << c.n;
}

TEST(DepositVat, SplitInWholeWonWithoutLosingAWon)
{
    // The VAT is an eleventh of the amount to the nearest won, and the net is the rest: 6 / 11 =
    // 0.55 gives 1 and 5. Negative amounts mirror positive ones.
    const struct {
        qint64 amount, net, vat;
    } cases[] = {{11000, 10000, 1000}, {10000, 9091, 909}, {33000, 30000, 3000}, {1100, 1000, 100},
                 {110, 100, 10},       {1, 1, 0},          {6, 5, 1},            {0, 0, 0},
                 {-11000, -10000, -1000}, {99999999, 90909090, 9090909}};
    for (const auto& c : cases) {
        const SaleEnd::TVatSplit split = SaleEnd::SplitVat(c.amount);
        EXPECT_EQ(split.net, c.net) << c.amount;
        EXPECT_EQ(split.vat, c.vat) << c.amount;
        EXPECT_EQ(split.net + split.vat, c.amount);
    }
}

} // namespace
