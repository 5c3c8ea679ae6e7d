// Editing the in-memory table: states, automatic post, events around post and
// delete, handlers that post other tables, and the guards against a handler
// posting its own table without end.
#include "VirtualTableTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace vttest;
using State = TVirtualTable::TState;

// Append opens a null row outside the table: the count stays at 1 and RecNo is 0 until Post stores
// it as row 2. OnNewRecord runs inside Append, once the state is Insert, so the defaults it sets
// are there before the caller fills in the rest.
TEST(VirtualTableEdit, AppendStartsNullRowAndPostStoresIt)
{
    TVirtualTable t;
    openItems(t, {"A"});
    int newRecords = 0;
    t.OnNewRecord = [&](TVirtualTable& x) {
        ++newRecords;
        EXPECT_EQ(x.State(), State::Insert);
        EXPECT_TRUE(x.FieldByName("CODE").IsNull());
        x.FieldByName("QTY").SetAsInteger(1); // a default
    };
    t.Append();
    EXPECT_EQ(newRecords, 1);
    EXPECT_EQ(t.State(), State::Insert);
    EXPECT_EQ(t.RecordCount(), 1); // not stored yet
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_EQ(t.FieldByName("QTY").AsInteger(), 1);
    t.FieldByName("CODE").SetAsString("B");
    t.Post();
    EXPECT_EQ(t.State(), State::Browse);
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(current(t), "B");
    EXPECT_EQ(current(t, "QTY"), "1");
    // Post stores the row without firing OnNewRecord again.
    EXPECT_EQ(newRecords, 1);
}

TEST(VirtualTableEdit, InsertGoesBeforeTheCurrentRow)
{
    TVirtualTable t;
    openItems(t, {"A", "C"});
    t.Last();
    // The new row takes the place of the current one and pushes it down: with the cursor on C, row
    // 2, B becomes row 2 and C row 3.
    t.Insert();
    t.FieldByName("CODE").SetAsString("B");
    t.Post();
    EXPECT_EQ(column(t), QStringList({"A", "B", "C"}));
    EXPECT_EQ(t.RecNo(), 2);
    t.First();
    // On the first row, Insert puts the new row at the top.
    t.Insert();
    t.FieldByName("CODE").SetAsString("0");
    t.Post();
    EXPECT_EQ(column(t), QStringList({"0", "A", "B", "C"}));
}

// While editing, the fields read and write a copy of the row, and RecordView reads the stored one.
// Post would copy the change back; Cancel drops it. AfterCancel comes when the state is Browse
// again, and not at all if nothing was pending.
TEST(VirtualTableEdit, EditCopiesTheRowAndCancelDropsTheChange)
{
    TVirtualTable t;
    openItems(t, {"A", "B"});
    int cancels = 0;
    t.AfterCancel = [&](TVirtualTable& x) {
        ++cancels;
        EXPECT_EQ(x.State(), State::Browse);
    };
    t.First();
    t.Edit();
    EXPECT_EQ(t.State(), State::Edit);
    EXPECT_EQ(current(t), "A");
    t.FieldByName("CODE").SetAsString("Z");
    EXPECT_EQ(current(t), "Z");
    EXPECT_EQ(t.RecordView(1).AsString("CODE"), "A"); // stored row unchanged while editing
    t.Cancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(current(t), "A");
    t.Cancel(); // nothing pending
    EXPECT_EQ(cancels, 1);

    t.Append();
    t.Cancel();
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(current(t), "A"); // back where it was before Append
}

TEST(VirtualTableEdit, EditOnEmptyTableInserts)
{
    TVirtualTable t;
    defineItems(t);
    t.Open();
    // With no row to edit, the table starts a new one, so a caller can fill an empty table without
    // asking first.
    t.Edit();
    EXPECT_EQ(t.State(), State::Insert);
    t.FieldByName("CODE").SetAsString("A");
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);
    t.Edit();
    t.Edit(); // already editing: no change
    EXPECT_EQ(t.State(), State::Edit);
}

// Every operation that needs Browse state posts a pending edit first.
struct AutoPostCase {
    const char* name;
    std::function<void(TVirtualTable&)> op;
};

class VirtualTableAutoPost : public testing::TestWithParam<AutoPostCase> {};

