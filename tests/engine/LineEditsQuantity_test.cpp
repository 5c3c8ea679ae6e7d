/*
 * Changes line quantities through ItemModifyA, which handles a single line, and ItemModify, which
 * also carries the command over a set. A command is a number: -2 is one step more, -1 one step
 * less, and a positive value is the typed quantity. The tests build a bill, move to a line, give
 * the command and compare the bill and its totals. Further tests cover lines paid with points,
 * where a raise is checked against the member's balance, and switching a line to its points price
 * and back.
 */
#include "config/MyConfig.h"
#include "engine/LineEdits.h"
#include "engine/LineEditsBill.h"
#include "shell/ChannelTestHome.h"
#include "platform/ModalAnswers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LineQuantityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = std::make_unique<ChannelTestHome>();
        ASSERT_TRUE(DM->OpenVTables());
        DM->vtb_MST.Append();
        DM->vtb_MST.Post();
    }
    // The prepared dialog answers are shared by the whole process, so leftovers are cleared before
    // they can reach the next test.
    void TearDown() override
    {
        ModalAnswers::Clear();
        home_.reset();
    }

    TDM& dm() { return *DM; }
    ChannelTestHome& Home() { return *home_; }

    // A set of 1000 with a single child and a child of two pieces, then a loose line.
    void AddSet()
    {
        AddLine(dm(), {.idx = 100, .qty = 1, .set = true, .price = 1000});
        AddLine(dm(), {.idx = 101, .qty = 1, .parent = 100, .price = 0});
        AddLine(dm(), {.idx = 102, .qty = 2, .parent = 100, .price = 0});
        AddLine(dm(), {.idx = 200, .qty = 1});
    }

private:
    std::unique_ptr<ChannelTestHome> home_;
};

struct StepCase {
    int join;
    double qty;
    // -2 for one step more, -1 for one step less, otherwise the typed number of steps.
    int command;
    QStringList expected;   // the bill after the command
};

TEST_F(LineQuantityTest, OneLineMovesInStepsOfItsJoinSize)
{
    // A join of 0 counts as steps of one. With a join of 2, -2 takes 4 to 6 and a typed 3 gives 3
    // x 2 = 6. A fractional quantity is rounded before the step: 2.5 becomes 2 and then 3, while
    // 3.5 becomes 4 and then 5.
    const StepCase cases[] = {
        {0, 1, -2, {"7:2", "8:1"}},
        {0, 3, -1, {"7:2", "8:1"}},
        {0, 1, -1, {"8:1"}},             // the last piece goes with its line
        {2, 4, -1, {"7:2", "8:1"}},      // a joined pair: 4 less one step of 2
        {2, 2, -1, {"8:1"}},
        {2, 4, -2, {"7:6", "8:1"}},
        {2, 1, 3, {"7:6", "8:1"}},       // a typed quantity counts steps
        {0, 2, 5, {"7:5", "8:1"}},
        {0, 2.5, -2, {"7:3", "8:1"}},    // 2.5 counts as 2, the even neighbour
        {0, 3.5, -2, {"7:5", "8:1"}},
    };
    for (const StepCase& c : cases) {
        dm().vtb_DTL.EmptyTable();
        AddLine(dm(), {.idx = 7, .qty = c.qty, .join = c.join});
        AddLine(dm(), {.idx = 8});
        ASSERT_TRUE(GoToLine(dm(), 7));
        EXPECT_TRUE(dm().ItemModifyA(c.command)) << c.join << " " << c.qty << " " << c.command;
        EXPECT_EQ(BillLines(dm()), c.expected) << c.join << " " << c.qty << " " << c.command;
    }
}

TEST_F(LineQuantityTest, ChangedLineIsPricedAndSummedAndStaysCurrent)
{
    AddLine(dm(), {.idx = 1, .price = 1500});
    AddLine(dm(), {.idx = 2, .price = 500});
    ASSERT_TRUE(GoToLine(dm(), 1));
    ASSERT_EQ(Header(dm(), "BILL_AMT").AsCurrency(), Currency(2000));
    EXPECT_TRUE(dm().ItemModifyA(3));
    EXPECT_EQ(Line(dm(), "ITEM_IDX").AsInteger(), 1);
    EXPECT_EQ(Line(dm(), "TTAMT").AsCurrency(), Currency(4500));
    EXPECT_EQ(Header(dm(), "BILL_AMT").AsCurrency(), Currency(5000));
}

