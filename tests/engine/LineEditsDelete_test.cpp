/*
 * Takes lines off a bill with ItemDelete, ItemDeleteA, ItemModify and SectItmClr, and checks what
 * happens to the other lines, memos, patterns, payments and totals. The calls for one line act on
 * the current row of vtb_DTL, so a test first moves there with GoToLine or Locate. The main split
 * is closeNo: an unsent line is removed, while a sent line stays as a cancelled line with a
 * negative quantity unless removal is forced. Results are read as "ITEM_IDX:quantity" texts from
 * BillLines.
 */
#include "config/MyConfig.h"
#include "engine/LineEditsBill.h"
#include "shell/ChannelTestHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LineDeleteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = std::make_unique<ChannelTestHome>();
        ASSERT_TRUE(DM->OpenVTables());
        // Posting a line writes totals into the header, so the header row is there before the
        // first AddLine.
        DM->vtb_MST.Append();
        DM->vtb_MST.Post();
    }

    TDM& dm() { return *DM; }
    ChannelTestHome& Home() { return *home_; }

    // ITEM_IDX ties the memo to a bill line; 0 is used for a memo of the whole table.
    void AddMemo(int seq, int itemIdx, const QString& text)
    {
        dm().vtb_MMO.Append();
        dm().vtb_MMO.FieldByName(QStringLiteral("SEQ")).SetAsInteger(seq);
        dm().vtb_MMO.FieldByName(QStringLiteral("ITEM_IDX")).SetAsInteger(itemIdx);
        dm().vtb_MMO.FieldByName(QStringLiteral("MMO")).SetAsString(text);
        dm().vtb_MMO.Post();
    }

    // Memos as "SEQ:MMO" in table order.
    QStringList Memos()
    {
        QStringList out;
        // Record numbers start at 1, hence the inclusive upper bound.
        for (int n = 1; n <= dm().vtb_MMO.RecordCount(); ++n) {
            const TRecordView r = dm().vtb_MMO.RecordView(n);
            out << QString::number(r.AsInteger(QStringLiteral("SEQ"))) + ':' + r.AsString(QStringLiteral("MMO"));
        }
        return out;
    }

    void SetSaleType(const QString& type)
    {
        dm().vtb_MST.Edit();
        Header(dm(), "SALETYPE").SetAsString(type);
        dm().vtb_MST.Post();
    }

private:
    std::unique_ptr<ChannelTestHome> home_;
};

TEST_F(LineDeleteTest, RemovingALineRenumbersTheLaterOnesAndSumsTwice)
{
    for (int idx = 1; idx <= 5; ++idx)
        AddLine(dm(), {.idx = idx, .price = 1000 * idx});
    ASSERT_EQ(Header(dm(), "BILL_AMT").AsCurrency(), Currency(15000));
    SetSaleType(QStringLiteral("01"));

    int sums = 0;
    // The handler is taken by value because the result is assigned back to the same event. A
    // reference to the event would end up calling the wrapper itself without end.
    const auto count = [&](TVirtualTable::TEvent handler) {
        return [&sums, handler](TVirtualTable& t) {
            if (!DM->pbComputMode)
                ++sums;
            handler(t);
        };
    };
    dm().vtb_DTL.AfterPost = count(dm().vtb_DTL.AfterPost);
    dm().vtb_DTL.AfterDelete = count(dm().vtb_DTL.AfterDelete);

    ASSERT_TRUE(GoToLine(dm(), 2));
    EXPECT_TRUE(dm().ItemDelete());
    // The remaining lines keep their ITEM_IDX. Memos and set children refer to a line by that
    // index, so it must not change when the lines are renumbered.
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:1", "3:1", "4:1", "5:1"}));
    EXPECT_EQ(sums, 2);   // after the delete, and once after the renumbering
    EXPECT_EQ(Line(dm(), "ITEM_IDX").AsInteger(), 3);   // the line that took its place
    EXPECT_EQ(Header(dm(), "BILL_AMT").AsCurrency(), Currency(13000));
    // SALETYPE was "01" before the delete; removing a line also empties it.
    EXPECT_TRUE(Header(dm(), "SALETYPE").AsString().isEmpty());
    EXPECT_FALSE(dm().pbComputMode);

    // The last line: the grid goes to the line before it.
    ASSERT_TRUE(GoToLine(dm(), 5));
    EXPECT_TRUE(dm().ItemDelete());
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:1", "3:1", "4:1"}));
    EXPECT_EQ(Line(dm(), "ITEM_IDX").AsInteger(), 4);
}