// Row B gets a changed QTY and is left unposted, then one operation runs. Both post events must
// have fired exactly once, and the change must be in the table.
TEST_P(VirtualTableAutoPost, PostsPendingEditOnce)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C"});
    int before = 0, after = 0;
    t.BeforePost = [&](TVirtualTable&) { ++before; };
    t.AfterPost = [&](TVirtualTable&) { ++after; };
    t.SetRecNo(2);
    t.Edit();
    t.FieldByName("QTY").SetAsInteger(9);
    GetParam().op(t);
    // Append and Insert post the old edit but then open a new row. Cancelling that row brings the
    // table back to Browse without adding to the post counts.
    if (t.State() == State::Insert)
        t.Cancel();
    EXPECT_EQ(t.State(), State::Browse);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // The operation may have moved the cursor, or the row itself when sorting by QTY, so B is
    // looked up again by its code.
    EXPECT_TRUE(t.Locate("CODE", "B"));
    EXPECT_EQ(t.FieldByName("QTY").AsInteger(), 9);
}

// Filtering is switched on here without a filter set, and the pending edit has to be posted all
// the same.
INSTANTIATE_TEST_SUITE_P(
    Operations, VirtualTableAutoPost,
    testing::Values(AutoPostCase{"First", [](TVirtualTable& t) { t.First(); }},
                    AutoPostCase{"Last", [](TVirtualTable& t) { t.Last(); }},
                    AutoPostCase{"Next", [](TVirtualTable& t) { t.Next(); }},
                    AutoPostCase{"Prior", [](TVirtualTable& t) { t.Prior(); }},
                    AutoPostCase{"SetRecNo", [](TVirtualTable& t) { t.SetRecNo(1); }},
                    AutoPostCase{"Locate", [](TVirtualTable& t) { t.Locate("CODE", "A"); }},
                    AutoPostCase{"GotoBookmark", [](TVirtualTable& t) { t.GotoBookmark(1); }},
                    AutoPostCase{"Append", [](TVirtualTable& t) { t.Append(); }},
                    AutoPostCase{"Insert", [](TVirtualTable& t) { t.Insert(); }},
                    AutoPostCase{"SetFiltered", [](TVirtualTable& t) { t.SetFiltered(true); }},
                    AutoPostCase{"SetIndexFieldNames", [](TVirtualTable& t) { t.SetIndexFieldNames("QTY"); }}),
    [](const testing::TestParamInfo<AutoPostCase>& info) { return std::string(info.param.name); });

// Close and EmptyTable are the exceptions to the automatic post: they throw the pending row away
// and fire neither the post events nor AfterCancel. A handler that counts on one of these will not
// hear of the loss.
TEST(VirtualTableEdit, CloseAndEmptyTableDropThePendingRow)
{
    TVirtualTable t;
    openItems(t, {"A"});
    int posts = 0, cancels = 0;
    t.BeforePost = [&](TVirtualTable&) { ++posts; };
    t.AfterCancel = [&](TVirtualTable&) { ++cancels; };
    t.Edit();
    t.FieldByName("CODE").SetAsString("Z");
    t.Close();
    t.Open();
    EXPECT_EQ(current(t), "A");
    t.Append();
    t.EmptyTable();
    EXPECT_EQ(t.State(), State::Browse);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(cancels, 0);
}

TEST(VirtualTableEdit, EventsFireOncePerPostAroundTheStore)
{
    TVirtualTable t("vtb_DTL");
    defineItems(t);
    t.AddField("TOTAL", TFieldType::Currency);
    t.Open();
    std::vector<QString> log;
    // Runs while the edit is still open, so what it writes is stored by the same Post: 2 at 1500
    // gives a TOTAL of 3000, and after the change to 4 it gives 6000. Reading the fields here
    // gives the new values, not the stored ones.
    t.BeforePost = [&](TVirtualTable& x) {
        log.push_back("before " + current(x));
        EXPECT_NE(x.State(), State::Browse);
        // A before-post handler derives fields of the row being posted.
        x.FieldByName("TOTAL").SetAsCurrency(x.FieldByName("PRICE").AsCurrency() * x.FieldByName("QTY").AsInteger());
    };
    // Comes after the store: the state is Browse, and RecNo is already that of the posted row.
    t.AfterPost = [&](TVirtualTable& x) {
        log.push_back("after " + current(x) + " " + QString::number(x.RecNo()));
        EXPECT_EQ(x.State(), State::Browse);
    };
    addItem(t, "A", 2, 1500);
    addItem(t, "B", 3, 1000);
    t.First();
    t.Edit();
    t.FieldByName("QTY").SetAsInteger(4);
    t.Post();
    EXPECT_EQ(log, (std::vector<QString>{"before A", "after A 1", "before B", "after B 2", "before A", "after A 1"}));
    EXPECT_EQ(t.FieldByName("TOTAL").AsCurrency(), Currency(6000));
    EXPECT_EQ(t.RecordView(2).AsCurrency("TOTAL"), Currency(3000));
}

