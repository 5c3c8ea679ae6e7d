/*
 * Moves bill lines between vtb_DTL and the part-payment table vtb_PRT with DtlToPart and
 * PartToDtl, and copies ticked lines with PartToDtlNew. The argument selects the amount: -1 all
 * lines, 0 the whole current line, 1 one step of it. A moved line is matched by ITEM_IDX, so a
 * part meeting its other half is added to it, and a gap left in ITEM_SEQ is closed. The header
 * sums of both tables follow each move. The tests fill vtb_DTL with Bill, choose a row with Go and
 * read both tables with Rows.
 */
#include "LineEditsBill.h"
#include "SaleFixture.h"

#include "engine/PartPaymentRows.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kTick = QStringLiteral("√");

class PartPaymentMoves : public SaleTest {
protected:
    static TVirtualTable& Dtl() { return DM->vtb_DTL; }
    static TVirtualTable& Prt() { return DM->vtb_PRT; }

    static void Bill(std::initializer_list<TestLine> lines)
    {
        for (const TestLine& line : lines)
            ::AddLine(*DM, line);
    }

    // Every row as "ITEM_IDX:ITEM_QTY" in ITEM_SEQ order; a row whose number
    // is not its place shows "!seq" behind it.
    static QStringList Rows(TVirtualTable& t)
    {
        // Switches the filter off so that hidden rows are listed too, and leaves it off. A test
        // that checks Filtered has to do so before it calls Rows.
        t.SetFiltered(false);
        QList<std::pair<int, QString>> rows;
        for (int n = 1; n <= t.RecordCount(); ++n) {
            const TRecordView r = t.RecordView(n);
            rows.append({r.AsInteger(QStringLiteral("ITEM_SEQ")),
                         QString::number(r.AsInteger(QStringLiteral("ITEM_IDX"))) + ':'
                             + QString::number(r.AsFloat(QStringLiteral("ITEM_QTY")))});
        }
        // The stable sort keeps rows with equal numbers in table order, so a duplicate number
        // shows up the same way each time.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList out;
        // Numbers start at 1 and i at 0. A row 30 with number 3 in second place would read
        // "30:1!3".
        for (int i = 0; i < rows.size(); ++i)
            out << (rows[i].first == i + 1 ? rows[i].second : rows[i].second + "!" + QString::number(rows[i].first));
        return out;
    }

    static bool Go(TVirtualTable& t, int idx)
    {
        // A filtered row might not be found, so the filter goes off before the search. The row
        // found becomes the current one, which is the row the moves act on.
        t.SetFiltered(false);
        return t.Locate(QStringLiteral("ITEM_IDX"), idx);
    }

    static TField F(TVirtualTable& t, const char* name) { return t.FieldByName(QLatin1String(name)); }

    // Returns void because ASSERT_TRUE can only be used in such a function. Go comes first, as the
    // values are written to the current row.
    static void Set(TVirtualTable& t, int idx, const TFieldValues& values)
    {
        ASSERT_TRUE(Go(t, idx));
        Put(t, values, false);
    }
};

// One step of a line: moved part and the rest left behind.
struct TStepCase {
    double qty;
    int join;
    QStringList dtl;
    QStringList prt;
};

// Adds the parameter interface to the shared fixture, so the same helpers serve both TEST_F and
// TEST_P tests.
class PartPaymentStep : public PartPaymentMoves, public ::testing::WithParamInterface<TStepCase> {};

TEST_P(PartPaymentStep, OneStepMovesAStepOrTheWholeLine)
{
    const TStepCase& c = GetParam();
    Bill({{.idx = 10}, {.idx = 20, .qty = c.qty, .join = c.join}, {.idx = 30}});
    ASSERT_TRUE(Go(Dtl(), 20));
    ASSERT_TRUE(DM->DtlToPart(1));
    EXPECT_EQ(Rows(Dtl()), c.dtl);
    EXPECT_EQ(Rows(Prt()), c.prt);
}

