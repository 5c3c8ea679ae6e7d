// How the grid and the edit present fields: texts, alignment, typed
// characters and writing texts back.
#include "controls/FieldPresentation.h"
#include "platform/VirtualTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each test builds its own one-row table through this fixture and passes its fields, or a view of
// the row, to the static FieldPresentation functions. B and D get no value, so they stay null. The
// row is posted at the end, which means a test that writes has to call Edit() first.
struct Table {
    TVirtualTable t;
    Table()
    {
        t.AddField("S", TFieldType::String, 10);
        t.AddField("I", TFieldType::Integer);
        t.AddField("F", TFieldType::Float);
        t.AddField("M", TFieldType::Currency);
        t.AddField("B", TFieldType::Boolean);
        t.AddField("D", TFieldType::DateTime);
        t.Open();
        t.Append();
        t.FieldByName("S").SetAsString("가나다");
        t.FieldByName("I").SetAsInteger(-42);
        t.FieldByName("F").SetAsFloat(1.5);
        t.FieldByName("M").SetAsCurrency(Currency::fromRaw(12345675000)); // 1,234,567.5
        t.Post();
    }
};

} // namespace

TEST(FieldPresentation, DisplayTexts)
{
    Table x;
    EXPECT_EQ(FieldPresentation::DisplayText(x.t.FieldByName("S")), "가나다");
    EXPECT_EQ(FieldPresentation::DisplayText(x.t.FieldByName("I")), "-42");
    EXPECT_EQ(FieldPresentation::DisplayText(x.t.FieldByName("M")), "1,234,568") << "whole won, half to even";
    EXPECT_EQ(FieldPresentation::DisplayText(x.t.FieldByName("B")), "") << "null shows empty";
    // This overload gets a row view, a field name and a type instead of a field, and has to format
    // money the same way. The table's single row is number 1.
    const TRecordView row = x.t.RecordView(1);
    EXPECT_EQ(FieldPresentation::DisplayText(row, "M", TFieldType::Currency), "1,234,568");
    EXPECT_EQ(FieldPresentation::DisplayText(row, "F", TFieldType::Float), "1.5");

    // The handler's text replaces the built-in format for display and for editing, so the grouping
    // commas are gone too.
    x.t.SetOnGetText("M", [](TField f) { return QStringLiteral("%1원").arg(f.AsCurrency().wholeWon()); });
    EXPECT_EQ(FieldPresentation::DisplayText(x.t.FieldByName("M")), "1234568원") << "a text handler decides";
    EXPECT_EQ(FieldPresentation::EditText(x.t.FieldByName("M")), "1234568원");
}

TEST(FieldPresentation, AlignmentAndWidths)
{
    EXPECT_EQ(FieldPresentation::Alignment(TFieldType::String), taLeftJustify);
    EXPECT_EQ(FieldPresentation::Alignment(TFieldType::Boolean), taLeftJustify);
    EXPECT_EQ(FieldPresentation::Alignment(TFieldType::DateTime), taLeftJustify);
    for (TFieldType n : {TFieldType::Smallint, TFieldType::Integer, TFieldType::Float, TFieldType::Currency})
        EXPECT_EQ(FieldPresentation::Alignment(n), taRightJustify);
    EXPECT_EQ(FieldPresentation::DisplayWidth(TFieldType::String, 30), 30);
    // Eleven characters hold the longest 32-bit integer, -2147483648. A String takes its field
    // size instead.
    EXPECT_EQ(FieldPresentation::DisplayWidth(TFieldType::Integer, 0), 11);
}

TEST(FieldPresentation, TypedCharacters)
{
    // Both strings are sets of single characters, not texts to enter.
    struct Case {
        TFieldType type;
        QString accepted;
        QString refused;
    };
    // Only Currency accepts the grouping comma among the numeric types; Float refuses it. An empty
    // refused set skips the second loop.
    const Case cases[] = {
        {TFieldType::Integer, "0123456789+-", "a.,E가 "},
        {TFieldType::Smallint, "09-", "eE."},
        {TFieldType::Float, "09+-.Ee", ",x가"},
        {TFieldType::Currency, "09+-.Ee,", "x가 "},
        {TFieldType::String, "a가 ,.-9", ""},
        {TFieldType::DateTime, "2024-01-01 :", ""},
    };
    for (const Case& c : cases) {
        for (QChar ch : c.accepted)
            EXPECT_TRUE(FieldPresentation::IsValidChar(c.type, ch)) << int(c.type) << " " << int(ch.unicode());
        for (QChar ch : c.refused)
            EXPECT_FALSE(FieldPresentation::IsValidChar(c.type, ch)) << int(c.type) << " " << int(ch.unicode());
    }
}

TEST(FieldPresentation, WritingTextsBack)
{
    Table x;
    // The fixture left the row posted, so it goes back into edit state before the writes.
    x.t.Edit();
    TField m = x.t.FieldByName("M");
    FieldPresentation::SetText(m, "12,000");
    EXPECT_EQ(m.AsCurrency(), Currency(12000));
    FieldPresentation::SetText(m, " ");
    EXPECT_TRUE(m.IsNull()) << "blank money is null, not 0";
    TField i = x.t.FieldByName("I");
    FieldPresentation::SetText(i, "77");
    EXPECT_EQ(i.AsInteger(), 77);
    // Each of these characters passes IsValidChar for an Integer, so SetText has to judge the text
    // as a whole.
    EXPECT_THROW(FieldPresentation::SetText(i, "1-2"), std::invalid_argument);
    TField s = x.t.FieldByName("S");
    // Twelve characters go into a field of size 10: the last two are dropped without an exception.
    FieldPresentation::SetText(s, "0123456789AB");
    EXPECT_EQ(s.AsString(), "0123456789") << "cut to the field's size";
}