// TEAbort is the quiet way to refuse a post. Post swallows it, stores nothing, skips AfterPost and
// leaves the row open with what was typed. The caller sees no exception and has to look at State()
// to know that the row was refused.
TEST(VirtualTableEdit, AbortInBeforePostKeepsTheEditState)
{
    TVirtualTable t;
    openItems(t, {"A", "B"});
    int afterPosts = 0;
    t.BeforePost = [](TVirtualTable& x) {
        if (x.FieldByName("QTY").AsInteger() < 0)
            throw TEAbort();
    };
    t.AfterPost = [&](TVirtualTable&) { ++afterPosts; };

    t.Append();
    t.FieldByName("CODE").SetAsString("N");
    t.FieldByName("QTY").SetAsInteger(-1);
    EXPECT_NO_THROW(t.Post());
    EXPECT_EQ(t.State(), State::Insert);
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(afterPosts, 0);

    // An automatic post that is aborted stops the operation that needed it.
    EXPECT_FALSE(t.Locate("CODE", "A"));
    t.First();
    t.Next();
    EXPECT_EQ(t.State(), State::Insert);
    EXPECT_EQ(current(t), "N");

    t.FieldByName("QTY").SetAsInteger(1);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(afterPosts, 1);

    t.Edit();
    t.FieldByName("QTY").SetAsInteger(-5);
    t.Post();
    EXPECT_EQ(t.State(), State::Edit);
    // The posted row had QTY 1, and the refused -5 never reached it.
    t.Cancel();
    EXPECT_EQ(current(t, "QTY"), "1");
}

// An exception other than TEAbort reaches the caller, but the edit stays open in the same way.
// Once the handler is gone, a second Post stores the typed value without typing it again.
TEST(VirtualTableEdit, OtherExceptionsFromBeforePostPropagateInEditState)
{
    TVirtualTable t;
    openItems(t, {"A"});
    t.BeforePost = [](TVirtualTable&) { throw std::runtime_error("price missing"); };
    t.Edit();
    t.FieldByName("CODE").SetAsString("Z");
    EXPECT_THROW(t.Post(), std::runtime_error);
    EXPECT_EQ(t.State(), State::Edit);
    EXPECT_EQ(t.RecordView(1).AsString("CODE"), "A");
    t.BeforePost = nullptr;
    t.Post();
    EXPECT_EQ(current(t), "Z");
}

// Post asks the filter about the new row, so a filter that throws can stop a post. The row must
// not be left half stored: it stays in Insert state with its values, and a corrected code can be
// posted.
TEST(VirtualTableEdit, FilterThatThrowsStoresNothing)
{
    TVirtualTable t;
    openItems(t, {"A"});
    t.SetFilter([](const TRecordView& r) {
        if (r.AsString("CODE") == "BAD")
            throw std::runtime_error("filter failed");
        return true;
    });
    t.SetFiltered(true);
    t.Append();
    t.FieldByName("CODE").SetAsString("BAD");
    EXPECT_THROW(t.Post(), std::runtime_error);
    EXPECT_EQ(t.State(), State::Insert);
    // The edit goes on with what was typed: mended, the row posts.
    EXPECT_EQ(t.FieldByName("CODE").AsString(), "BAD");
    t.FieldByName("CODE").SetAsString("B");
    t.Post();
    EXPECT_EQ(column(t), QStringList({"A", "B"}));
}

