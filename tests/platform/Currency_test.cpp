/*
 * Checks Currency, an amount held as a 64-bit count of ten-thousandths of a won, so 1 won is raw
 * 10000. Rows and single tests take it through building, text, rounding, arithmetic and
 * comparison. Results that fall between two steps go to the nearest, ties to the even one. A
 * result out of range throws overflow_error, and NaN or a zero divisor throws domain_error, while
 * fromText answers bad or too large text with an empty optional.
 */
#include "platform/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

// Builds an amount directly from ten-thousandths, for values that whole won cannot express.
Currency raw(qint64 r)
{
    return Currency::fromRaw(r);
}

// Whole won build at compile time; a double must be asked for by name.
static_assert(Currency().raw() == 0);
static_assert(Currency(5).raw() == 50000);
static_assert(Currency(qint64(-7)).raw() == -70000);
static_assert(Currency(3) + Currency(4) == Currency(7));
static_assert(Currency(3) * 4 == Currency(12));
// is_convertible asks about implicit conversion only, so these lines keep a double or a bool from
// slipping into an amount unnoticed, while plain integers still may.
static_assert(!std::is_convertible_v<double, Currency>);
static_assert(!std::is_convertible_v<bool, Currency>);
static_assert(std::is_convertible_v<int, Currency>);
static_assert(std::is_convertible_v<long, Currency>);
static_assert(std::is_convertible_v<unsigned, Currency>);

TEST(Currency, WholeWonOfEveryIntegerWidth)
{
    EXPECT_EQ(Currency(1000).raw(), 10000000);
    EXPECT_EQ(Currency(-1000L).raw(), -10000000);
    EXPECT_EQ(Currency(7u).raw(), 70000);
    EXPECT_EQ(Currency(short(-3)).raw(), -30000);
    // This form of initialisation compiles only while the integer constructor is not explicit.
    Currency c = 1000;
    EXPECT_EQ(c, Currency(qint64(1000)));
}

// Max / 10000 is 922337203685477 won, the largest whole amount; one more passes the 64-bit range
// once scaled. The largest quint64 must be caught before any cast to signed, which would turn it
// into -1.
TEST(Currency, WholeWonOutOfRangeThrows)
{
    EXPECT_THROW(Currency(Max / 10000 + 1), std::overflow_error);
    EXPECT_THROW(Currency(std::numeric_limits<quint64>::max()), std::overflow_error);
    EXPECT_NO_THROW(Currency(Max / 10000));
}

struct RoundRow {
    qint64 raw;
    qint64 rounded; // whole won, half to even
    qint64 truncated; // whole won toward zero
};

// Ties show the rule: raw 25000 is 2.5 won and rounds to 2, raw 35000 is 3.5 and rounds to 4. One
// step off the tie, 25001 already gives 3. Truncation drops the fraction on both sides of zero, so
// -35000 gives -3.
class CurrencyRound : public testing::TestWithParam<RoundRow> {};

TEST_P(CurrencyRound, RoundsAndTruncatesToWholeWon)
{
    const RoundRow row = GetParam();
    const Currency c = raw(row.raw);
    EXPECT_EQ(c.wholeWon(), row.rounded);
    EXPECT_EQ(c.roundWon(), Currency(row.rounded));
    EXPECT_EQ(c.truncWon(), Currency(row.truncated));
}

INSTANTIATE_TEST_SUITE_P(Rows, CurrencyRound,
    testing::Values(RoundRow{825000, 82, 82}, RoundRow{735000, 74, 73}, RoundRow{25000, 2, 2},
        RoundRow{35000, 4, 3}, RoundRow{-25000, -2, -2}, RoundRow{-35000, -4, -3}, RoundRow{5000, 0, 0},
        RoundRow{15000, 2, 1}, RoundRow{24999, 2, 2}, RoundRow{25001, 3, 2}, RoundRow{-25001, -3, -2},
        RoundRow{29999, 3, 2}, RoundRow{-29999, -3, -2}, RoundRow{-4999, 0, 0}, RoundRow{0, 0, 0},
        RoundRow{12345670000, 1234567, 1234567}));

