// Finding rows in the in-memory table: Locate, the filter, the sort order and
// bookmarks.
#include "VirtualTableTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace vttest;

// Checks how a table finds, hides and sorts its rows, and which row is current after each step.
// Rows are appended first, then a Locate, a filter, a sort order or a bookmark is applied, and the
// result is read back through RecNo, current and column. A filter takes effect only while
// SetFiltered is on, and it then decides what the cursor, the row count and Locate can see.
// Sorting rearranges the view without losing the natural order, which returns when the index names
// are cleared. Bookmarks stand for a row rather than a position, so they outlast both deletes and
// sorting.
TEST(VirtualTableLocate, FindsTheFirstMatchOrStays)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "B", "C"});
    // Starting on the last row shows that the search begins at the top and not at the cursor: the
    // first B, row 2, lies above it.
    t.SetRecNo(4);
    EXPECT_TRUE(t.Locate("CODE", "B"));
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_FALSE(t.Bof());
    EXPECT_FALSE(t.Eof());
    // A miss must leave the cursor alone, so callers may test the result without saving their
    // place first.
    EXPECT_FALSE(t.Locate("CODE", "Z"));
    EXPECT_EQ(t.RecNo(), 2);
}

TEST(VirtualTableLocate, ByTwoFields)
{
    TVirtualTable t("TBLMST");
    t.AddField("FL_NO", TFieldType::Smallint);
    t.AddField("TBL_NO", TFieldType::Smallint);
    t.AddField("TNAME", TFieldType::String);
    t.Open();
    for (int fl = 0; fl < 3; ++fl)
        for (int tb = 0; tb < 4; ++tb) {
            t.Append();
            t.FieldByName("FL_NO").SetAsInteger(fl);
            t.FieldByName("TBL_NO").SetAsInteger(tb);
            // The name spells out both keys, so reading this one field shows exactly which of the
            // 12 rows was found.
            t.FieldByName("TNAME").SetAsString(QString("T%1-%2").arg(fl).arg(tb));
            t.Post();
        }
    EXPECT_TRUE(t.Locate("FL_NO;TBL_NO", {2, 1}));
    EXPECT_EQ(t.FieldByName("TNAME").AsString(), "T2-1");
    EXPECT_TRUE(t.Locate(" fl_no ; tbl_no ", QVariantList{"1", 3})); // names ignore case and blanks; "1" is 1
    EXPECT_EQ(t.FieldByName("TNAME").AsString(), "T1-3");
    // FL_NO 1 exists, but TBL_NO ends at 3. Both keys have to match in the same row.
    EXPECT_FALSE(t.Locate("FL_NO;TBL_NO", {1, 4}));
    EXPECT_EQ(t.FieldByName("TNAME").AsString(), "T1-3");
    EXPECT_TRUE(t.Locate("FL_NO;TBL_NO", QVariant(QVariantList{0, 2}))); // a list in one QVariant
    EXPECT_EQ(t.FieldByName("TNAME").AsString(), "T0-2");
    // Two names with one value is an error and throws; it is not reported as a row that was not
    // found.
    EXPECT_THROW(t.Locate("FL_NO;TBL_NO", QVariantList{1}), std::invalid_argument);
    EXPECT_THROW(t.Locate("FL_NO;NOPE", {1, 2}), std::invalid_argument);
    EXPECT_THROW(t.Locate("", QVariant(1)), std::invalid_argument);
}

// Each case: a field of one type holding a value, a key and options, found or not.
struct LocateCase {
    const char* name;
    TFieldType type;
    QVariant stored; // invalid: null
    QVariant key;
    TLocateOptions options;
    bool found;
};

// Holds no state; it links the case list to the test body below.
class VirtualTableLocateCase : public testing::TestWithParam<LocateCase> {};