// A failing OnNewRecord differs from a failing BeforePost: the new row is given up and the table
// goes back to Browse. TEAbort does this silently, while other exceptions also reach the caller of
// Append.
TEST(VirtualTableEdit, OnNewRecordCanCancelTheInsert)
{
    TVirtualTable t;
    openItems(t, {"A"});
    t.OnNewRecord = [](TVirtualTable&) { throw TEAbort(); };
    t.Append();
    EXPECT_EQ(t.State(), State::Browse);
    t.OnNewRecord = [](TVirtualTable&) { throw std::runtime_error("no number"); };
    EXPECT_THROW(t.Append(), std::runtime_error);
    EXPECT_EQ(t.State(), State::Browse);
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST(VirtualTableEdit, DeleteMovesToTheFollowingRow)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C"});
    int before = 0, after = 0;
    // The row is still in the table here: the first call counts 3 rows, the second 2. AfterDelete
    // sees the table one row shorter, so its first call counts 2.
    t.BeforeDelete = [&](TVirtualTable& x) {
        ++before;
        EXPECT_EQ(x.RecordCount(), 3 - (before - 1));
    };
    t.AfterDelete = [&](TVirtualTable& x) {
        ++after;
        EXPECT_EQ(x.RecordCount(), 3 - after);
    };
    // From row 2 of A, B, C the cursor goes to C, which takes number 2. Deleting C leaves no
    // following row, so the cursor steps back to A.
    t.SetRecNo(2);
    t.Delete();
    EXPECT_EQ(current(t), "C");
    EXPECT_FALSE(t.Eof());
    t.Delete(); // the last row: the cursor goes to the new last row
    EXPECT_EQ(current(t), "A");
    EXPECT_EQ(t.RecNo(), 1);
    t.Delete();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 3);
    EXPECT_THROW(t.Delete(), std::logic_error);
}

// An abort in BeforeDelete leaves the table as it was. With a row open, Delete depends on the
// state: a new row is just dropped, and the stored rows stay, but an edited row is removed
// together with its change.
TEST(VirtualTableEdit, DeleteCanBeAbortedAndRespectsTheEditState)
{
    TVirtualTable t;
    openItems(t, {"A", "B"});
    t.BeforeDelete = [](TVirtualTable& x) {
        if (current(x) == "A")
            throw TEAbort();
    };
    t.First();
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 2);

    t.Append(); // Delete while inserting cancels the insert
    t.Delete();
    EXPECT_EQ(t.State(), State::Browse);
    EXPECT_EQ(t.RecordCount(), 2);

    // The handler protects A, so the cursor has to be on B for this delete to go through.
    t.Last();
    t.Edit(); // Delete while editing deletes the row, dropping the edit
    t.FieldByName("QTY").SetAsInteger(5);
    t.Delete();
    EXPECT_EQ(t.State(), State::Browse);
    EXPECT_EQ(column(t), QStringList({"A"}));
}

// Totals kept up by AfterDelete are not renewed by EmptyTable, because that event does not fire.
// The table stays open and takes new rows at once.
TEST(VirtualTableEdit, EmptyTableRemovesEveryRowWithoutDeleteEvents)
{
    TVirtualTable t;
    openItems(t, {"A", "B", "C"});
    int deletes = 0;
    t.AfterDelete = [&](TVirtualTable&) { ++deletes; };
    t.EmptyTable();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(deletes, 0);
    addItem(t, "D");
    EXPECT_EQ(column(t), QStringList({"D"}));
}

// The bill: each posted or deleted line re-sums the lines into the header,
// walking its own table and posting the header, as the sale engine does.
class BillTables : public testing::Test {
protected:
    void SetUp() override
    {
        defineItems(lines);
        header.AddField("ITMCNT", TFieldType::Integer);
        header.AddField("BILL_AMT", TFieldType::Currency);
        header.AddField("LABEL", TFieldType::String, 20);
        // Derives the label as the header is posted, so it is stored in the same Post as the count
        // it shows.
        header.BeforePost = [this](TVirtualTable& h) {
            ++headerPosts;
            h.FieldByName("LABEL").SetAsString(QString("%1 items").arg(h.FieldByName("ITMCNT").AsInteger()));
        };
        lines.AfterPost = [this](TVirtualTable& l) { resum(l); };
        lines.AfterDelete = [this](TVirtualTable& l) { resum(l); };
        lines.Open();
        header.Open();
        // The header needs its one row from the start, because resum edits it. This first post
        // also runs the handler above, so the counter is set back to 0 afterwards.
        header.Append();
        header.Post();
        headerPosts = 0;
    }

