// Date and time texts as the databases and the head office write them.
#include "platform/FieldValue.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Lets the exception of toDateTime through, so the same helper serves the accepted and the refused
// texts.
QDateTime Read(const char* text)
{
    return FieldValue::toDateTime(TFieldValue(QString::fromLatin1(text)));
}

// A date without a time reads as midnight, missing seconds as zero, and the digits after the point
// are milliseconds: .045 is 45.
TEST(FieldValueDates, ReadsEveryStoredForm)
{
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"20130502", QDateTime(QDate(2013, 5, 2), QTime(0, 0))},
        {"20130502102030", QDateTime(QDate(2013, 5, 2), QTime(10, 20, 30))},
        {"2013-05-02", QDateTime(QDate(2013, 5, 2), QTime(0, 0))},
        {"2013-05-02 10:20", QDateTime(QDate(2013, 5, 2), QTime(10, 20))},
        {"2013-05-02 10:20:30", QDateTime(QDate(2013, 5, 2), QTime(10, 20, 30))},
        {"2013-05-02T10:20:30", QDateTime(QDate(2013, 5, 2), QTime(10, 20, 30))},
        {"2013-05-02 10:20:30.045", QDateTime(QDate(2013, 5, 2), QTime(10, 20, 30, 45))},
        {"2013-05-02T23:59:59.999", QDateTime(QDate(2013, 5, 2), QTime(23, 59, 59, 999))},
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.text), c.expected) << c.text;
}

TEST(FieldValueDates, RefusesTextsThatNameNoRealDayOrTime)
{
    // One fault for each text, among them a letter O in the year, slashes as separators and hour
    // 24. The twelve digits are refused although the dashed form may leave out its seconds;
    // undashed text has 8 or 14 digits.
    for (const char* text : {"2013-02-30", "20131301", "2013-05-02 24:00", "2013-05-02X10:20:30", "2013/05/02",
                             "2013-05-02 10:20:61", "2O13-05-02", "201305021020"})
        EXPECT_THROW(Read(text), std::invalid_argument) << text;
}

} // namespace