// The rounded quantity decides and the real one moves. 2.6 and 2.5 round to 3 and 2, more than one
// step, so one piece moves and 1.6 or 1.5 stays. 1.4 and 0.35 round to 1 and 0, so the whole line
// goes with its fraction. With a join of 2 the step is two pieces.
INSTANTIATE_TEST_SUITE_P(
    Steps, PartPaymentStep,
    ::testing::Values(TStepCase{3, 0, {"10:1", "20:2", "30:1"}, {"20:1"}},
                      TStepCase{2.6, 0, {"10:1", "20:1.6", "30:1"}, {"20:1"}},        // 2.6 rounds to 3
                      TStepCase{1.4, 0, {"10:1", "30:1"}, {"20:1.4"}},                // 1.4 rounds to 1
                      TStepCase{2.5, 0, {"10:1", "20:1.5", "30:1"}, {"20:1"}},        // 2.5 rounds to 2
                      TStepCase{0.35, 0, {"10:1", "30:1"}, {"20:0.35"}},
                      TStepCase{4, 2, {"10:1", "20:2", "30:1"}, {"20:2"}},            // joined pair
                      TStepCase{2, 2, {"10:1", "30:1"}, {"20:2"}}));

TEST_F(PartPaymentMoves, ThreeStepsMoveTheWholeLineAndRenumberTheRest)
{
    Bill({{.idx = 10}, {.idx = 20, .qty = 3}, {.idx = 30}, {.idx = 40}});
    for (int i = 0; i < 3; ++i) {
        // Chosen anew for each step, because the moves act on the current row. The three steps add
        // up in one part row of 3 and do not make three rows.
        ASSERT_TRUE(Go(Dtl(), 20));
        ASSERT_TRUE(DM->DtlToPart(1));
    }
    EXPECT_EQ(Rows(Dtl()), (QStringList{"10:1", "30:1", "40:1"}));
    EXPECT_EQ(Rows(Prt()), QStringList{"20:3"});
    EXPECT_EQ(F(Dtl(), "ITEM_IDX").AsInteger(), 30);   // the row that took the number
}

TEST_F(PartPaymentMoves, StepsBackJoinThePartLeftBehind)
{
    Bill({{.idx = 10, .qty = 2.6}});
    ASSERT_TRUE(DM->DtlToPart(1));
    ASSERT_TRUE(Go(Prt(), 10));
    // The piece returns to the 1.6 left behind. The quantity is compared exactly below, so the
    // addition may leave no binary residue.
    ASSERT_TRUE(DM->PartToDtl(1));
    EXPECT_EQ(Rows(Dtl()), QStringList{"10:2.6"});
    EXPECT_EQ(F(Dtl(), "ITEM_QTY").AsFloat(), 2.6);
    EXPECT_TRUE(Prt().IsEmpty());
}

TEST_F(PartPaymentMoves, RemovingARowClosesTheGapAndTheLastRemovesNothingElse)
{
    Bill({{.idx = 1}, {.idx = 2}, {.idx = 3}, {.idx = 4}, {.idx = 5}});
    ASSERT_TRUE(Go(Dtl(), 2));
    // 0 moves the whole current line. The numbers of 3, 4 and 5 then drop by one, and the row that
    // followed becomes current.
    ASSERT_TRUE(DM->DtlToPart(0));
    EXPECT_EQ(Rows(Dtl()), (QStringList{"1:1", "3:1", "4:1", "5:1"}));
    EXPECT_EQ(F(Dtl(), "ITEM_IDX").AsInteger(), 3);

    ASSERT_TRUE(Go(Dtl(), 5));
    ASSERT_TRUE(DM->DtlToPart(0));
    EXPECT_EQ(Rows(Dtl()), (QStringList{"1:1", "3:1", "4:1"}));
    EXPECT_EQ(F(Dtl(), "ITEM_IDX").AsInteger(), 4);   // the new last row
    EXPECT_EQ(Rows(Prt()), (QStringList{"2:1", "5:1"}));
}

TEST_F(PartPaymentMoves, AllLinesIntoAnEmptyPartTableKeepTheirOrder)
{
    Bill({{.idx = 7, .qty = 2}, {.idx = 3}, {.idx = 5, .qty = 0.5}});
    // The lines arrive in bill order 7, 3, 5 and are not sorted by index. Their 3.5 pieces at 1000
    // make the 3500 in PRTTMT, while the bill's own sums fall to zero.
    ASSERT_TRUE(DM->DtlToPart(-1));
    EXPECT_TRUE(Dtl().IsEmpty());
    EXPECT_EQ(Rows(Prt()), (QStringList{"7:2", "3:1", "5:0.5"}));
    EXPECT_EQ(Mst("TTAMT"), Currency());
    EXPECT_EQ(Mst("RCVAMT2"), Currency());
    EXPECT_EQ(Mst("PRTTMT"), Currency(3500));
}

