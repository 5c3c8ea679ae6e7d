// Field definitions, typed values and their conversions, calculated fields
// and display texts of the in-memory table.
#include "VirtualTableTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace vttest;

namespace {

// Checks how the fields of an in-memory table are defined, converted, calculated and displayed.
// Each test builds its own tables, so nothing is shared between them. The steps follow an order
// that the table enforces: fields are added before Open, and a value can be set only after Append
// or Edit. Conversions are listed as data and run through one parameterised test body. For failing
// calls, the helper below runs a callable and returns the text of the std::exception it raised, or
// an empty string when nothing was raised, so a missing exception shows up as a failed text
// search.
std::string message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        // The text is copied into the returned string here, because the pointer from what() is
        // only good while the exception object lives.
        return e.what();
    }
    return {};
}

} // namespace

TEST(VirtualTableFields, DefinitionAndLookUp)
{
    TVirtualTable t("vtb_T");
    t.AddField("ITEM_CODE", TFieldType::String, 6);
    t.AddField("COOKTYPE", TFieldType::String, 3);
    t.AddField("MEMO", TFieldType::String);
    t.AddField("QTY", TFieldType::Smallint);
    EXPECT_EQ(t.FieldCount(), 4);
    // Names come back in the order of the AddField calls, and the same order gives the indexes
    // used by Fields().
    EXPECT_EQ(t.FieldNames(), QStringList({"ITEM_CODE", "COOKTYPE", "MEMO", "QTY"}));
    EXPECT_EQ(t.FieldByName("item_code").FieldName(), "ITEM_CODE");
    EXPECT_EQ(t.FieldByName("Memo").Size(), 20); // no size given: 20
    EXPECT_EQ(t.FieldByName("COOKTYPE").Size(), 3);
    EXPECT_EQ(t.FieldByName("QTY").Size(), 0);
    EXPECT_EQ(t.Fields(3).DataType(), TFieldType::Smallint);
    EXPECT_TRUE(t.HasField("cooktype"));
    EXPECT_FALSE(t.HasField("NOPE"));

    // Valid indexes run from 0 to FieldCount() - 1, so with four fields 4 is the first one past
    // the end.
    EXPECT_THROW(t.Fields(4), std::out_of_range);
    EXPECT_THROW(t.Fields(-1), std::out_of_range);
    // The error has to name both the missing field and the table, which matters once several
    // tables are open at the same time.
    const std::string unknown = message([&] { t.FieldByName("NOPE"); });
    EXPECT_NE(unknown.find("NOPE"), std::string::npos);
    EXPECT_NE(unknown.find("vtb_T"), std::string::npos);
    EXPECT_THROW(t.FieldByName("NOPE"), std::invalid_argument);
    EXPECT_THROW(t.AddField("qty", TFieldType::Integer), std::invalid_argument); // names ignore case
    EXPECT_THROW(t.AddField("", TFieldType::Integer), std::invalid_argument);
    // Key lists such as "CODE;QTY" are split at the semicolon, so a name that contained one could
    // not be told from two names.
    EXPECT_THROW(t.AddField("A;B", TFieldType::Integer), std::invalid_argument);
    EXPECT_THROW(t.AddField("NEG", TFieldType::String, -1), std::invalid_argument);

    t.Open();
    // Open fixes the layout. Rows may exist from then on, and a late field is refused rather than
    // added to them.
    EXPECT_THROW(t.AddField("LATE", TFieldType::Integer), std::logic_error);
}

// A row is more than its values: with no fields at all, Append and Post still add one record that
// RecordCount counts.
TEST(VirtualTableFields, TableWithoutFieldsOpensEmpty)
{
    TVirtualTable t("vtb_EVT");
    t.Open();
    EXPECT_TRUE(t.Active());
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.FieldCount(), 0);
    t.Append();
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);
}