TEST_F(LineQuantityTest, CancelledLineOrEmptyBillIsNotChanged)
{
    // Without a current line there is nothing to change, so both calls return false.
    EXPECT_FALSE(dm().ItemModifyA(-2));
    EXPECT_FALSE(dm().ItemModify(-2));
    AddLine(dm(), {.idx = 1, .qty = -2, .cancelled = true});
    EXPECT_FALSE(dm().ItemModifyA(-2));
    EXPECT_FALSE(dm().ItemModifyA(-1));
    EXPECT_EQ(BillLines(dm()), QStringList{"1:-2"});
}

TEST_F(LineQuantityTest, SetParentCarriesTheCommandToItsChildren)
{
    AddSet();
    ASSERT_TRUE(GoToLine(dm(), 100));
    // Each child gets the same command and is not multiplied: 102 goes from 2 to 3, one step like
    // its parent.
    EXPECT_TRUE(dm().ItemModify(-2));
    EXPECT_EQ(BillLines(dm()), (QStringList{"100:2", "101:2", "102:3", "200:1"}));
    EXPECT_EQ(Line(dm(), "ITEM_IDX").AsInteger(), 100);   // back on the parent

    // A typed quantity is also passed on unchanged, so all three lines end at 3, whatever they
    // held before.
    EXPECT_TRUE(dm().ItemModify(3));
    EXPECT_EQ(BillLines(dm()), (QStringList{"100:3", "101:3", "102:3", "200:1"}));

    // At one set, minus one takes the set away; the loose line moves up.
    EXPECT_TRUE(dm().ItemModify(1));
    ASSERT_TRUE(GoToLine(dm(), 100));
    EXPECT_TRUE(dm().ItemModify(-1));
    EXPECT_EQ(BillLines(dm()), QStringList{"200:1"});
}

TEST_F(LineQuantityTest, LineWithoutPriceIsNoSetParent)
{
    AddLine(dm(), {.idx = 100, .set = true, .price = 0});
    AddLine(dm(), {.idx = 101, .parent = 100, .price = 0});
    ASSERT_TRUE(GoToLine(dm(), 100));
    // The set flag alone is not enough; a parent also needs a price. Without one the command stays
    // on the line, and 101 keeps its single piece.
    EXPECT_FALSE(IsSetParent(dm().vtb_DTL));
    EXPECT_TRUE(dm().ItemModify(-2));
    EXPECT_EQ(BillLines(dm()), (QStringList{"100:2", "101:1"}));
}

TEST_F(LineQuantityTest, ChildCarriesTheCommandOverItsSetOnlyInTheCafeModes)
{
    struct ModeCase {
        char mode;
        QStringList expected;
    };
    // In modes '2' and '3' a command on child 102 moves the whole set. In '0' and '4' it changes
    // 102 alone.
    const ModeCase cases[] = {
        {'2', {"100:2", "101:2", "102:3", "200:1"}},
        {'3', {"100:2", "101:2", "102:3", "200:1"}},
        {'0', {"100:1", "101:1", "102:3", "200:1"}},
        {'4', {"100:1", "101:1", "102:3", "200:1"}},
    };
    for (const ModeCase& c : cases) {
        dm().vtb_DTL.EmptyTable();
        AddSet();
        gConfig.PosMode = QLatin1Char(c.mode);
        ASSERT_TRUE(GoToLine(dm(), 102));
        EXPECT_TRUE(dm().ItemModify(-2)) << c.mode;
        EXPECT_EQ(BillLines(dm()), c.expected) << c.mode;
    }
}

class PointsLineTest : public LineQuantityTest {
protected:
    // Two lines paid with points: 300 and 500 points, so 800 are spent.
    void SetUpPoints(int memberPoints)
    {
        AddLine(dm(), {.idx = 1, .price = 300, .usePoints = true});
        AddLine(dm(), {.idx = 2, .price = 500, .usePoints = true});
        dm().vtb_MST.Edit();
        Header(dm(), "POINT").SetAsInteger(memberPoints);
        dm().vtb_MST.Post();
        // PTAMT is what the bill already spends, 300 + 500. A raise is judged by this sum plus the
        // extra points.
        ASSERT_EQ(Header(dm(), "PTAMT").AsInteger(), 800);
        ASSERT_TRUE(GoToLine(dm(), 1));
    }
};