TEST_F(PartPaymentMoves, BothTablesAreSummedAfterASplit)
{
    Bill({{.idx = 1, .qty = 3, .price = 1100}});
    // The price now includes the tax, so the one piece moved, at 1100, is split into 1000 net and
    // 100 tax. The two pieces left make 2200.
    Set(Dtl(), 1, {{"VAT_ON", true}, {"INCVAT_ON", true}});
    ASSERT_TRUE(Go(Dtl(), 1));
    ASSERT_TRUE(DM->DtlToPart(1));
    EXPECT_EQ(Mst("RCVAMT2"), Currency(2200));
    EXPECT_EQ(Mst("PRTTMT"), Currency(1100));
    EXPECT_EQ(Mst("PRTAMT"), Currency(1000));
    EXPECT_EQ(Mst("PRTVAT"), Currency(100));
    ASSERT_TRUE(Go(Dtl(), 1));
    EXPECT_EQ(F(Dtl(), "TTAMT").AsCurrency(), Currency(2200));
}

TEST_F(PartPaymentMoves, EmptySourceMovesNothingButStillSums)
{
    Bill({{.idx = 1, .qty = 2}});
    DM->vtb_MST.Edit();
    // Plants an outdated sum. Although there is nothing to move, the calls succeed and still
    // compute the sums, which brings this back to zero.
    DM->vtb_MST.FieldByName("PRTTMT").SetAsCurrency(Currency(999));
    DM->vtb_MST.Post();
    for (int kind : {-1, 0, 1})
        EXPECT_TRUE(DM->PartToDtl(kind));
    EXPECT_EQ(Rows(Dtl()), QStringList{"1:2"});
    EXPECT_EQ(Mst("PRTTMT"), Currency());
}

TEST_F(PartPaymentMoves, SetParentMovesWithEveryChildOnce)
{
    Bill({{.idx = 100, .qty = 2, .set = true},
          {.idx = 101, .qty = 2, .parent = 100, .set = true, .price = 0},
          {.idx = 200},
          {.idx = 102, .qty = 2, .parent = 100, .set = true, .price = 0},
          {.idx = 300}});
    ASSERT_TRUE(Go(Dtl(), 100));
    ASSERT_TRUE(DM->DtlToPart(0));
    EXPECT_EQ(Rows(Dtl()), (QStringList{"200:1", "300:1"}));
    EXPECT_EQ(Rows(Prt()), (QStringList{"100:2", "101:2", "102:2"}));
}

TEST_F(PartPaymentMoves, ChosenChildMovesItsParentAndEveryChildOneStep)
{
    Bill({{.idx = 100, .qty = 2, .set = true},
          {.idx = 101, .qty = 2, .parent = 100, .set = true, .price = 0},
          {.idx = 102, .qty = 2, .parent = 100, .set = true, .price = 0},
          {.idx = 300}});
    ASSERT_TRUE(Go(Dtl(), 102));
    // A step on a child is applied to the whole set, so each of the three lines leaves one piece
    // behind.
    ASSERT_TRUE(DM->DtlToPart(1));
    EXPECT_EQ(Rows(Dtl()), (QStringList{"100:1", "101:1", "102:1", "300:1"}));
    EXPECT_EQ(Rows(Prt()), (QStringList{"100:1", "101:1", "102:1"}));

    ASSERT_TRUE(Go(Prt(), 101));
    // The whole current line again means the whole set, started here from child 101 in the other
    // table. The parts join their halves and give 2 each.
    ASSERT_TRUE(DM->PartToDtl(0));
    EXPECT_EQ(Rows(Dtl()), (QStringList{"100:2", "101:2", "102:2", "300:1"}));
    EXPECT_TRUE(Prt().IsEmpty());
}

