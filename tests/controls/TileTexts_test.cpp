// Money and order-time texts of the tiles and menu buttons.
#include "controls/TileTexts.h"

#include <gtest/gtest.h>

// Checks the money and time texts against fixed strings. GetCommaNb turns an amount into whole won
// with a comma between thousands, and OrderTimeText joins the opening time with the hours and
// minutes gone since then. The current time is passed in, so no result depends on the clock of the
// machine. HasOrderTime tests the same limit at which OrderTimeText turns from an empty text to a
// real one.
TEST(TileTexts, MoneyInWholeWonWithSeparators)
{
    EXPECT_EQ(GetCommaNb(Currency(4500)), "4,500");
    EXPECT_EQ(GetCommaNb(Currency(0)), "0");
    EXPECT_EQ(GetCommaNb(Currency(1234567)), "1,234,567");
    // The raw value counts ten-thousandths of a won, so 45004999 is 4500.4999 and rounds down to
    // 4,500.
    EXPECT_EQ(GetCommaNb(Currency::fromRaw(45004999)), "4,500");   // rounded to whole won
    EXPECT_EQ(GetCommaNb(Currency(-1500)), "-1,500");
}

TEST(TileTexts, OrderTimeShowsOpeningAndElapsedTime)
{
    const QDate day(2024, 3, 5);
    struct Case {
        QDateTime enter, now;
        const char* expected;
    };
    const Case cases[] = {
        {QDateTime(day, QTime(12, 5)), QDateTime(day, QTime(12, 40)), "12:05(00:35)"},
        {QDateTime(day, QTime(12, 5)), QDateTime(day, QTime(12, 5, 59)), "12:05(00:00)"},   // whole minutes
        {QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(20, 30)), "09:00(11:30)"},
        // Hours wrap after 24.
        {QDateTime(day, QTime(9, 0)), QDateTime(day.addDays(1), QTime(10, 15)), "09:00(01:15)"},
        // A clock behind the opening time shows no elapsed time.
        {QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(8, 0)), "09:00(00:00)"},
        // 2000-01-01 00:00:00 or earlier is no time.
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(day, QTime(9, 0)), ""},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QDateTime(day, QTime(9, 0)), ""},
        {QDateTime(), QDateTime(day, QTime(9, 0)), ""},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 1)), QDateTime(QDate(2000, 1, 1), QTime(0, 31)), "00:01(00:30)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrderTimeText(c.enter, c.now), QString::fromLatin1(c.expected)) << c.enter.toString().toStdString();
}

TEST(TileTexts, HasOrderTimeOnlyAfterTheTurnOfTheCentury)
{
    EXPECT_FALSE(HasOrderTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
    // One second past midnight is enough, so the limit itself is excluded.
    EXPECT_TRUE(HasOrderTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1))));
    EXPECT_FALSE(HasOrderTime(QDateTime()));
}