TEST_P(VirtualTableLocateCase, ComparesByFieldType)
{
    const LocateCase& c = GetParam();
    TVirtualTable t;
    t.AddField("ID", TFieldType::Integer);
    // The size matters to the String cases: the 11-character key in StringLongerThanSize must not
    // be cut to 10 and then match.
    t.AddField("F", c.type, 10);
    t.Open();
    t.Append(); // a decoy first row holding a different value
    t.FieldByName("ID").SetAsInteger(1);
    t.Post();
    t.Append();
    t.FieldByName("ID").SetAsInteger(2);
    t.FieldByName("F").SetValue(c.stored);
    t.Post();
    if (!c.stored.isValid()) { // the null row must be the second one
        t.First();
        t.Edit();
        // Until now the first row has a null F and would be found first. The replacement 1 also
        // differs from the key 0, so NullIntegerIsNotZero cannot match this row by accident.
        t.FieldByName("F").SetValue(c.type == TFieldType::String ? QVariant("decoy") : QVariant(1));
        t.Post();
    }
    // Starting on the first row makes a miss visible: ID stays 1, while a hit moves to 2.
    t.First();
    EXPECT_EQ(t.Locate("F", c.key, c.options), c.found);
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), c.found ? 2 : 1);
}

// The key is compared as a value of the field's type, but it is never bent to fit. 40000 does not
// match -25536, although storing 40000 in a Smallint would leave just that, and 15.5 does not
// match 15. A key that cannot be converted, such as "abc" for an integer, is simply not found and
// does not throw. Null matches a null key, and in a String field an empty key as well, but not 0.
INSTANTIATE_TEST_SUITE_P(
    Types, VirtualTableLocateCase,
    testing::Values(
        LocateCase{"IntegerByText", TFieldType::Integer, 15, "15", {}, true},
        LocateCase{"IntegerByPaddedText", TFieldType::Integer, 15, "015", {}, true},
        LocateCase{"IntegerByWholeDouble", TFieldType::Integer, 15, 15.0, {}, true},
        LocateCase{"IntegerByFraction", TFieldType::Integer, 15, 15.5, {}, false},
        LocateCase{"IntegerByWord", TFieldType::Integer, 15, "abc", {}, false},
        LocateCase{"SmallintOutsideItsRange", TFieldType::Smallint, -25536, 40000, {}, false},
        LocateCase{"FloatByText", TFieldType::Float, 0.25, "0.25", {}, true},
        LocateCase{"CurrencyByInt", TFieldType::Currency, QVariant::fromValue(Currency(1000)), 1000, {}, true},
        LocateCase{"CurrencyByText", TFieldType::Currency, QVariant::fromValue(Currency::fromRaw(15000)), "1.5", {}, true},
        LocateCase{"CurrencyByDouble", TFieldType::Currency, QVariant::fromValue(Currency::fromRaw(15000)), 1.5, {}, true},
        LocateCase{"CurrencyDiffers", TFieldType::Currency, QVariant::fromValue(Currency(1000)), 1001, {}, false},
        LocateCase{"BooleanByText", TFieldType::Boolean, true, "True", {}, true},
        LocateCase{"BooleanByNumber", TFieldType::Boolean, false, 0, {}, true},
        LocateCase{"DateTimeByText", TFieldType::DateTime, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)),
                   "2024-01-02 03:04:05", {}, true},
        LocateCase{"StringExact", TFieldType::String, "Coffee", "Coffee", {}, true},
        LocateCase{"StringCaseMatters", TFieldType::String, "Coffee", "coffee", {}, false},
        LocateCase{"StringCaseInsensitive", TFieldType::String, "Coffee", "COFFEE", TLocateOption::CaseInsensitive, true},
        LocateCase{"StringPartial", TFieldType::String, "Coffee", "Cof", TLocateOption::PartialKey, true},
        LocateCase{"StringNotPartial", TFieldType::String, "Coffee", "Cof", {}, false},
        LocateCase{"StringPartialBothOptions", TFieldType::String, "Coffee", "cOF",
                   TLocateOption::PartialKey | TLocateOption::CaseInsensitive, true},
        LocateCase{"StringLongerThanSize", TFieldType::String, "0123456789", "0123456789X", {}, false},
        LocateCase{"StringHangul", TFieldType::String, "비빔밥", "비빔밥", {}, true},
        LocateCase{"NullStringByEmpty", TFieldType::String, QVariant(), "", {}, true},
        LocateCase{"NullIntegerByNull", TFieldType::Integer, QVariant(), QVariant(), {}, true},
        LocateCase{"NullIntegerIsNotZero", TFieldType::Integer, QVariant(), 0, {}, false}),
    [](const testing::TestParamInfo<LocateCase>& info) { return std::string(info.param.name); });