TEST_F(PartPaymentMoves, SetLineWithoutPriceAndOrphanChildMoveAlone)
{
    Bill({{.idx = 100, .set = true, .price = 0},
          {.idx = 101, .parent = 100, .set = true, .price = 0},
          {.idx = 201, .parent = 999}});
    ASSERT_TRUE(Go(Dtl(), 100));
    ASSERT_TRUE(DM->DtlToPart(0));
    ASSERT_TRUE(Go(Dtl(), 201));
    ASSERT_TRUE(DM->DtlToPart(0));
    EXPECT_EQ(Rows(Dtl()), QStringList{"101:1"});
    EXPECT_EQ(Rows(Prt()), (QStringList{"100:1", "201:1"}));
}

TEST_F(PartPaymentMoves, MovesAreNotLimitedByTheDisplayFilterAndKeepIt)
{
    Bill({{.idx = 100, .qty = 2, .set = true},
          {.idx = 101, .qty = 2, .parent = 100, .set = true, .price = 0},
          {.idx = 300}});
    // Shows top-level lines and hides child 101. The move has to take the hidden child as well, or
    // the set would be torn apart.
    Dtl().SetFilter([](const TRecordView& r) { return r.AsInteger(QStringLiteral("PARENTID")) == 0; });
    Dtl().SetFiltered(true);
    Dtl().First();
    ASSERT_TRUE(DM->DtlToPart(-1));
    // Checked before Rows and SetFiltered below, which switch the filter off.
    EXPECT_TRUE(Dtl().Filtered());
    EXPECT_EQ(Rows(Prt()), (QStringList{"100:2", "101:2", "300:1"}));
    Dtl().SetFiltered(false);
    EXPECT_TRUE(Dtl().IsEmpty());
}

// Fixed amounts of a split line are divided by quantity, the remainder
// staying; put together again they are what they were.
TEST_F(PartPaymentMoves, SplitDividesFixedAmountsAndJoiningRestoresThem)
{
    Bill({{.idx = 1, .qty = 3, .price = 2000}});
    Set(Dtl(), 1, {{"DCAMT", QVariant::fromValue(Currency(1000))}, {"PTNDC", QVariant::fromValue(Currency(500))}});
    ASSERT_TRUE(Go(Dtl(), 1));
    ASSERT_TRUE(DM->DtlToPart(1));

    ASSERT_TRUE(Go(Prt(), 1));
    // A third of 1000 and of 500, cut to whole amounts, gives 333 and 166. The bill line keeps the
    // remainders, 667 and 334, so nothing is lost in the split.
    EXPECT_EQ(F(Prt(), "DCAMT").AsCurrency(), Currency(333));
    EXPECT_EQ(F(Prt(), "PTNDC").AsCurrency(), Currency(166));
    ASSERT_TRUE(Go(Dtl(), 1));
    EXPECT_EQ(F(Dtl(), "DCAMT").AsCurrency(), Currency(667));
    EXPECT_EQ(F(Dtl(), "PTNDC").AsCurrency(), Currency(334));
    // Two pieces at 2000 less the remaining PTNDC. DCAMT does not lower this total.
    EXPECT_EQ(F(Dtl(), "TTAMT").AsCurrency(), Currency(4000 - 334));

    ASSERT_TRUE(DM->PartToDtl(-1));
    ASSERT_TRUE(Go(Dtl(), 1));
    EXPECT_EQ(F(Dtl(), "ITEM_QTY").AsFloat(), 3.0);
    EXPECT_EQ(F(Dtl(), "DCAMT").AsCurrency(), Currency(1000));
    EXPECT_EQ(F(Dtl(), "PTNDC").AsCurrency(), Currency(500));
    // 3 x 2000 less the restored 500.
    EXPECT_EQ(F(Dtl(), "TTAMT").AsCurrency(), Currency(5500));
}

TEST_F(PartPaymentMoves, ManualDiscountWithoutRateIsSplitToo)
{
    Bill({{.idx = 1, .qty = 4, .price = 1000}});
    // With four pieces, one step takes 100 of the discount along and leaves 300, so the line comes
    // to 3000 - 300 = 2700.
    Set(Dtl(), 1, {{"DC_AMT", QVariant::fromValue(Currency(400))}});
    ASSERT_TRUE(Go(Dtl(), 1));
    ASSERT_TRUE(DM->DtlToPart(1));
    ASSERT_TRUE(Go(Dtl(), 1));
    EXPECT_EQ(F(Dtl(), "DC_AMT").AsCurrency(), Currency(300));
    EXPECT_EQ(F(Dtl(), "TTAMT").AsCurrency(), Currency(2700));
}

