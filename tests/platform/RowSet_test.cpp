/*
 * Pins down how TRowSet finds columns and moves its cursor, and how a TRowField turns a stored
 * QVariant into text, numbers, money, flags and times. The first tests mostly share the two rows
 * of sessionRows; the conversion tests build a set of one row around the value in question. Null
 * or absent values read as empty or zero, while text that cannot be converted throws.
 */
#include "platform/RowSet.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <stdexcept>

namespace {

// PlYamt is text in the first row and a double in the second, and plmagu is null in the second, so
// one column can hold cells of several types.
TRowSet sessionRows()
{
    return TRowSet({"PLCMCD", "plmagu", "PlYamt"},
                   {{QString("C001"), QString("1"), QString("1234.5678")},
                    {QString("C002"), QVariant(), 250.0}});
}

TEST(RowSet, ReadsColumnsByNameWithoutRegardToCase)
{
    const TRowSet rows = sessionRows();
    EXPECT_EQ(rows.ColumnIndex("plcmcd"), 0);
    EXPECT_EQ(rows.ColumnIndex("PLMAGU"), 1);
    EXPECT_EQ(rows.ColumnIndex("plyamt"), 2);
    EXPECT_EQ(rows.ColumnIndex("missing"), -1);
    EXPECT_EQ(rows.Value(0, "plCMcd").toString(), "C001");
    // Currency counts in ten-thousandths, so 1234.5678 is the raw value 12345678.
    EXPECT_EQ(rows.FieldByName("PLYAMT").AsCurrency(), Currency::fromRaw(12345678));
    EXPECT_THROW(rows.FieldByName("nope"), std::out_of_range);
    EXPECT_THROW(rows.Value(0, "nope"), std::out_of_range);
    EXPECT_THROW(rows.Value(2, "plcmcd"), std::out_of_range);
}

TEST(RowSet, CursorWalksTheRows)
{
    TRowSet rows = sessionRows();
    QStringList seen;
    for (rows.First(); !rows.Eof(); rows.Next())
        seen << rows.FieldByName("plcmcd").AsString();
    EXPECT_EQ(seen, QStringList({"C001", "C002"}));
    // The cursor already stands at 2, one past the last row; another Next must leave it there.
    rows.Next();
    EXPECT_TRUE(rows.Eof());
    EXPECT_EQ(rows.CurrentRow(), 2);
    rows.First();
    EXPECT_EQ(rows.FieldByName("plcmcd").AsString(), "C001");
}

TEST(RowSet, NullAndPastTheEndReadAsEmpty)
{
    TRowSet rows = sessionRows();
    rows.Next();
    const TRowField magu = rows.FieldByName("plmagu");
    EXPECT_TRUE(magu.IsNull());
    EXPECT_FALSE(magu.Value().isValid());
    EXPECT_EQ(magu.AsString(), "");
    EXPECT_EQ(magu.AsInteger(), 0);
    EXPECT_EQ(magu.AsCurrency(), Currency(0));
    EXPECT_FALSE(magu.AsBoolean());
    EXPECT_FALSE(magu.AsDateTime().isValid());

    // With no rows the cursor is at the end at once, and a known column still gives a field, which
    // reads as null instead of throwing.
    TRowSet empty({"plmagu"}, {});
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.FieldByName("plmagu").IsNull());
    EXPECT_EQ(empty.FieldByName("PLMAGU").AsString(), "");

    const TRowSet none;
    EXPECT_TRUE(none.Eof());
    EXPECT_TRUE(none.Columns().isEmpty());
}

TEST(RowSet, RowsMustMatchTheColumns)
{
    EXPECT_THROW(TRowSet({"a", "b"}, {{1}}), std::invalid_argument);
}

struct Conversion {
    const char* name;
    QVariant value;
    QString text;
    qint64 integer;
    Currency money;
    bool flag;
    // Lets GoogleTest print the case name instead of the raw bytes of the struct.
    friend void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }
};

class RowFieldConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(RowFieldConversion, IsLenientAboutTheEngineOrWireType)
{
    const Conversion& c = GetParam();
    const TRowSet rows({"v"}, {{c.value}});
    const TRowField f = rows.FieldByName("V");
    EXPECT_EQ(f.AsString(), c.text);
    EXPECT_EQ(f.AsLargeInt(), c.integer);
    EXPECT_EQ(f.AsCurrency(), c.money);
    EXPECT_EQ(f.AsBoolean(), c.flag);
}

// Integers are rounded, not cut: 1234.5678 gives 1235 and 99999999999.9999 gives 100000000000. The
// flag does not follow the rounded integer, so 0.1 + 0.2 is true although its integer is 0.
// LargeMoneyText is the largest amount a Currency can hold, the qint64 maximum divided by 10000.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowFieldConversion,
    ::testing::Values(
        Conversion{"MoneyText", QString("1234.5678"), "1234.5678", 1235, Currency::fromRaw(12345678), true},
        Conversion{"WholeMoneyText", QString("1200.0000"), "1200.0000", 1200, Currency(1200), true},
        Conversion{"LargeMoneyText", QString("922337203685477.5807"), "922337203685477.5807", 922337203685478,
                   Currency::fromRaw(std::numeric_limits<qint64>::max()), true},
        Conversion{"MoneyDouble", 1234.5678, "1234.5678", 1235, Currency::fromRaw(12345678), true},
        Conversion{"LongMoneyDouble", 99999999999.9999, "99999999999.9999", 100000000000, Currency::fromRaw(999999999999999), true},
        Conversion{"SumOfDoubles", 0.1 + 0.2, "0.30000000000000004", 0, Currency::fromRaw(3000), true},
        Conversion{"Integer", qlonglong(42), "42", 42, Currency(42), true},
        Conversion{"UnsignedCount", qulonglong(7), "7", 7, Currency(7), true},
        Conversion{"Zero", 0, "0", 0, Currency(0), false},
        Conversion{"FlagTrue", true, "True", 1, Currency(1), true},
        Conversion{"FlagOne", QString("1"), "1", 1, Currency(1), true},
        Conversion{"FlagZeroText", QString("0"), "0", 0, Currency(0), false},
        Conversion{"EmptyText", QString(""), "", 0, Currency(0), false}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

TEST(RowFieldConversion, FlagTextTrueIsNoNumber)
{
    // A stored bool converts to 1, but the word true in text serves as a flag only.
    const TRowSet rows({"v"}, {{QString("true")}});
    EXPECT_TRUE(rows.FieldByName("v").AsBoolean());
    EXPECT_THROW(rows.FieldByName("v").AsInteger(), std::invalid_argument);
}

TEST(RowFieldConversion, GarbageIsAnErrorNotZero)
{
    // The digits before the letter are not taken as 12; the whole text has to convert.
    const TRowSet rows({"v"}, {{QString("12a")}});
    const TRowField f = rows.FieldByName("v");
    EXPECT_THROW(f.AsInteger(), std::invalid_argument);
    EXPECT_THROW(f.AsCurrency(), std::invalid_argument);
    EXPECT_THROW(f.AsBoolean(), std::invalid_argument);
}

TEST(RowFieldConversion, IntegerOutOfRangeThrows)
{
    // 5000000000 fits 64 bits but lies above 2147483647, the largest 32-bit int.
    const TRowSet rows({"v"}, {{qlonglong(5000000000)}});
    EXPECT_EQ(rows.FieldByName("v").AsLargeInt(), 5000000000);
    EXPECT_THROW(rows.FieldByName("v").AsInteger(), std::out_of_range);
}

TEST(RowFieldConversion, DateTimeFromTextOrValue)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The date and time may be parted by a blank or a T, with or without milliseconds.
    const TRowSet rows({"a", "b", "c"},
                       {{QString("2024-03-05 14:07:09"), QString("2024-03-05T14:07:09.000"), when}});
    EXPECT_EQ(rows.FieldByName("a").AsDateTime(), when);
    EXPECT_EQ(rows.FieldByName("b").AsDateTime(), when);
    EXPECT_EQ(rows.FieldByName("c").AsDateTime(), when);
    EXPECT_EQ(rows.FieldByName("c").AsString(), "2024-03-05 14:07:09");
}

} // namespace