// Append leaves every field of the new row unset. Such a field is null, yet the typed readers do
// not throw: each returns the empty value of its own type, and IsNull or an invalid QVariant is
// what tells null from a real zero or empty text.
TEST(VirtualTableFields, NullReadsAsEmptyOfEachType)
{
    TVirtualTable t;
    t.AddField("S", TFieldType::String);
    t.AddField("I", TFieldType::Integer);
    t.AddField("F", TFieldType::Float);
    t.AddField("C", TFieldType::Currency);
    t.AddField("B", TFieldType::Boolean);
    t.AddField("D", TFieldType::DateTime);
    t.Open();
    t.Append();
    for (int i = 0; i < t.FieldCount(); ++i) {
        const TField f = t.Fields(i);
        EXPECT_TRUE(f.IsNull()) << f.FieldName().toStdString();
        EXPECT_FALSE(f.Value().isValid()) << f.FieldName().toStdString();
        EXPECT_EQ(f.AsString(), "") << f.FieldName().toStdString();
        EXPECT_EQ(f.AsInteger(), 0) << f.FieldName().toStdString();
        EXPECT_EQ(f.AsFloat(), 0.0) << f.FieldName().toStdString();
        EXPECT_EQ(f.AsCurrency(), Currency(0)) << f.FieldName().toStdString();
        EXPECT_FALSE(f.AsBoolean()) << f.FieldName().toStdString();
        // There is no zero date to fall back on, so a null date reads as an invalid QDateTime and
        // callers have to test isValid before using it.
        EXPECT_FALSE(f.AsDateTime().isValid()) << f.FieldName().toStdString();
    }
    t.Post();
    EXPECT_TRUE(t.FieldByName("C").IsNull()); // stored as null too
}

// Each case sets one field of a fresh row and reads it back.
struct ConversionCase {
    // Becomes the last part of the test name, so it must be unique in the list and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    TFieldType type;
    // Matters to the String cases only; the other types pass 0.
    int size;
    // Takes the field by value, yet what it sets reaches the row: a TField refers back to its
    // table and is not a detached copy of the value.
    std::function<void(TField)> set;
    std::function<void(const TField&)> check;
};

// Holds no state of its own; it only ties the list of cases to the test body, which builds a new
// table for each case.
class VirtualTableConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(VirtualTableConversion, SetThenRead)
{
    const ConversionCase& c = GetParam();
    TVirtualTable t("vtb_C");
    t.AddField("F", c.type, c.size);
    t.Open();
    t.Append();
    c.set(t.FieldByName("F"));
    t.Post(); // the stored value, not only the buffer
    // The field is looked up again after Post, so the check does not depend on the TField that was
    // used for writing.
    c.check(t.FieldByName("F"));
}