    // Adds up the lines afresh each time instead of adjusting the old total, so posting, changing
    // and deleting a line share one path. It runs from AfterPost and AfterDelete, when the lines
    // are in Browse state, so its moves do not post a line and start it again.
    void resum(TVirtualTable& l)
    {
        // The walk moves the cursor of the caller's table. The bookmark brings it back to the line
        // that was just posted, or to the one that followed a deleted line.
        const auto mark = l.GetBookmark();
        int count = 0;
        Currency amount;
        for (l.First(); !l.Eof(); l.Next()) {
            count += l.FieldByName("QTY").AsInteger();
            amount += l.FieldByName("PRICE").AsCurrency() * l.FieldByName("QTY").AsInteger();
        }
        l.GotoBookmark(mark);
        // Edit, not Append: the header keeps a single row, which is written over each time.
        header.Edit();
        header.FieldByName("ITMCNT").SetAsInteger(count);
        header.FieldByName("BILL_AMT").SetAsCurrency(amount);
        header.Post();
    }

    TVirtualTable lines{"vtb_DTL"};
    TVirtualTable header{"vtb_MST"};
    int headerPosts = 0;
};

// The sums are 2 x 1500 + 1 x 8000 + 3 x 500 = 12500 for 6 items, with one header post for each
// line. Without line B, 4500 is left.
TEST_F(BillTables, LineHandlersPostTheHeader)
{
    addItem(lines, "A", 2, 1500);
    addItem(lines, "B", 1, 8000);
    addItem(lines, "C", 3, 500);
    EXPECT_EQ(headerPosts, 3);
    EXPECT_EQ(header.FieldByName("ITMCNT").AsInteger(), 6);
    EXPECT_EQ(header.FieldByName("BILL_AMT").AsCurrency(), Currency(12500));
    EXPECT_EQ(header.FieldByName("LABEL").AsString(), "6 items");
    EXPECT_EQ(current(lines), "C"); // the walk came back to the posted line

    lines.SetRecNo(2);
    lines.Delete();
    EXPECT_EQ(header.FieldByName("BILL_AMT").AsCurrency(), Currency(4500));
    EXPECT_EQ(current(lines), "C");
    EXPECT_EQ(headerPosts, 4);
}

// A Post inside BeforePost would run the handler again without end, so the table answers it with a
// logic_error. The handler catches that here, and the outer Post goes on and stores the 7 written
// after the catch.
TEST(VirtualTableEdit, PostFromItsOwnBeforePostThrows)
{
    TVirtualTable t("vtb_T");
    openItems(t, {"A"});
    bool threw = false;
    t.BeforePost = [&](TVirtualTable& x) {
        try {
            x.Post();
        } catch (const std::logic_error&) {
            threw = true;
        }
        x.FieldByName("QTY").SetAsInteger(7);
    };
    t.Edit();
    t.Post();
    EXPECT_TRUE(threw);
    EXPECT_EQ(t.State(), State::Browse);
    EXPECT_EQ(current(t, "QTY"), "7");
}

// From AfterPost the row is stored and the table may be edited again, but each inner Post calls
// this handler once more. The flag makes those calls return at once. That gives three calls: one
// for the first post and one for each of the two rows in the walk.
TEST(VirtualTableEdit, AfterPostMayPostItsOwnTableWhenItStopsItself)
{
    TVirtualTable t;
    openItems(t, {"A", "B"});
    bool busy = false;
    int afterPosts = 0;
    t.AfterPost = [&](TVirtualTable& x) {
        ++afterPosts;
        if (busy)
            return;
        // Has to be set before the walk, or the first inner Post would begin a walk of its own.
        busy = true; // like the engine's compute mode: one re-pass over the lines
        for (x.First(); !x.Eof(); x.Next()) {
            x.Edit();
            x.FieldByName("NAME").SetAsString("seen");
            x.Post();
        }
        busy = false;
    };
    t.First();
    t.Edit();
    t.FieldByName("QTY").SetAsInteger(1);
    t.Post();
    EXPECT_EQ(afterPosts, 3);
    EXPECT_EQ(column(t, "NAME"), QStringList({"seen", "seen"}));
}

TEST(VirtualTableEdit, EndlessSelfPostingIsStopped)
{
    TVirtualTable t("vtb_T");
    openItems(t, {"A"});
    int afterPosts = 0;
    // Has no flag to stop it, so each Post leads to another one level deeper. The table ends this
    // with a logic_error before the stack runs out, and the exception passes up through the nested
    // handlers to the first Post.
    t.AfterPost = [&](TVirtualTable& x) {
        ++afterPosts;
        x.Edit();
        x.FieldByName("QTY").SetAsInteger(afterPosts);
        x.Post();
    };
    t.Edit();
    EXPECT_THROW(t.Post(), std::logic_error);
    // Sets an upper limit on the nesting without fixing the exact depth.
    EXPECT_LE(afterPosts, 40);
}