TEST_F(PointsLineTest, MoreThanThePointsCoverIsRefusedWithTheMessage)
{
    SetUpPoints(1000);
    // The refusal opens a dialog, so its answer has to be ready before the command runs.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
    EXPECT_FALSE(dm().ItemModifyA(-2));
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:1", "2:1"}));
    const QList<ModalAnswers::Asked> asked = ModalAnswers::AskedDialogs();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].message, QStringLiteral("고객의 포인트 잔액이 부족합니다."));
    EXPECT_EQ(asked[0].kind, dtInfo);
    EXPECT_EQ(asked[0].delay, 2000);
}

TEST_F(PointsLineTest, WhatThePointsCoverIsAllowed)
{
    // Exactly the 1100 points needed: a balance that is just used up is still enough.
    SetUpPoints(1100);
    ModalAnswers::Begin();
    EXPECT_TRUE(dm().ItemModifyA(-2));
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:2", "2:1"}));
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
}

TEST_F(PointsLineTest, LessIsAlwaysAllowed)
{
    SetUpPoints(0);   // the member's balance dropped below what the bill spends
    ModalAnswers::Begin();
    // The balance is not checked when the quantity falls. The single piece goes and takes its line
    // with it.
    EXPECT_TRUE(dm().ItemModifyA(-1));
    EXPECT_EQ(BillLines(dm()), QStringList{"2:1"});
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
}

TEST_F(LineQuantityTest, PointsPaymentOfALineAndBack)
{
    AddLine(dm(), {.idx = 1, .price = 1000});
    AddLine(dm(), {.idx = 2, .price = 700});
    ASSERT_TRUE(GoToLine(dm(), 1));
    dm().vtb_DTL.Edit();
    // fromText returns an optional, which is dereferenced here for a fixed, valid text. Both
    // prices end in a half to show the rounding.
    Line(dm(), "ITEM_PRICE3").SetAsCurrency(*Currency::fromText(QStringLiteral("300.5")));
    Line(dm(), "ITEM_PRICE1").SetAsCurrency(*Currency::fromText(QStringLiteral("1001.5")));
    dm().vtb_DTL.Post();

    // The line's price is taken from ITEM_PRICE3, and 300.5 becomes 300. The way back takes
    // ITEM_PRICE1, where 1001.5 becomes 1002, again the even neighbour.
    EXPECT_TRUE(dm().ItemPointCvt());
    EXPECT_EQ(Line(dm(), "ITEM_IDX").AsInteger(), 1);
    EXPECT_TRUE(Line(dm(), "USE_PT").AsBoolean());
    EXPECT_EQ(Line(dm(), "ITEM_PRICE").AsCurrency(), Currency(300));   // half to even
    EXPECT_EQ(Header(dm(), "PTITM").AsInteger(), 300);

    EXPECT_TRUE(dm().ItemPointCvt_Del());
    EXPECT_EQ(Line(dm(), "ITEM_IDX").AsInteger(), 1);
    EXPECT_FALSE(Line(dm(), "USE_PT").AsBoolean());
    EXPECT_EQ(Line(dm(), "ITEM_PRICE").AsCurrency(), Currency(1002));
    EXPECT_EQ(Header(dm(), "PTITM").AsInteger(), 0);

    dm().vtb_DTL.EmptyTable();
    EXPECT_FALSE(dm().ItemPointCvt());
    EXPECT_FALSE(dm().ItemPointCvt_Del());
}

TEST_F(LineQuantityTest, FailureIsLoggedWithTheOperationsName)
{
    AddLine(dm(), {.idx = 1});
    dm().vtb_DTL.BeforePost = [](TVirtualTable&) { throw std::runtime_error("refused"); };
    EXPECT_FALSE(dm().ItemModify(-2));
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TDM.ItemModify Error:refused"))) << Home().Log().toStdString();
    // The refused post leaves the row in edit state. Cancel drops that edit before the next
    // operation starts.
    dm().vtb_DTL.Cancel();
    EXPECT_FALSE(dm().ItemPointCvt());
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TDM.ItemPointCvt Error:refused")));
}

TEST(LineRules, WholeQuantityRoundsHalvesToEven)
{
    EXPECT_EQ(WholeQuantity(2.5), 2);
    EXPECT_EQ(WholeQuantity(3.5), 4);
    // Halves go to the even number below zero as well, so -2.5 gives -2 and not -3.
    EXPECT_EQ(WholeQuantity(-2.5), -2);
    EXPECT_EQ(WholeQuantity(0.49), 0);
    EXPECT_EQ(WholeQuantity(1.51), 2);
}

} // namespace