TEST_F(LineDeleteTest, SentLineIsCancelledAndStays)
{
    AddLine(dm(), {.idx = 1, .qty = 2, .price = 1000, .closeNo = 1});
    AddLine(dm(), {.idx = 2, .price = 500});
    ASSERT_EQ(Header(dm(), "BILL_AMT").AsCurrency(), Currency(2500));
    ASSERT_TRUE(GoToLine(dm(), 1));

    EXPECT_TRUE(dm().ItemDelete());
    // Looks the line up again, so that the checks do not depend on where the delete left the
    // current row.
    ASSERT_TRUE(GoToLine(dm(), 1));
    EXPECT_TRUE(Line(dm(), "CANCEL_ON").AsBoolean());
    EXPECT_EQ(Line(dm(), "ITEM_QTY").AsFloat(), -2);
    // The close number goes back to 0, so the cancelled line counts as unsent.
    EXPECT_EQ(Line(dm(), "CLOSE_NO").AsInteger(), 0);
    EXPECT_EQ(Line(dm(), "TTAMT").AsCurrency(), Currency());
    EXPECT_EQ(Line(dm(), "CMT2").AsString(), QStringLiteral("취소"));
    EXPECT_EQ(Header(dm(), "BILL_AMT").AsCurrency(), Currency(500));
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:-2", "2:1"}));

    // Deleting it again changes nothing; only a forced removal takes it away.
    EXPECT_TRUE(dm().ItemDelete());
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:-2", "2:1"}));
    ASSERT_TRUE(GoToLine(dm(), 1));
    EXPECT_TRUE(dm().ItemDelete(true));
    EXPECT_EQ(BillLines(dm()), QStringList{"2:1"});
}

TEST_F(LineDeleteTest, MinusOneOnASentLineOfOnePieceCancelsIt)
{
    AddLine(dm(), {.idx = 1, .closeNo = 2});
    ASSERT_TRUE(GoToLine(dm(), 1));
    // -1 is the command "one less" and not a quantity. From one piece it reaches zero, and a sent
    // line then ends as ItemDelete would leave it, as a cancelled line of -1.
    EXPECT_TRUE(dm().ItemModify(-1));
    EXPECT_EQ(BillLines(dm()), QStringList{"1:-1"});
    ASSERT_TRUE(GoToLine(dm(), 1));
    EXPECT_TRUE(Line(dm(), "CANCEL_ON").AsBoolean());
}

// A sent line lowered by "-" or the quantity dialog: the bill charges the
// new quantity and an unsent cancelled copy of the difference tells the
// kitchen; an unsent line just changes.
TEST_F(LineDeleteTest, LoweringASentLineCancelsTheDifference)
{
    AddLine(dm(), {.idx = 1, .qty = 3, .price = 1000, .closeNo = 1});
    AddLine(dm(), {.idx = 2, .qty = 2, .price = 500});
    ASSERT_TRUE(GoToLine(dm(), 1));
    EXPECT_TRUE(dm().ItemModify(-1));
    EXPECT_EQ(Line(dm(), "ITEM_IDX").AsInteger(), 1) << "the changed line stays current";
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:2", "2:2", "3:-1"}));
    ASSERT_TRUE(GoToLine(dm(), 3));
    EXPECT_TRUE(Line(dm(), "CANCEL_ON").AsBoolean());
    EXPECT_EQ(Line(dm(), "CLOSE_NO").AsInteger(), 0);
    EXPECT_EQ(Line(dm(), "ITEM_CODE").AsString(), QStringLiteral("000001"));
    EXPECT_EQ(Line(dm(), "TTAMT").AsCurrency(), Currency());
    // 2 x 1000 and 2 x 500; the cancelled line adds nothing.
    EXPECT_EQ(Header(dm(), "BILL_AMT").AsCurrency(), Currency(3000));

    // To one piece with the quantity dialog: one more cancelled.
    ASSERT_TRUE(GoToLine(dm(), 1));
    EXPECT_TRUE(dm().ItemModify(1));
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:1", "2:2", "3:-1", "4:-1"}));
    EXPECT_EQ(Header(dm(), "BILL_AMT").AsCurrency(), Currency(2000));

    // An unsent line has nothing to tell the kitchen.
    ASSERT_TRUE(GoToLine(dm(), 2));
    EXPECT_TRUE(dm().ItemModify(-1));
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:1", "2:1", "3:-1", "4:-1"}));
}