// Text is cut to the field size without complaint, and a pair of surrogates counts as two: at size
// 2, "a" plus such a pair would be split, so only "a" stays. Integers keep their low bits: 40000
// in 16 bits becomes 40000 - 65536 = -25536, and -32769 becomes -32769 + 65536 = 32767. Fractions
// are rounded half to even, so 2.5 gives 2, 3.5 gives 4 and the amount 72.5 gives 72. Blank text
// set on an integer field means null, not zero.
INSTANTIATE_TEST_SUITE_P(
    Types, VirtualTableConversion,
    testing::Values(
        ConversionCase{"StringCutToSize", TFieldType::String, 3, [](TField f) { f.SetAsString("ABCDE"); },
                       [](const TField& f) { EXPECT_EQ(f.AsString(), "ABC"); }},
        ConversionCase{"StringCutCountsCharacters", TFieldType::String, 4, [](TField f) { f.SetAsString("전체주문메모"); },
                       [](const TField& f) { EXPECT_EQ(f.AsString(), "전체주문"); }},
        ConversionCase{"StringCutKeepsSurrogatePairWhole", TFieldType::String, 2,
                       [](TField f) { f.SetAsString(QString::fromUtf8("a\xF0\x9F\x98\x80")); },
                       [](const TField& f) { EXPECT_EQ(f.AsString(), "a"); }},
        ConversionCase{"StringFromInteger", TFieldType::String, 2, [](TField f) { f.SetAsInteger(12345); },
                       [](const TField& f) { EXPECT_EQ(f.AsString(), "12"); }},
        ConversionCase{"StringReadAsInteger", TFieldType::String, 6, [](TField f) { f.SetAsString(" 42 "); },
                       [](const TField& f) { EXPECT_EQ(f.AsInteger(), 42); }},
        ConversionCase{"SmallintKeeps16Bits", TFieldType::Smallint, 0, [](TField f) { f.SetAsInteger(40000); },
                       [](const TField& f) { EXPECT_EQ(f.AsInteger(), 40000 - 65536); }},
        ConversionCase{"SmallintNegativeWraps", TFieldType::Smallint, 0, [](TField f) { f.SetAsInteger(-32769); },
                       [](const TField& f) { EXPECT_EQ(f.AsInteger(), 32767); }},
        ConversionCase{"IntegerKeeps32Bits", TFieldType::Integer, 0, [](TField f) { f.SetValue(qlonglong(3000000000LL)); },
                       [](const TField& f) { EXPECT_EQ(f.AsInteger(), int(3000000000LL - 4294967296LL)); }},
        ConversionCase{"IntegerFromText", TFieldType::Integer, 0, [](TField f) { f.SetAsString("-17"); },
                       [](const TField& f) { EXPECT_EQ(f.Value(), QVariant(-17)); }},
        ConversionCase{"IntegerFromFloatHalfToEven", TFieldType::Integer, 0, [](TField f) { f.SetAsFloat(2.5); },
                       [](const TField& f) { EXPECT_EQ(f.AsInteger(), 2); }},
        ConversionCase{"IntegerFromFloatHalfUpToEven", TFieldType::Integer, 0, [](TField f) { f.SetAsFloat(3.5); },
                       [](const TField& f) { EXPECT_EQ(f.AsInteger(), 4); }},
        ConversionCase{"IntegerFromCurrencyHalfToEven", TFieldType::Integer, 0,
                       [](TField f) { f.SetAsCurrency(Currency::fromRaw(72'5000)); },
                       [](const TField& f) { EXPECT_EQ(f.AsInteger(), 72); }},
        ConversionCase{"IntegerEmptyTextIsNull", TFieldType::Integer, 0, [](TField f) { f.SetAsString("  "); },
                       [](const TField& f) { EXPECT_TRUE(f.IsNull()); }},
        ConversionCase{"FloatFromText", TFieldType::Float, 0, [](TField f) { f.SetAsString("1.25"); },
                       [](const TField& f) {
                           // 1.25 has an exact binary form, so comparing the double with plain
                           // equality is sound here.
                           EXPECT_EQ(f.AsFloat(), 1.25);
                           EXPECT_EQ(f.AsString(), "1.25");
                       }},
        ConversionCase{"FloatWholeNumberText", TFieldType::Float, 0, [](TField f) { f.SetAsFloat(3.0); },
                       [](const TField& f) { EXPECT_EQ(f.AsString(), "3"); }},
        ConversionCase{"CurrencyFromText", TFieldType::Currency, 0, [](TField f) { f.SetAsString("1234.5"); },
                       [](const TField& f) {
                           // raw() counts ten-thousandths: 1234.5 * 10000 = 12345000. The digit
                           // separator is placed so that the four decimals stand apart. In the
                           // next case 0.1 has to give exactly 1000, although the double 0.1 is
                           // not exact.
                           EXPECT_EQ(f.AsCurrency().raw(), 1234'5000);
                           EXPECT_EQ(f.AsString(), "1234.5");
                           EXPECT_EQ(f.AsInteger(), 1234); // half to even
                           EXPECT_EQ(f.AsFloat(), 1234.5);
                       }},
        ConversionCase{"CurrencyFromFloatExactPlaces", TFieldType::Currency, 0, [](TField f) { f.SetAsFloat(0.1); },
                       [](const TField& f) { EXPECT_EQ(f.AsCurrency().raw(), 1000); }},
        ConversionCase{"CurrencyWholeText", TFieldType::Currency, 0, [](TField f) { f.SetAsInteger(-3000); },
                       [](const TField& f) {
                           // A whole amount is written without decimals. The QVariant carries a
                           // Currency rather than a plain number, so code that reads Value() has
                           // to unpack that type.
                           EXPECT_EQ(f.AsString(), "-3000");
                           EXPECT_EQ(f.Value().value<Currency>(), Currency(-3000));
                       }},
        ConversionCase{"BooleanFromText", TFieldType::Boolean, 0, [](TField f) { f.SetAsString("true"); },
                       [](const TField& f) {
                           EXPECT_TRUE(f.AsBoolean());
                           // The text written out is capitalised whatever the case of the text
                           // read in, so it does not always return what was set.
                           EXPECT_EQ(f.AsString(), "True");
                           EXPECT_EQ(f.AsInteger(), 1);
                       }},
        ConversionCase{"BooleanFromNumber", TFieldType::Boolean, 0, [](TField f) { f.SetAsInteger(0); },
                       [](const TField& f) {
                           // Zero is stored as a real False. An unset Boolean also answers false
                           // to AsBoolean, but it is null and its text is empty.
                           EXPECT_FALSE(f.IsNull());
                           EXPECT_EQ(f.AsString(), "False");
                       }},
        ConversionCase{"DateTimeFromText", TFieldType::DateTime, 0, [](TField f) { f.SetAsString("2024-03-01 12:30:05"); },
                       [](const TField& f) {
                           // Dates also convert to and from day numbers in the next two cases. The
                           // whole part counts days and the fraction is the time of day:
                           // 1900-01-01 at noon is 2.5, so day 0 is 1899-12-30, and 2.25 is 06:00
                           // on the same date.
                           EXPECT_EQ(f.AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 30, 5)));
                           EXPECT_EQ(f.AsString(), "2024-03-01 12:30:05");
                       }},
        ConversionCase{"DateTimeAsDayNumber", TFieldType::DateTime, 0,
                       [](TField f) { f.SetAsDateTime(QDateTime(QDate(1900, 1, 1), QTime(12, 0))); },
                       [](const TField& f) { EXPECT_EQ(f.AsFloat(), 2.5); }},
        ConversionCase{"DateTimeFromDayNumber", TFieldType::DateTime, 0, [](TField f) { f.SetAsFloat(2.25); },
                       [](const TField& f) { EXPECT_EQ(f.AsDateTime(), QDateTime(QDate(1900, 1, 1), QTime(6, 0))); }},
        ConversionCase{"DateTimeInvalidIsNull", TFieldType::DateTime, 0, [](TField f) { f.SetAsDateTime(QDateTime()); },
                       [](const TField& f) { EXPECT_TRUE(f.IsNull()); }},
        ConversionCase{"ClearSetsNull", TFieldType::Integer, 0,
                       [](TField f) {
                           // A value is set first so that Clear has something to remove; on a
                           // fresh row the field would be null anyway and the case would prove
                           // nothing.
                           f.SetAsInteger(5);
                           f.Clear();
                       },
                       [](const TField& f) { EXPECT_TRUE(f.IsNull()); }}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

// With Cp949Bytes the size limits the encoded length, not the number of characters. An ASCII
// letter takes one byte and a Hangul syllable two, and a character that does not fit completely is
// dropped instead of being split.
TEST(VirtualTableFields, Cp949ByteSizedTextIsCutOnCharacterBoundaries)
{
    TVirtualTable t("vtb_ITM");
    t.AddField("IMNAME", TFieldType::String, 50, TSizeUnit::Cp949Bytes);
    t.AddField("SHORT", TFieldType::String, 2, TSizeUnit::Cp949Bytes);
    t.AddField("FIVE", TFieldType::String, 5, TSizeUnit::Cp949Bytes);
    t.Open();
    t.Append();
    const QString name26 = QString(26, QChar(0xAC00)); // 26 Hangul syllables, 52 bytes
    t.FieldByName("IMNAME").SetAsString(name26);
    t.FieldByName("SHORT").SetAsString(QString::fromUtf8("a가b"));
    t.FieldByName("FIVE").SetAsString(QString::fromUtf8("가나다"));
    t.Post();
    // 50 bytes hold 50 / 2 = 25 syllables, so the last of the 26 is lost.
    EXPECT_EQ(t.FieldByName("IMNAME").AsString(), QString(25, QChar(0xAC00)));
    EXPECT_EQ(t.FieldByName("SHORT").AsString(), "a"); // 가 would need bytes 2 and 3
    // Three syllables need 6 bytes. Two fit in 5, and the odd byte stays unused.
    EXPECT_EQ(t.FieldByName("FIVE").AsString(), QString::fromUtf8("가나"));
}

TEST(VirtualTableFields, UnreadableValuesThrowNamingTheField)
{
    TVirtualTable t("vtb_C");
    t.AddField("QTY", TFieldType::Integer);
    t.AddField("NAME", TFieldType::String);
    t.AddField("WHEN", TFieldType::DateTime);
    t.AddField("OK", TFieldType::Boolean);
    t.Open();
    t.Append();
    const std::string bad = message([&] { t.FieldByName("QTY").SetAsString("abc"); });
    // The field is named as table.field, and the refused text is quoted after it.
    EXPECT_NE(bad.find("vtb_C.QTY"), std::string::npos) << bad;
    EXPECT_NE(bad.find("'abc' is not a valid integer value"), std::string::npos) << bad;
    // Text for an integer field must be a whole number. Rounding applies to SetAsFloat and
    // SetAsCurrency, not to text.
    EXPECT_THROW(t.FieldByName("QTY").SetAsString("1.5"), std::invalid_argument);
    EXPECT_THROW(t.FieldByName("WHEN").SetAsString("yesterday"), std::invalid_argument);
    EXPECT_THROW(t.FieldByName("OK").SetAsString("maybe"), std::invalid_argument);
    // A number can be taken as a day number, but a Boolean has no reading as a date, so it is
    // refused.
    EXPECT_THROW(t.FieldByName("WHEN").SetAsBoolean(true), std::invalid_argument);
    t.FieldByName("NAME").SetAsString("x1");
    // A String field accepts this text without trouble. The error comes only on reading, when the
    // text has to be turned into a number.
    EXPECT_THROW(t.FieldByName("NAME").AsInteger(), std::invalid_argument);
    EXPECT_THROW(t.FieldByName("NAME").AsCurrency(), std::invalid_argument);
    EXPECT_TRUE(t.FieldByName("QTY").IsNull()); // a failed set leaves the value alone
}

TEST(VirtualTableFields, AsIntegerOutOfRangeThrows)
{
    TVirtualTable t;
    t.AddField("C", TFieldType::Currency);
    t.Open();
    t.Append();
    // An amount can be far larger than an int: 5000000000 is above 2147483647. AsInteger then
    // throws, whereas storing a number that is too large in an Integer field wraps it.
    t.FieldByName("C").SetValue(qlonglong(5000000000LL));
    EXPECT_THROW(t.FieldByName("C").AsInteger(), std::out_of_range);
    // The failed read does not touch the value, which is still available in full as Currency.
    EXPECT_EQ(t.FieldByName("C").AsCurrency(), Currency(qint64(5000000000LL)));
}

TEST(VirtualTableFields, SettingOutsideEditOrInsertThrows)
{
    TVirtualTable t("vtb_X");
    // The table is now open on a row but neither Edit nor Append is pending, which is the state in
    // which setters must refuse.
    openItems(t, {"A"});
    const std::string m = message([&] { t.FieldByName("QTY").SetAsInteger(1); });
    EXPECT_NE(m.find("not in edit or insert mode"), std::string::npos) << m;
    // EXPECT_THROW also accepts derived classes, and std::invalid_argument is one of
    // std::logic_error, so the text check above is what pins down the cause.
    EXPECT_THROW(t.FieldByName("QTY").SetAsInteger(1), std::logic_error);
    EXPECT_EQ(t.FieldByName("QTY").AsInteger(), 0);
    t.Close();
    // Fields can still be looked up by name on a closed table; only the setting fails.
    EXPECT_THROW(t.FieldByName("QTY").SetAsInteger(1), std::logic_error);
    EXPECT_TRUE(t.FieldByName("QTY").IsNull()); // a closed table reads null
}

TEST(VirtualTableFields, ValuesCopyExactlyBetweenTables)
{
    TVirtualTable a("vtb_DTL"), b("vtb_DSV");
    // Both tables get the same fields in the same order, so that one index means the same field in
    // each when the values are copied below.
    for (TVirtualTable* t : {&a, &b}) {
        t->AddField("S", TFieldType::String, 10);
        t->AddField("N", TFieldType::Smallint);
        t->AddField("F", TFieldType::Float);
        t->AddField("C", TFieldType::Currency);
        t->AddField("B", TFieldType::Boolean);
        t->AddField("D", TFieldType::DateTime);
        t->AddField("Z", TFieldType::Integer); // stays null
        t->Open();
    }
    a.Append();
    a.FieldByName("S").SetAsString("김치찌개");
    a.FieldByName("N").SetAsInteger(-7);
    // 0.35 has no exact binary form, so equality after the copy shows that the double went across
    // unrounded.
    a.FieldByName("F").SetAsFloat(0.35);
    a.FieldByName("C").SetAsCurrency(Currency::fromRaw(12345'6789));
    a.FieldByName("B").SetAsBoolean(true);
    // The 10 milliseconds would be lost if the date travelled as text, which goes down to seconds
    // only.
    a.FieldByName("D").SetAsDateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10)));
    a.Post();

    b.Append();
    // Copying by Value() carries null as well: Z yields an invalid QVariant, and setting that
    // leaves the target null.
    for (int i = 0; i < a.FieldCount(); ++i)
        b.Fields(i).SetValue(a.Fields(i).Value());
    b.Post();
    for (int i = 0; i < a.FieldCount(); ++i) {
        EXPECT_EQ(b.Fields(i).Value(), a.Fields(i).Value()) << a.Fields(i).FieldName().toStdString();
        EXPECT_EQ(b.Fields(i).IsNull(), a.Fields(i).IsNull());
    }
    // Compares the stored amount itself, so the result does not rest on how QVariant compares two
    // Currency values.
    EXPECT_EQ(b.FieldByName("C").AsCurrency().raw(), 12345'6789);
}

TEST(VirtualTableFields, CalculatedFieldFollowsTheRowBeingRead)
{
    // A set-menu group: the count still to choose is IDQTY - IDNQTY - IDHQTY.
    TVirtualTable t("vtb_SetGrp");
    t.AddField("IDSEQ", TFieldType::Integer);
    t.AddField("IDQTY", TFieldType::Integer);
    t.AddField("IDNQTY", TFieldType::Integer);
    t.AddField("IDHQTY", TFieldType::Integer);
    // The function is given the table and reads it as if the wanted row were current. The table
    // sees to that, so the same function serves the cursor row, a RecordView, the edit buffer and
    // a filter. Null counts read as 0 in the subtraction.
    t.AddCalcField("IDCQTY", TFieldType::Integer, [](TVirtualTable& g) {
        return g.FieldByName("IDQTY").AsInteger() - g.FieldByName("IDNQTY").AsInteger()
            - g.FieldByName("IDHQTY").AsInteger();
    });
    t.Open();
    EXPECT_TRUE(t.FieldByName("IDCQTY").IsNull()); // no row
    // An absent count leaves its field null instead of storing 0. The cursor ends up on the row
    // just posted.
    auto add = [&](int seq, int q, std::optional<int> n, std::optional<int> h) {
        t.Append();
        t.FieldByName("IDSEQ").SetAsInteger(seq);
        t.FieldByName("IDQTY").SetAsInteger(q);
        if (n)
            t.FieldByName("IDNQTY").SetAsInteger(*n);
        if (h)
            t.FieldByName("IDHQTY").SetAsInteger(*h);
        t.Post();
    };
    add(1, 5, 1, 1);
    add(2, 4, std::nullopt, std::nullopt); // empty counts: all still to choose

    EXPECT_EQ(t.FieldByName("IDCQTY").AsInteger(), 4);
    EXPECT_EQ(t.FieldByName("idcqty").DisplayText(), "4");
    EXPECT_TRUE(t.FieldByName("IDCQTY").IsCalculated());
    // Row numbers start at 1, so this is the first row: 5 - 1 - 1 = 3.
    EXPECT_EQ(t.RecordView(1).AsInteger("IDCQTY"), 3); // another row, cursor stays
    EXPECT_EQ(t.RecNo(), 2);

    t.First();
    t.Edit();
    t.FieldByName("IDNQTY").SetAsInteger(3);
    // 5 - 3 - 1 = 1: the result already follows the unposted change, with no Post needed to
    // refresh it.
    EXPECT_EQ(t.FieldByName("IDCQTY").AsInteger(), 1); // the edit buffer
    // The row is in edit mode here, so the refusal comes from the field being calculated.
    EXPECT_THROW(t.FieldByName("IDCQTY").SetAsInteger(9), std::logic_error);
    t.Cancel();
    EXPECT_EQ(t.FieldByName("IDCQTY").AsInteger(), 3);

    // The calculated value can be searched and filtered on.
    EXPECT_TRUE(t.Locate("IDCQTY", 4));
    EXPECT_EQ(t.FieldByName("IDSEQ").AsInteger(), 2);
    // The first row gives 3 and passes; the second gives 4 and is hidden.
    t.SetFilter([](const TRecordView& r) { return r.AsInteger("IDCQTY") < 4; });
    t.SetFiltered(true);
    EXPECT_EQ(column(t, "IDSEQ"), QStringList({"1"}));
    // Sorting is the exception: a calculated field can be located and filtered on, but it is
    // refused as a sort key.
    EXPECT_THROW(t.SetIndexFieldNames("IDCQTY"), std::invalid_argument);
}

// A text handler replaces what DisplayText returns and nothing else. AsString, IsNull and the
// stored value stay as they were, so code that needs the data must not read the display text.
TEST(VirtualTableFields, TextHandlersShapeDisplayTextOnly)
{
    TVirtualTable t("vtb_SetGp");
    t.AddField("IDQTY", TFieldType::Integer);
    t.AddField("IDNQTY", TFieldType::Integer);
    t.AddField("IDHQTY", TFieldType::Integer);
    t.AddField("CASHER", TFieldType::String, 8);
    t.AddCalcField("IDCQTY", TFieldType::Integer, nullptr); // shown through its text handler only
    t.AddCalcField("TEMP2", TFieldType::String, nullptr, 20);
    t.Open();
    // A handler reads the other fields of the row being shown through the table.
    t.SetOnGetText("IDCQTY", [&t](TField) {
        return QString::number(t.FieldByName("IDQTY").AsInteger() - t.FieldByName("IDNQTY").AsInteger()
                               - t.FieldByName("IDHQTY").AsInteger());
    });
    // Reads CASHER with AsString, so the lower-casing handler on that field has no part in this
    // text and the result keeps "KIM" in capitals.
    t.SetOnGetText("TEMP2", [&t](TField) { return "staff " + t.FieldByName("CASHER").AsString(); });
    t.SetOnGetText("CASHER", [](TField f) { return f.AsString().toLower(); });
    for (int q : {6, 2}) {
        t.Append();
        t.FieldByName("IDQTY").SetAsInteger(q);
        t.FieldByName("IDNQTY").SetAsInteger(1);
        t.FieldByName("CASHER").SetAsString("KIM");
        t.Post();
    }
    // The cursor is on the second row: 2 - 1 - 0 = 1, with IDHQTY null and read as 0.
    EXPECT_EQ(t.FieldByName("IDCQTY").DisplayText(), "1");
    EXPECT_TRUE(t.FieldByName("IDCQTY").IsNull());
    // While another row is shown, the captured table answers with that row's fields: 6 - 1 - 0 =
    // 5.
    EXPECT_EQ(t.RecordView(1).DisplayText("IDCQTY"), "5");
    EXPECT_EQ(t.RecordView(1).DisplayText("TEMP2"), "staff KIM");
    EXPECT_EQ(t.FieldByName("CASHER").DisplayText(), "kim");
    EXPECT_EQ(t.FieldByName("CASHER").AsString(), "KIM");
    // The name is checked even when the handler is null, so a misspelt field does not pass
    // unnoticed.
    EXPECT_THROW(t.SetOnGetText("NOPE", nullptr), std::invalid_argument);
}