TEST(VirtualTableFilter, HidesRowsFromEveryCursorOperation)
{
    TVirtualTable t;
    openItems(t, {"A1", "B1", "A2", "B2", "A3"});
    // Row 4 is B2, which the filter below will hide, so switching it on has to move the cursor.
    t.SetRecNo(4);
    t.SetFilter([](const TRecordView& r) { return r.AsString("CODE").startsWith('A'); });
    EXPECT_EQ(t.RecNo(), 4); // not filtered yet: nothing moves
    t.SetFiltered(true);
    EXPECT_TRUE(t.Filtered());
    EXPECT_EQ(current(t), "A1"); // switched on: first visible row
    // Count and record numbers cover visible rows only, which is why A2 is number 2 below and
    // becomes number 3 once the filter is off.
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(column(t), QStringList({"A1", "A2", "A3"}));
    t.Next();
    EXPECT_EQ(current(t), "A2");
    EXPECT_EQ(t.RecNo(), 2);
    t.Last();
    EXPECT_EQ(current(t), "A3");
    t.SetRecNo(2);
    EXPECT_EQ(current(t), "A2");
    EXPECT_FALSE(t.Locate("CODE", "B1")); // hidden rows are not found
    EXPECT_EQ(current(t), "A2");

    t.SetFiltered(false); // switched off: the current row stays
    EXPECT_EQ(current(t), "A2");
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_TRUE(t.Locate("CODE", "B1"));

    // The current row B1 is hidden by the filter still set from above, so the cursor leaves it
    // before the predicate is replaced.
    t.SetFiltered(true);
    t.SetFilter([](const TRecordView& r) { return r.AsString("CODE").endsWith('2'); }); // replaced while on
    EXPECT_EQ(column(t), QStringList({"A2", "B2"}));
    EXPECT_EQ(current(t), "A2");
    t.SetFilter(nullptr); // on, but no predicate: everything shows
    EXPECT_EQ(t.RecordCount(), 5);
}

TEST(VirtualTableFilter, PredicateSeesTheTestedRowThroughTheTableToo)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C"});
    // The predicate ignores its argument and asks the table instead. That works because the table
    // presents the row under test as its current one while the filter runs.
    t.SetFilter([&t](const TRecordView&) { return t.FieldByName("CODE").AsString() != "B"; });
    t.SetFiltered(true);
    EXPECT_EQ(column(t), QStringList({"A", "C"}));
}

TEST(VirtualTableFilter, PostedRowThatFailsLeavesTheView)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C", "D"});
    for (const char* code : {"A", "B", "C", "D"}) {
        ASSERT_TRUE(t.Locate("CODE", code));
        t.Edit();
        // Every row gets a positive QTY so that all four are visible when the filter goes on.
        t.FieldByName("QTY").SetAsInteger(1);
        t.Post();
    }
    t.SetFilter([](const TRecordView& r) { return r.AsInteger("QTY") > 0; });
    t.SetFiltered(true);

    ASSERT_TRUE(t.Locate("CODE", "B"));
    t.Edit();
    t.FieldByName("QTY").SetAsInteger(0);
    t.Post();
    EXPECT_EQ(current(t), "C"); // the next visible row
    EXPECT_EQ(column(t), QStringList({"A", "C", "D"}));

    t.Last();
    t.Edit();
    t.FieldByName("QTY").SetAsInteger(0);
    t.Post();
    EXPECT_EQ(current(t), "C"); // no row after it: the last visible one

    // The row is stored but never enters the view, so the cursor goes back to where it was before
    // the append.
    addItem(t, "E", 0); // appended but hidden
    EXPECT_EQ(current(t), "C");
    EXPECT_EQ(t.RecordCount(), 2);
    addItem(t, "F", 2);
    EXPECT_EQ(current(t), "F");

    // There is no Next in this loop: each Post hides the current row and the cursor moves on by
    // itself, from A to C to F, until nothing is left.
    for (t.First(); !t.IsEmpty();) { // hide every row: the view empties
        t.Edit();
        t.FieldByName("QTY").SetAsInteger(0);
        t.Post();
    }
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
    // Record numbers start at 1, so 0 stands for no current row.
    EXPECT_EQ(t.RecNo(), 0);
    t.SetFiltered(false);
    // A to F are all still there; the filter hid them without deleting any.
    EXPECT_EQ(t.RecordCount(), 6);
    // There was no current row to keep, so the cursor starts again at the first one.
    EXPECT_EQ(current(t), "A");
}