// Max is 922337203685477.5807 won. wholeWon can return the rounded ...478 as a plain integer, but
// roundWon would have to hold it as raw 9223372036854780000, which is above Max, so it throws.
// Truncation moves toward zero and therefore fits at both ends.
TEST(Currency, RoundingAtTheEndsOfTheRange)
{
    EXPECT_EQ(raw(Max).wholeWon(), 922337203685478);
    EXPECT_EQ(raw(Min).wholeWon(), -922337203685478);
    EXPECT_THROW(raw(Max).roundWon(), std::overflow_error);
    EXPECT_EQ(raw(Max).truncWon().raw(), 9223372036854770000);
    EXPECT_EQ(raw(Min).truncWon().raw(), -9223372036854770000);
}

struct TextRow {
    qint64 raw;
    const char* text;
};

// The text has four decimals even for whole won. Min is the hard row: its magnitude is one more
// than Max, so its digits cannot be gathered as a positive qint64 and negated afterwards.
class CurrencyText : public testing::TestWithParam<TextRow> {};

TEST_P(CurrencyText, WritesFourPlacesAndReadsBackExactly)
{
    const TextRow row = GetParam();
    EXPECT_EQ(raw(row.raw).toText(), QString::fromLatin1(row.text));
    const std::optional<Currency> back = Currency::fromText(QString::fromLatin1(row.text));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->raw(), row.raw);
}

INSTANTIATE_TEST_SUITE_P(Rows, CurrencyText,
    testing::Values(TextRow{0, "0.0000"}, TextRow{12345000, "1234.5000"}, TextRow{-5000, "-0.5000"},
        TextRow{1, "0.0001"}, TextRow{-1, "-0.0001"}, TextRow{10000, "1.0000"},
        TextRow{-123456789, "-12345.6789"}, TextRow{Max, "922337203685477.5807"},
        TextRow{Min, "-922337203685477.5808"}, TextRow{Max - 1, "922337203685477.5806"},
        TextRow{Min + 1, "-922337203685477.5807"}));

struct ParseRow {
    const char* text;
    // Empty when the text must be refused.
    std::optional<qint64> raw;
};

class CurrencyParse : public testing::TestWithParam<ParseRow> {};

TEST_P(CurrencyParse, ReadsDecimalText)
{
    const ParseRow row = GetParam();
    const std::optional<Currency> c = Currency::fromText(QString::fromUtf8(row.text));
    // Stops the test on a mismatch, so below an amount in c means that row.raw holds one too.
    ASSERT_EQ(c.has_value(), row.raw.has_value()) << row.text;
    if (c) {
        EXPECT_EQ(c->raw(), *row.raw) << row.text;
    }
}

// Range is judged after rounding: -922337203685477.58085 ties down to the even ...5808 and is
// exactly Min, while 922337203685477.58075 ties up to ...5808, one above Max, and is refused. Huge
// exponents are no error in themselves: 0e999999999 and 1e-999999999 both read as 0.
INSTANTIATE_TEST_SUITE_P(Rows, CurrencyParse,
    testing::Values(ParseRow{"1234", 12340000}, ParseRow{"-12.5", -125000}, ParseRow{"+0.25", 2500},
        ParseRow{".5", 5000}, ParseRow{"5.", 50000}, ParseRow{"007", 70000}, ParseRow{"-0", 0},
        ParseRow{"1.5e3", 15000000}, ParseRow{"125E-2", 12500}, ParseRow{"1e-4", 1},
        ParseRow{"0e999999999", 0}, ParseRow{"1e-999999999", 0},
        // places beyond the fourth: half to even, on the decimal digits
        ParseRow{"0.00005", 0}, ParseRow{"0.00015", 2}, ParseRow{"0.000051", 1}, ParseRow{"-0.00015", -2},
        ParseRow{"0.00004999", 0}, ParseRow{"2.00025", 20002}, ParseRow{"0.000009", 0},
        ParseRow{"-922337203685477.58085", Min},
        // out of range
        ParseRow{"922337203685477.5808", std::nullopt}, ParseRow{"-922337203685477.5809", std::nullopt},
        ParseRow{"922337203685477.58075", std::nullopt}, ParseRow{"1e30", std::nullopt},
        ParseRow{"99999999999999999999999", std::nullopt},
        // not numbers
        ParseRow{"", std::nullopt}, ParseRow{"-", std::nullopt}, ParseRow{".", std::nullopt},
        ParseRow{"1.2.3", std::nullopt}, ParseRow{"abc", std::nullopt}, ParseRow{"1,000", std::nullopt},
        ParseRow{" 1", std::nullopt}, ParseRow{"1 ", std::nullopt}, ParseRow{"1e", std::nullopt},
        ParseRow{"e5", std::nullopt}, ParseRow{"--1", std::nullopt}, ParseRow{"0x10", std::nullopt},
        ParseRow{"１２", std::nullopt}, ParseRow{"nan", std::nullopt}, ParseRow{"inf", std::nullopt}));