// "+" on a sent line: the sent line keeps what the kitchen was told and the
// extra piece is a new unsent line, which the next "+" raises.
TEST_F(LineDeleteTest, RaisingASentLineAddsAnUnsentLine)
{
    AddLine(dm(), {.idx = 1, .qty = 1, .price = 1000, .closeNo = 1});
    ASSERT_TRUE(GoToLine(dm(), 1));
    EXPECT_TRUE(dm().ItemModify(-2));
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:1", "2:1"}));
    EXPECT_EQ(Line(dm(), "ITEM_IDX").AsInteger(), 2) << "the new line is current";
    EXPECT_EQ(Line(dm(), "CLOSE_NO").AsInteger(), 0);
    EXPECT_FALSE(Line(dm(), "CANCEL_ON").AsBoolean());
    EXPECT_TRUE(dm().ItemModify(-2));
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:1", "2:2"}));
    // One sent and two unsent pieces at 1000 each, which shows that the new line took over the
    // price.
    EXPECT_EQ(Header(dm(), "BILL_AMT").AsCurrency(), Currency(3000));
}

TEST_F(LineDeleteTest, LinesMemosGoWithItAndTheOthersKeepTheirOrder)
{
    AddLine(dm(), {.idx = 1});
    AddLine(dm(), {.idx = 2});
    AddMemo(1, 2, QStringLiteral("less salt"));
    AddMemo(2, 0, QStringLiteral("table memo"));
    AddMemo(3, 2, QStringLiteral("no ice"));
    AddMemo(4, 1, QStringLiteral("hot"));
    ASSERT_TRUE(GoToLine(dm(), 2));
    EXPECT_TRUE(dm().ItemDelete());
    EXPECT_EQ(Memos(), (QStringList{"1:table memo", "2:hot"}));
}

TEST_F(LineDeleteTest, LineWithIndexZeroLeavesTheTablesMemos)
{
    // Memos are matched by ITEM_IDX, and 0 is also the index of the table's memos. A line with
    // index 0 must therefore take no memos with it, or the table's would be lost.
    AddLine(dm(), {.idx = 0});
    AddMemo(1, 0, QStringLiteral("table memo"));
    ASSERT_TRUE(GoToLine(dm(), 0));
    EXPECT_TRUE(dm().ItemDelete());
    EXPECT_EQ(Memos(), QStringList{"1:table memo"});
}

TEST_F(LineDeleteTest, SetParentTakesItsChildrenAlong)
{
    struct SetCase {
        int closeNo;
        QStringList expected;
    };
    const SetCase cases[] = {
        {0, {"9:1"}},                                       // removed
        {1, {"100:-1", "101:-1", "102:-1", "103:-2", "9:1"}},   // sent: cancelled
    };
    for (const SetCase& c : cases) {
        // The cases share one fixture, so the lines of the previous one have to go first.
        dm().vtb_DTL.EmptyTable();
        AddLine(dm(), {.idx = 100, .set = true, .closeNo = c.closeNo});
        AddLine(dm(), {.idx = 101, .parent = 100, .price = 0, .closeNo = c.closeNo});
        AddLine(dm(), {.idx = 102, .parent = 100, .price = 0, .closeNo = c.closeNo});
        AddLine(dm(), {.idx = 103, .qty = 2, .parent = 100, .price = 0, .closeNo = c.closeNo});
        AddLine(dm(), {.idx = 9});
        ASSERT_TRUE(GoToLine(dm(), 100));
        EXPECT_TRUE(dm().ItemDelete()) << c.closeNo;
        EXPECT_EQ(BillLines(dm()), c.expected) << c.closeNo;
    }
}