TEST(VirtualTableFilter, FilterThatThrowsChangesNothing)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C"});
    t.SetRecNo(2);
    auto throwing = [](const TRecordView& r) { return r.AsInteger("NOPE") > 0; };
    // Nothing is thrown yet, because the filter is off and the predicate is not run on any row.
    t.SetFilter(throwing);
    EXPECT_THROW(t.SetFiltered(true), std::invalid_argument);
    // The rows are tested before the switch takes effect, so an exception leaves the flag, the
    // view and the cursor as they were.
    EXPECT_FALSE(t.Filtered());
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(current(t), "B");

    t.SetFilter([](const TRecordView& r) { return r.AsString("CODE") != "A"; });
    t.SetFiltered(true);
    EXPECT_THROW(t.SetFilter(throwing), std::invalid_argument);
    EXPECT_EQ(column(t), QStringList({"B", "C"})); // the earlier filter still holds
    // A new row is also tested against the earlier predicate: this A is hidden, so the refused one
    // was not kept for later use.
    addItem(t, "A");
    EXPECT_EQ(column(t), QStringList({"B", "C"}));
}

TEST(VirtualTableFilter, FilterSetBeforeOpenAppliesOnOpen)
{
    TVirtualTable t;
    defineItems(t);
    t.SetFilter([](const TRecordView& r) { return r.AsInteger("QTY") == 0; });
    t.SetFiltered(true);
    t.Open();
    addItem(t, "A", 1);
    addItem(t, "B", 0);
    EXPECT_EQ(column(t), QStringList({"B"}));
    t.Close();
    // Closing keeps the rows and the filter. The view is built again, and the cursor lands on B,
    // the first visible row, not on the hidden A.
    t.Open();
    EXPECT_EQ(current(t), "B");
}

TEST(VirtualTableOrder, RowsStaySortedAndEqualKeysKeepTheirOrder)
{
    TVirtualTable t("vtb_SST");
    defineItems(t);
    t.SetIndexFieldNames("QTY");
    EXPECT_EQ(t.IndexFieldNames(), "QTY");
    t.Open();
    addItem(t, "c", 3);
    addItem(t, "a1", 1);
    addItem(t, "b1", 2);
    addItem(t, "a2", 1);
    addItem(t, "n", 0);
    t.Append(); // null QTY sorts first
    t.FieldByName("CODE").SetAsString("null");
    t.Post();
    EXPECT_EQ(current(t), "null");
    EXPECT_EQ(t.RecNo(), 1);
    // a1 and a2 share QTY 1 and stand in the order in which they were added.
    EXPECT_EQ(column(t), QStringList({"null", "n", "a1", "a2", "b1", "c"}));

    ASSERT_TRUE(t.Locate("CODE", "a1"));
    t.Edit();
    t.FieldByName("QTY").SetAsInteger(5);
    t.Post(); // moves to its place; the cursor follows
    EXPECT_EQ(current(t), "a1");
    // QTY 5 is now the largest of the six, so the row ends up last.
    EXPECT_EQ(t.RecNo(), 6);
    EXPECT_EQ(column(t), QStringList({"null", "n", "a2", "b1", "c", "a1"}));

    // Reading the column above left the cursor on a1, so this edits the same row again.
    t.Edit();
    t.FieldByName("QTY").SetAsInteger(1); // back among equals: its natural place, before a2
    t.Post();
    EXPECT_EQ(column(t), QStringList({"null", "n", "a1", "a2", "b1", "c"}));

    t.SetIndexFieldNames(""); // natural order again
    EXPECT_EQ(column(t), QStringList({"c", "a1", "b1", "a2", "n", "null"}));
    EXPECT_EQ(current(t), "a1"); // the current row is kept
}