// One step plus 9999 more make raw 10000, exactly 1 won; sums of doubles could drift here.
TEST(Currency, AddsAndSubtractsExactly)
{
    Currency c = raw(1); // 0.0001 won, which a double cannot hold exactly
    for (int i = 0; i < 9999; ++i)
        c += raw(1);
    EXPECT_EQ(c, Currency(1));
    c -= Currency(3);
    EXPECT_EQ(c, Currency(-2));
    EXPECT_EQ(-c, Currency(2));
    EXPECT_EQ(Currency(5) - Currency(7) + Currency(2), Currency(0));
}

// The range has one more negative value than positive ones, so -Min does not fit but -Max does.
TEST(Currency, SumsOutOfRangeThrow)
{
    EXPECT_THROW(raw(Max) + raw(1), std::overflow_error);
    EXPECT_THROW(raw(Min) - raw(1), std::overflow_error);
    EXPECT_THROW(-raw(Min), std::overflow_error);
    EXPECT_EQ(-raw(Max), raw(Min + 1));
}

// Max / 2 + 1 doubled is one above Max. The quint64 factor must not be read as -1, which would
// give a valid looking result. long and qint64 are distinct types, so both are tried as factors.
TEST(Currency, MultipliesByWholeNumbersExactly)
{
    EXPECT_EQ(Currency(1500) * 3, Currency(4500));
    EXPECT_EQ(3 * Currency(1500), Currency(4500));
    EXPECT_EQ(raw(12345) * qint64(-7), raw(-86415));
    EXPECT_EQ(raw(5) * 2L, raw(10));
    Currency c = Currency(10);
    c *= 4;
    EXPECT_EQ(c, Currency(40));
    EXPECT_THROW(raw(Max / 2 + 1) * 2, std::overflow_error);
    EXPECT_THROW(raw(1) * std::numeric_limits<quint64>::max(), std::overflow_error);
}

struct ProductRow {
    qint64 raw;
    double factor;
    qint64 expected;
};

class CurrencyTimesDouble : public testing::TestWithParam<ProductRow> {};

