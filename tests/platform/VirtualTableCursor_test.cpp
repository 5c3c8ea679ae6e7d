// The cursor of the in-memory table: moves, Bof/Eof, RecNo, walks, and the
// answers of an empty or closed table.
#include "VirtualTableTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace vttest;

// One row of the table: the moves are applied in order to a fresh table, then the position and
// both end flags are compared. recNo counts from 1, and 0 means no current row.
struct CursorCase {
    const char* name;
    QStringList rows;
    std::vector<std::function<void(TVirtualTable&)>> moves;
    int recNo;
    bool bof;
    bool eof;
};

class VirtualTableCursorCase : public testing::TestWithParam<CursorCase> {};

TEST_P(VirtualTableCursorCase, EndsWhereExpected)
{
    const CursorCase& c = GetParam();
    TVirtualTable t("vtb_T");
    // Filling the table leaves the cursor on the last row with Eof still false, as the case
    // without moves shows.
    openItems(t, c.rows);
    for (const auto& move : c.moves)
        move(t);
    EXPECT_EQ(t.RecNo(), c.recNo);
    EXPECT_EQ(t.Bof(), c.bof);
    EXPECT_EQ(t.Eof(), c.eof);
    // An empty table has no row to compare. Otherwise record 2 is rows[1].
    if (c.recNo > 0) {
        EXPECT_EQ(current(t), c.rows[c.recNo - 1]);
    }
}

namespace {
const auto First = [](TVirtualTable& t) { t.First(); };
const auto Last = [](TVirtualTable& t) { t.Last(); };
const auto Next = [](TVirtualTable& t) { t.Next(); };
const auto Prior = [](TVirtualTable& t) { t.Prior(); };
// Captures n by value, since the move runs long after this call has returned.
auto recNo(int n)
{
    return [n](TVirtualTable& t) { t.SetRecNo(n); };
}
const QStringList ABC{"A", "B", "C"};
} // namespace

// Bof and Eof tell of an attempt to move, not just of a position. Next onto the last row leaves
// Eof false, and the Next after it sets Eof without moving. With one row, First gives Bof and a
// following Next trades it for Eof. Numbers out of range leave the position and both flags alone.
INSTANTIATE_TEST_SUITE_P(
    Moves, VirtualTableCursorCase,
    testing::Values(CursorCase{"FirstSetsBof", ABC, {First}, 1, true, false},
                    CursorCase{"NextClearsBof", ABC, {First, Next}, 2, false, false},
                    CursorCase{"LastSetsEof", ABC, {Last}, 3, false, true},
                    CursorCase{"NextOnLastStays", ABC, {Last, Next}, 3, false, true},
                    CursorCase{"PriorOnFirstStays", ABC, {First, Prior}, 1, true, false},
                    CursorCase{"PriorFromLast", ABC, {Last, Prior}, 2, false, false},
                    CursorCase{"WalkPastTheEnd", ABC, {First, Next, Next, Next}, 3, false, true},
                    CursorCase{"WalkBackPastTheStart", ABC, {Last, Prior, Prior, Prior}, 1, true, false},
                    CursorCase{"SetRecNo", ABC, {First, recNo(2)}, 2, false, false},
                    CursorCase{"SetRecNoOutOfRangeIgnored", ABC, {First, recNo(9)}, 1, true, false},
                    CursorCase{"SetRecNoZeroIgnored", ABC, {Last, recNo(0)}, 3, false, true},
                    CursorCase{"OneRowFirst", {"A"}, {First}, 1, true, false},
                    CursorCase{"OneRowNext", {"A"}, {First, Next}, 1, false, true},
                    CursorCase{"OneRowLastThenPrior", {"A"}, {Last, Prior}, 1, true, false},
                    CursorCase{"NextAfterEofWaitsForPrior", ABC, {Last, Next, Prior}, 2, false, false},
                    CursorCase{"EmptyFirst", {}, {First}, 0, true, true},
                    CursorCase{"EmptyNextPrior", {}, {Next, Prior, Last}, 0, true, true},
                    CursorCase{"AfterAppendOnLastRow", ABC, {}, 3, false, false}),
    [](const testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

TEST(VirtualTableCursor, WalksForwardAndBack)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C"});
    QStringList forward, back;
    for (t.First(); !t.Eof(); t.Next())
        forward << current(t);
    for (t.Last(); !t.Bof(); t.Prior())
        back << current(t);
    EXPECT_EQ(forward, QStringList({"A", "B", "C"}));
    EXPECT_EQ(back, QStringList({"C", "B", "A"})); // Last sets Eof only; Bof comes with a Prior on the first row
}

// Edit and Post must leave the cursor on its row, or Next would skip a row or visit one twice. QTY
// starts at 0, so a 1 in each row means one visit each.
TEST(VirtualTableCursor, WalkThatEditsEveryRowVisitsEachOnce)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C"});
    int visits = 0;
    t.First();
    while (!t.Eof()) {
        t.Edit();
        t.FieldByName("QTY").SetAsInteger(t.FieldByName("QTY").AsInteger() + 1);
        t.Post();
        t.Next();
        ++visits;
    }
    EXPECT_EQ(visits, 3);
    EXPECT_EQ(column(t, "QTY"), QStringList({"1", "1", "1"}));
}