TEST(VirtualTableOrder, TwoKeysAndText)
{
    TVirtualTable t("vtb_DCM");
    defineItems(t);
    t.Open();
    addItem(t, "B", 2);
    addItem(t, "A", 2);
    addItem(t, "b", 1);
    addItem(t, "A", 1);
    t.SetIndexFieldNames("CODE;QTY");
    // Case counts in sorting: B comes before b. The second key decides only between the two A
    // rows, which puts QTY 1 ahead of 2.
    EXPECT_EQ(column(t), QStringList({"A", "A", "B", "b"}));
    EXPECT_EQ(column(t, "QTY"), QStringList({"1", "2", "2", "1"}));
    EXPECT_THROW(t.SetIndexFieldNames("CODE;NOPE"), std::invalid_argument);
    // The unknown name is found before anything changes, so the earlier order stays in force.
    EXPECT_EQ(t.IndexFieldNames(), "CODE;QTY");
}

TEST(VirtualTableOrder, InsertedRowsKeepTheirNaturalPlace)
{
    TVirtualTable t;
    openItems(t, {"A", "C"});
    t.Last();
    // Insert places the new row before the current one, here between A and C.
    t.Insert();
    t.FieldByName("CODE").SetAsString("B");
    t.Post();
    t.SetIndexFieldNames("NAME");
    // Sorting and going back must restore the inserted place. If only the time of adding were
    // remembered, the result would be A, C, B.
    t.SetIndexFieldNames("");
    EXPECT_EQ(column(t), QStringList({"A", "B", "C"}));
}

TEST(VirtualTableBookmark, IdentifiesARowForItsLife)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C", "D"});
    ASSERT_TRUE(t.Locate("CODE", "C"));
    const auto c = t.GetBookmark();
    ASSERT_TRUE(t.Locate("CODE", "B"));
    const auto b = t.GetBookmark();
    EXPECT_NE(b, c);
    t.First();
    t.Delete(); // A goes: C moves up but keeps its bookmark
    EXPECT_TRUE(t.GotoBookmark(c));
    EXPECT_EQ(current(t), "C");
    // C was row 3 and is row 2 now that A is gone, yet its bookmark still leads to it.
    EXPECT_EQ(t.RecNo(), 2);

    EXPECT_TRUE(t.GotoBookmark(b));
    // The cursor moves on to C, which the failed jump below must not change.
    t.Delete();
    EXPECT_FALSE(t.BookmarkValid(b));
    EXPECT_FALSE(t.GotoBookmark(b));
    EXPECT_EQ(current(t), "C"); // unchanged by the failed jump

    t.SetFilter([](const TRecordView& r) { return r.AsString("CODE") != "C"; });
    t.SetFiltered(true);
    // A hidden row cannot be reached, so its bookmark counts as invalid for the time being. It
    // works again once the filter is off.
    EXPECT_FALSE(t.BookmarkValid(c));
    EXPECT_FALSE(t.GotoBookmark(c));
    t.SetFiltered(false);
    EXPECT_TRUE(t.GotoBookmark(c));

    t.Append();
    EXPECT_EQ(t.GetBookmark(), 0u); // a row being inserted has none yet
    t.Cancel();

    t.EmptyTable();
    EXPECT_FALSE(t.BookmarkValid(c));
    addItem(t, "E");
    EXPECT_NE(t.GetBookmark(), c); // never reused
    // 0 is what GetBookmark returns when there is no stored row, so it must never pass as valid,
    // even with a row present.
    EXPECT_FALSE(t.BookmarkValid(0));
}

TEST(VirtualTableBookmark, SurvivesSorting)
{
    TVirtualTable t;
    openItems(t, {"C", "A", "B"});
    ASSERT_TRUE(t.Locate("CODE", "A"));
    const auto a = t.GetBookmark();
    t.SetIndexFieldNames("CODE");
    // Moves to C first, so that the jump below really has to travel.
    t.Last();
    EXPECT_TRUE(t.GotoBookmark(a));
    // A was row 2 in natural order and is row 1 when sorted by CODE: the bookmark followed the row
    // and not the number.
    EXPECT_EQ(t.RecNo(), 1);
}