TEST_P(CurrencyTimesDouble, RoundsToFourPlacesHalfEven)
{
    const ProductRow row = GetParam();
    EXPECT_EQ((raw(row.raw) * row.factor).raw(), row.expected);
    EXPECT_EQ((row.factor * raw(row.raw)).raw(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, CurrencyTimesDouble,
    testing::Values(ProductRow{10000000, 0.1, 1000000}, ProductRow{100000000, 1.1, 110000000},
        ProductRow{5, 0.5, 2}, ProductRow{7, 0.5, 4}, ProductRow{-5, 0.5, -2}, ProductRow{-7, 0.5, -4},
        ProductRow{10000, 0.0001, 1}, ProductRow{33333, 3.0, 99999}, ProductRow{0, 1e300, 0}));

TEST(Currency, TimesDoubleOutOfRangeOrNaNThrows)
{
    EXPECT_THROW(Currency(1) * 1e300, std::overflow_error);
    EXPECT_THROW(Currency(1) * std::numeric_limits<double>::infinity(), std::overflow_error);
    EXPECT_THROW(Currency(1) * std::nan(""), std::domain_error);
}

// Both raws carry the scale, so their product is divided by 10000 once: 15000 * 25000 / 10000 =
// 37500.
TEST(Currency, TimesCurrencyRoundsHalfEven)
{
    EXPECT_EQ(raw(15000) * raw(25000), raw(37500)); // 1.5 x 2.5 = 3.75
    EXPECT_EQ(raw(5) * raw(5000), raw(2));          // 0.00025 -> 0.0002
    EXPECT_EQ(raw(15) * raw(5000), raw(8));         // 0.00075 -> 0.0008
    EXPECT_EQ(raw(-5) * raw(5000), raw(-2));
    // The raw product is 10^20, beyond 64 bits, though the result 10^16 fits. The step between
    // needs a wider type.
    EXPECT_EQ(Currency(1000000) * Currency(1000000), Currency(1000000000000));
    EXPECT_THROW(Currency(100000000) * Currency(100000000), std::overflow_error);
}

// Dividing by a number divides the raw: 100000 / 3 gives 33333. Dividing by an amount scales up
// first, so 10 won by 4 won is 100000 * 10000 / 40000 = 25000, or 2.5.
TEST(Currency, DividesRoundingHalfEven)
{
    EXPECT_EQ(Currency(10) / 3, raw(33333));
    EXPECT_EQ(Currency(2) / 3, raw(6667));
    EXPECT_EQ(raw(5) / 2, raw(2));
    EXPECT_EQ(raw(15) / 2, raw(8));
    EXPECT_EQ(raw(-5) / 2, raw(-2));
    EXPECT_EQ(raw(-15) / qint64(2), raw(-8));
    EXPECT_EQ(raw(5) / -2, raw(-2));
    EXPECT_EQ(Currency(10) / Currency(4), raw(25000));
    EXPECT_EQ(Currency(1) / Currency(3), raw(3333));
    EXPECT_EQ(Currency(-2) / Currency(3), raw(-6667));
    // Scaling Max by 10000 leaves 64 bits before the division brings it back.
    EXPECT_EQ(raw(Max) / Currency(1), raw(Max));
    Currency c = Currency(9);
    c /= 3;
    EXPECT_EQ(c, Currency(3));
}

TEST(Currency, DivisionByZeroAndOverflowThrow)
{
    EXPECT_THROW(Currency(1) / 0, std::domain_error);
    EXPECT_THROW(Currency(1) / Currency(), std::domain_error);
    // The quotient would be Max + 1; in plain C++ integer division this case is undefined, so it
    // needs its own check.
    EXPECT_THROW(raw(Min) / -1, std::overflow_error);
    EXPECT_THROW(Currency(1000000000000) / raw(1), std::overflow_error);
}

// Integers convert on either side of a comparison, so 5 means 5 won and not raw 5.
TEST(Currency, ComparesAndOrders)
{
    EXPECT_LT(Currency(-1), Currency());
    EXPECT_GT(raw(1), Currency(0));
    EXPECT_TRUE(Currency(5) == 5);
    EXPECT_TRUE(0 < Currency(5));
    EXPECT_TRUE(Currency(5) >= raw(50000));
    EXPECT_NE(raw(50001), Currency(5));
    EXPECT_TRUE(raw(Min) < raw(Max));
}

TEST(Currency, ConvertsFromAndToDouble)
{
    EXPECT_EQ(Currency::fromDouble(1234.5).raw(), 12345000);
    EXPECT_EQ(Currency::fromDouble(-0.1).raw(), -1000);
    // 1/32 and 3/32 are exact in binary, so these are true ties and not values a little to one
    // side.
    EXPECT_EQ(Currency::fromDouble(0.03125).raw(), 312);  // 312.5 ten-thousandths, to even
    EXPECT_EQ(Currency::fromDouble(0.09375).raw(), 938);  // 937.5, to even
    EXPECT_EQ(Currency::fromDouble(-0.03125).raw(), -312);
    EXPECT_DOUBLE_EQ(raw(12345000).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(raw(-1).toDouble(), -0.0001);
    // 1e15 won would be raw 1e19, above the limit of about 9.22e18.
    EXPECT_THROW(Currency::fromDouble(1e15), std::overflow_error);
    EXPECT_THROW(Currency::fromDouble(-std::numeric_limits<double>::infinity()), std::overflow_error);
    EXPECT_THROW(Currency::fromDouble(std::nan("")), std::domain_error);
}

// Failed comparisons then show the amount in won instead of the object's bytes.
TEST(Currency, PrintsAsTextInTestMessages)
{
    EXPECT_EQ(testing::PrintToString(raw(-5000)), "-0.5000");
}

} // namespace