TEST(VirtualTableCursor, WalkThatDeletesRowsEnds)
{
    TVirtualTable t;
    openItems(t, {"A", "x1", "B", "x2", "x3"});
    t.First();
    // Delete already brings the following row under the cursor, so Next is called just when
    // nothing was deleted. With both, x3 would be skipped after x2 is deleted. Deleting x3 puts
    // the cursor back on B, and the walk must still end.
    while (!t.Eof()) {
        if (current(t).startsWith('x'))
            t.Delete();
        else
            t.Next();
    }
    EXPECT_EQ(column(t), QStringList({"A", "B"}));
}

TEST(VirtualTableCursor, EmptyTableAnswers)
{
    TVirtualTable t;
    defineItems(t);
    t.Open();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_TRUE(t.Bof());
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.FieldByName("CODE").IsNull());
    // Bookmark 0 stands for no row.
    EXPECT_EQ(t.GetBookmark(), 0u);
    EXPECT_THROW(t.Delete(), std::logic_error);
    EXPECT_THROW(t.RecordView(1), std::out_of_range);
}

// Closing hides the rows without losing them. Reading gives the answers of an empty table, and
// fields can still be looked up by name, while moves and changes throw.
TEST(VirtualTableCursor, ClosedTableAnswersAsEmptyAndRefusesWork)
{
    TVirtualTable t("vtb_T");
    openItems(t, {"A", "B"});
    // The cursor is on the last row already, so this sets Eof. Open has to clear that again and
    // start on the first row.
    t.Next();
    t.Close();
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(t.State(), TVirtualTable::TState::Inactive);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_TRUE(t.FieldByName("CODE").IsNull());
    // Each operation is tried on its own, so one that fails to throw does not hide the others.
    for (const auto& op : std::vector<std::function<void()>>{
             [&] { t.First(); }, [&] { t.Next(); }, [&] { t.Append(); }, [&] { t.Edit(); }, [&] { t.Delete(); },
             [&] { t.EmptyTable(); }, [&] { t.Locate("CODE", "A"); }, [&] { t.SetRecNo(1); }})
        EXPECT_THROW(op(), std::logic_error);
    t.Post(); // nothing pending: no-ops
    t.Cancel();

    t.Open(); // the rows are kept, the cursor starts on the first
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_TRUE(t.Bof());
    t.Open(); // opening twice changes nothing
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST(VirtualTableCursor, RecordViewReadsRowsWithoutMoving)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C"});
    t.SetRecNo(2);
    // Field names are found whatever their case. Record numbers run from 1 to RecordCount, and
    // both 0 and 4 throw here.
    EXPECT_EQ(t.RecordView(3).AsString("code"), "C");
    EXPECT_EQ(t.RecordView(1).Value("QTY"), QVariant(0));
    // An unknown field name is an error, not a null value.
    EXPECT_THROW(t.RecordView(1).AsString("NOPE"), std::invalid_argument);
    EXPECT_THROW(t.RecordView(4), std::out_of_range);
    EXPECT_THROW(t.RecordView(0), std::out_of_range);
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(current(t), "B");
}