TEST_F(LineDeleteTest, ChildGoesAlone)
{
    AddLine(dm(), {.idx = 100, .set = true});
    AddLine(dm(), {.idx = 101, .parent = 100, .price = 0});
    AddLine(dm(), {.idx = 102, .parent = 100, .price = 0});
    // Deleting a child does not reach up to the parent or across to its sibling, unlike deleting
    // the parent.
    ASSERT_TRUE(GoToLine(dm(), 101));
    EXPECT_TRUE(dm().ItemDelete());
    EXPECT_EQ(BillLines(dm()), (QStringList{"100:1", "102:1"}));
}

TEST_F(LineDeleteTest, PatternsGoWithTheLastLine)
{
    AddLine(dm(), {.idx = 1});
    AddLine(dm(), {.idx = 2});
    dm().vtb_DCM.Append();
    dm().vtb_DCM.FieldByName(QStringLiteral("SEQ")).SetAsInteger(1);
    dm().vtb_DCM.FieldByName(QStringLiteral("DPGUBN")).SetAsString(QStringLiteral("2"));
    dm().vtb_DCM.Post();

    ASSERT_TRUE(GoToLine(dm(), 1));
    EXPECT_TRUE(dm().ItemDelete());
    EXPECT_EQ(dm().vtb_DCM.RecordCount(), 1);   // lines remain
    EXPECT_TRUE(dm().ItemDelete());
    EXPECT_TRUE(dm().vtb_DCM.IsEmpty());
    EXPECT_TRUE(dm().vtb_DTL.IsEmpty());
    EXPECT_FALSE(dm().ItemDelete());   // nothing left to delete
}

TEST_F(LineDeleteTest, SectionRemovalTakesSentLinesAndThePayments)
{
    // SectItmClr takes the section to remove from this setting.
    gConfig.CurrSection = 1;
    AddLine(dm(), {.idx = 1, .section = 0});
    // A sent line of the section. It is removed outright here and not turned into a cancelled
    // line.
    AddLine(dm(), {.idx = 2, .closeNo = 1, .section = 1});
    AddLine(dm(), {.idx = 3, .section = 0});
    AddLine(dm(), {.idx = 100, .set = true, .section = 1});
    AddLine(dm(), {.idx = 101, .parent = 100, .price = 0, .section = 1});
    // The payment row names no section, yet it goes along with the section's lines.
    dm().vtb_SST.Append();
    dm().vtb_SST.FieldByName(QStringLiteral("SEQ")).SetAsInteger(1);
    dm().vtb_SST.Post();

    EXPECT_TRUE(dm().SectItmClr());
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:1", "3:1"}));
    EXPECT_TRUE(dm().vtb_SST.IsEmpty());
    // The grid's controls have to be switched on again when the work is done.
    EXPECT_FALSE(dm().vtb_DTL.ControlsDisabled());
}

TEST_F(LineDeleteTest, FilterSwitchIsKept)
{
    AddLine(dm(), {.idx = 1});
    AddLine(dm(), {.idx = 2});
    AddLine(dm(), {.idx = 3});
    dm().vtb_DTL.SetFilter([](const TRecordView& r) { return r.AsInteger(QStringLiteral("ITEM_IDX")) != 3; });
    dm().vtb_DTL.SetFiltered(true);
    ASSERT_TRUE(dm().vtb_DTL.Locate(QStringLiteral("ITEM_IDX"), 1));
    EXPECT_TRUE(dm().ItemDeleteA(false));
    EXPECT_TRUE(dm().vtb_DTL.Filtered());
    EXPECT_EQ(dm().vtb_DTL.RecordCount(), 1);
    EXPECT_EQ(BillLines(dm()), (QStringList{"2:1", "3:1"}));
}

TEST_F(LineDeleteTest, FailureIsLoggedWithTheOperationsName)
{
    AddLine(dm(), {.idx = 1});
    AddLine(dm(), {.idx = 2});
    ASSERT_TRUE(GoToLine(dm(), 1));
    // The exception from the table event must not leave ItemDelete: it is caught, logged under the
    // operation's name and turned into false.
    dm().vtb_DTL.BeforeDelete = [](TVirtualTable&) { throw std::runtime_error("kept"); };
    EXPECT_FALSE(dm().ItemDelete());
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TDM.ItemDelete Error:kept"))) << Home().Log().toStdString();

    // A section whose line cannot go is not reported as removed.
    gConfig.CurrSection = 0;
    EXPECT_FALSE(dm().SectItmClr());
    EXPECT_FALSE(dm().vtb_DTL.ControlsDisabled());
}

} // namespace