// The all-lines move adds what was set aside instead of dropping it.
TEST_F(PartPaymentMoves, AllLinesBackAddTheQuantitySetAside)
{
    Bill({{.idx = 1, .qty = 3}, {.idx = 2, .qty = 2}});
    ASSERT_TRUE(Go(Dtl(), 1));
    ASSERT_TRUE(DM->DtlToPart(1));
    ASSERT_TRUE(DM->DtlToPart(-1));
    EXPECT_EQ(Rows(Prt()), (QStringList{"1:3", "2:2"}));
    ASSERT_TRUE(Go(Prt(), 2));
    ASSERT_TRUE(DM->PartToDtl(1));
    ASSERT_TRUE(DM->PartToDtl(-1));
    EXPECT_EQ(Rows(Dtl()), (QStringList{"2:2", "1:3"}));
    EXPECT_TRUE(Prt().IsEmpty());
    EXPECT_EQ(Mst("RCVAMT2"), Currency(5000));
}

// Tick mode: vtb_DTL holds copies of the ticked lines; moving everything
// back brings each line back once.
TEST_F(PartPaymentMoves, TickedCopiesComeBackOnce)
{
    Bill({{.idx = 1, .qty = 2}, {.idx = 2}, {.idx = 3}});
    ASSERT_TRUE(DM->DtlToPart(-1));
    for (int idx : {1, 3}) {
        // The tick is set before the copy is made, because it marks the part row as one whose copy
        // is already on the bill.
        Set(Prt(), idx, {{"RES_KC_Chk", kTick}});
        ASSERT_TRUE(Go(Prt(), idx));
        DM->PartToDtlNew();
    }
    EXPECT_EQ(Rows(Dtl()), (QStringList{"1:2", "3:1"}));
    ASSERT_TRUE(DM->PartToDtl(-1));
    EXPECT_EQ(Rows(Dtl()), (QStringList{"1:2", "3:1", "2:1"}));
    EXPECT_TRUE(Prt().IsEmpty());
}

TEST_F(PartPaymentMoves, ToggleTwiceLeavesTheLinesAsTheyWereAndClosesGaps)
{
    Bill({{.idx = 1}, {.idx = 2}, {.idx = 3}});
    ASSERT_TRUE(DM->DtlToPart(-1));
    ASSERT_TRUE(Go(Prt(), 1));
    // The first call for a row puts a copy on the bill and the next one takes it away again. The
    // part row itself stays where it is.
    DM->PartToDtlNew();
    ASSERT_TRUE(Go(Prt(), 2));
    DM->PartToDtlNew();
    ASSERT_TRUE(Go(Prt(), 1));
    DM->PartToDtlNew();
    EXPECT_EQ(Rows(Dtl()), QStringList{"2:1"});
    ASSERT_TRUE(Go(Prt(), 1));
    DM->PartToDtlNew();
    DM->PartToDtlNew();
    EXPECT_EQ(Rows(Dtl()), QStringList{"2:1"});
    EXPECT_EQ(Rows(Prt()), (QStringList{"1:1", "2:1", "3:1"}));
}

TEST_F(PartPaymentMoves, CopyTakesTheSharedFieldsButNotTheTick)
{
    Bill({{.idx = 1, .qty = 2, .code = "A00001"}});
    // A mix of fields: those checked in the part table below, the tick, and MEGU and imldan, which
    // belong to the bill alone. The tick is left behind, so a moved line starts unticked.
    Set(Dtl(), 1, {{"ITEM_NICK", "nick"}, {"COOKTYPE", "C1"}, {"CLOSE_NO", 2}, {"TPSEQ", 77},
                   {"RES_KC_Chk", kTick}, {"MEGU", "001"}, {"imldan", "kg"}});
    ASSERT_TRUE(Go(Dtl(), 1));
    ASSERT_TRUE(DM->DtlToPart(1));
    ASSERT_TRUE(Go(Prt(), 1));
    EXPECT_EQ(F(Prt(), "ITEM_CODE").AsString(), "A00001");
    EXPECT_EQ(F(Prt(), "ITEM_NICK").AsString(), "nick");
    EXPECT_EQ(F(Prt(), "COOKTYPE").AsString(), "C1");
    // The close number travels along, so a sent line is still known as sent while it is set aside.
    EXPECT_EQ(F(Prt(), "CLOSE_NO").AsInteger(), 2);
    EXPECT_EQ(F(Prt(), "TPSEQ").AsInteger(), 77);
    EXPECT_TRUE(F(Prt(), "RES_KC_Chk").IsNull());

    // Back onto the row left behind, the bill's own fields stay.
    ASSERT_TRUE(DM->PartToDtl(0));
    ASSERT_TRUE(Go(Dtl(), 1));
    EXPECT_EQ(F(Dtl(), "MEGU").AsString(), "001");

    // Back as a new row, they are empty.
    ASSERT_TRUE(DM->DtlToPart(-1));
    ASSERT_TRUE(Go(Prt(), 1));
    ASSERT_TRUE(DM->PartToDtl(0));
    ASSERT_TRUE(Go(Dtl(), 1));
    EXPECT_EQ(F(Dtl(), "MEGU").AsString(), "");
    EXPECT_EQ(F(Dtl(), "imldan").AsString(), "");
    EXPECT_EQ(F(Dtl(), "ITEM_NICK").AsString(), "nick");
}

TEST_F(PartPaymentMoves, CancelledCurrentLineIsNotPaidApartButMovesWithAll)
{
    Bill({{.idx = 1}, {.idx = 2, .qty = -1, .cancelled = true}});
    ASSERT_TRUE(Go(Dtl(), 2));
    // Both calls return true although nothing moves: a cancelled line is passed over and is not an
    // error. Moving all lines takes it along with its -1.
    ASSERT_TRUE(DM->DtlToPart(0));
    ASSERT_TRUE(DM->DtlToPart(1));
    EXPECT_TRUE(Prt().IsEmpty());
    ASSERT_TRUE(Go(Dtl(), 2));
    ASSERT_TRUE(DM->DtlToPart(-1));
    EXPECT_EQ(Rows(Prt()), (QStringList{"1:1", "2:-1"}));
}

TEST_F(PartPaymentMoves, FailingRowMoveIsLoggedAndReported)
{
    Bill({{.idx = 1, .qty = 2}});
    // The part row is posted before the bill line is reduced. When that post fails the line still
    // has both pieces, and the unfinished part row is dropped too, so no piece is lost or doubled.
    Prt().BeforePost = [](TVirtualTable&) { throw std::runtime_error("refused"); };
    ASSERT_TRUE(Go(Dtl(), 1));
    EXPECT_FALSE(DM->DtlToPart(1));
    EXPECT_TRUE(Home().Log().contains("TDM.DtlToPart Error:refused"));
    EXPECT_EQ(Rows(Dtl()), QStringList{"1:2"});   // the step failed before the line changed
    EXPECT_TRUE(Prt().IsEmpty());
}

TEST(PartPaymentRows, ShareCutsToWholeWonAndLeavesTheRemainder)
{
    // Values in the order fixed discount, discount, coupon share. One third of -50 is cut towards
    // zero to -16, where rounding down would give -17, and 7 gives 2. The rest is found by
    // subtraction, so both parts add up to the original amounts.
    const TFixedAmounts all{Currency(1000), Currency(-50), Currency(7)};
    const TFixedAmounts part = all.Share(1, 3);
    EXPECT_EQ(part.fixedDiscount, Currency(333));
    EXPECT_EQ(part.discount, Currency(-16));
    EXPECT_EQ(part.couponShare, Currency(2));
    const TFixedAmounts rest = all - part;
    EXPECT_EQ(rest.fixedDiscount + part.fixedDiscount, Currency(1000));
    // As binary numbers, 2.6 - 1 and 0.1 + 0.2 miss 1.6 and 0.3 by a tiny amount. The cleaned
    // values have to equal them exactly.
    EXPECT_EQ(CleanQuantity(2.6 - 1), 1.6);
    EXPECT_EQ(CleanQuantity(0.1 + 0.2), 0.3);
}

} // namespace
