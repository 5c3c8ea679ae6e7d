// The table map's floors and tiles, its summary, and its refresh.
#include "TableMapTest.h"

#include "controls/TavroImgBtn.h"
#include "screens/tables/TableMapSums.h"
#include "shell/ui/u201_Main.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Checks the map against rows written straight into the local database: tiles come from TBLCNF,
// their orders from TBLMST. LoadTable in the fixture creates the tiles once, and each
// LoadTableState then reads the open orders again and renews tiles, totals and floor rows
// together. Layout rows count floors and tables from 0, while Tile() and the order rows count from
// 1. The sums and the stepping of the floor rows are also tested alone, without a database.
class TableMap : public TableMapTest {};

TEST_P(TableMap, TilesStandWhereTheLayoutPutsThemAndOnlyThere)
{
    TTavroTable* first = Tile(1, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TableName(), QStringLiteral("1-1"));
    EXPECT_EQ(first->geometry(), QRect(10, 10, 190, 175));
    EXPECT_EQ(first->TableFN, 1);
    EXPECT_EQ(first->TableNo, 1);
    // Table 6 has layout index 5, so x is 10 + (5 % 4) * 205 = 215 and y is 10 + (5 / 4) * 190 =
    // 200.
    EXPECT_EQ(Tile(1, 6)->geometry().topLeft(), QPoint(215, 200));
    EXPECT_NE(Tile(2, 9), nullptr);
    EXPECT_EQ(Tile(2, 10), nullptr) << "a slot without a layout row has no tile";
    EXPECT_EQ(Tile(1, 13), nullptr) << "beyond the floor's tables";
    EXPECT_EQ(Map().btn_Layer[1]->Caption(), QStringLiteral("홀"));
    EXPECT_EQ(Map().btn_Layer[2]->Caption(), QStringLiteral("룸"));
    EXPECT_EQ(Map().btn_Layer[3]->Caption(), QString());

    // After FreeTable the lookup returns null, so a tile has to be looked up again and not kept
    // across it.
    Map().FreeTable();
    EXPECT_EQ(Tile(1, 1), nullptr);
}

TEST_P(TableMap, TilesShowTheirOpenOrdersAndTheSummaryAddsThemUp)
{
    OpenOrder(1, 3, 30000, 0, 1, 1);   // two guests by sex
    OpenOrder(2, 4, 12000, 0);         // no guest count: one guest
    ASSERT_TRUE(Map().LoadTableState());

    TTavroTable* used = Tile(1, 3);
    EXPECT_EQ(used->TableState(), 1);
    EXPECT_EQ(used->BillAmount(), Currency(30000));
    EXPECT_EQ(used->GuestCntMan(), 1);
    EXPECT_EQ(used->GuestCntWoman(), 1);
    EXPECT_EQ(used->EnterTime(), QDateTime(QDate(2026, 12, 16), QTime(12, 5)));
    EXPECT_EQ(Tile(1, 4)->TableState(), 0);

    // 30,000 + 12,000 = 42,000. The guests are 1 + 1 by sex plus one for the order without a
    // count, so 3: 14,000 per guest and, over two tables, 21,000 per table.
    EXPECT_EQ(Map().lb_TotalAmt->text(), QStringLiteral("(42,000)"));
    EXPECT_EQ(Map().lb_CustCnt->text(), QStringLiteral("3"));
    EXPECT_EQ(Map().lb_AmtPerCust->text(), QStringLiteral("14,000"));
    EXPECT_EQ(Map().lb_AmtPerTbl->text(), QStringLiteral("21,000"));
    // The total is the configured 12 + 10 tables, including the tenth of floor 2 that has no tile;
    // 22 less 2 used leaves 20.
    EXPECT_EQ(Map().lb_TT_Total->text(), QStringLiteral("22"));
    EXPECT_EQ(Map().lb_TT_Used->text(), QStringLiteral("2"));
    EXPECT_EQ(Map().lb_TT_Extra->text(), QStringLiteral("20"));
    // Two floors: rows 1 and 2, row 3 blank.
    EXPECT_EQ(Map().lb_Floor[0][0]->text(), QStringLiteral("홀"));
    EXPECT_EQ(Map().lb_Floor[0][2]->text(), QStringLiteral("1"));
    EXPECT_EQ(Map().lb_Floor[1][0]->text(), QStringLiteral("룸"));
    EXPECT_EQ(Map().lb_Floor[1][3]->text(), QStringLiteral("9"));
    EXPECT_EQ(Map().lb_Floor[2][0]->text(), QString());
    EXPECT_EQ(Map().lb_Floor[2][1]->text(), QStringLiteral("0"));
}

TEST_P(TableMap, ATableFreedElsewhereTurnsFreeAtTheNextRefresh)
{
    OpenOrder(1, 2, 8000, 2);
    ASSERT_TRUE(Map().LoadTableState());
    ASSERT_EQ(Tile(1, 2)->TableState(), 1);

    Local(QStringLiteral("DELETE FROM TBLMST"));
    ASSERT_TRUE(Map().LoadTableState());
    TTavroTable* freed = Tile(1, 2);
    EXPECT_EQ(freed->TableState(), 0);
    EXPECT_EQ(freed->BillAmount(), Currency());
    EXPECT_EQ(freed->GuestCntAll(), 0);
    // A free tile carries 1900-01-01 00:00 as its entry time, not a null date.
    EXPECT_EQ(freed->EnterTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(freed->OrdList().empty());
}

// A refresh that cannot read the local database asks the main menu's clock
// to restore it (pbLc); the next refresh that reads clears the request.
TEST_P(TableMap, AFailedRefreshAsksTheMainMenuToRestoreTheLocalDatabase)
{
    auto menu = std::make_unique<TF201_Main>();
    F201_Main = menu.get();
    // The menu's own clock is stopped so that it cannot act on pbLc between the steps.
    menu->Timer1->stop();
    ASSERT_TRUE(Map().LoadTableState());
    EXPECT_FALSE(menu->pbLc);

    // Renaming the table makes the read fail while keeping its rows, so renaming it back is enough
    // for the next refresh to succeed.
    Local(QStringLiteral("ALTER TABLE TBLMST RENAME TO TBLMST_AWAY"));
    EXPECT_FALSE(Map().LoadTableState());
    EXPECT_TRUE(menu->pbLc);
    EXPECT_EQ(Map().lb_State->text(), QStringLiteral("테이블 정보 갱신 에러."));

    Local(QStringLiteral("ALTER TABLE TBLMST_AWAY RENAME TO TBLMST"));
    EXPECT_TRUE(Map().LoadTableState());
    EXPECT_FALSE(menu->pbLc);
    // The global must be cleared before the local menu is destroyed at the end of the test.
    F201_Main = nullptr;
}

TEST_P(TableMap, FloorButtonsShowTheirFloorAndPageSixAtATime)
{
    // Fourteen floors make three pages: 1 to 6, 7 to 12, and 13 to 14. Buttons 0 and 7 page back
    // and forward; 1 to 6 are the floors. CurrentFloorPage counts from 0, so button 2 gives 1 and
    // the second page starts at 6.
    gConfig.LayerCount = 14;
    Map().SpreadLayers();
    Tap(Map().btn_Layer[2]);
    EXPECT_EQ(Map().CurrentFloorPage(), 1);
    Tap(Map().btn_Layer[7]);   // next page: floors 7 to 12
    EXPECT_EQ(Map().piPage, 1);
    EXPECT_EQ(Map().CurrentFloorPage(), 6);
    Tap(Map().btn_Layer[7]);   // floors 13 to 18
    Tap(Map().btn_Layer[7]);   // no further
    EXPECT_EQ(Map().piPage, 2);
    // Two taps go back from page 2 to page 0; the third must stay there.
    Tap(Map().btn_Layer[0]);
    Tap(Map().btn_Layer[0]);
    Tap(Map().btn_Layer[0]);
    EXPECT_EQ(Map().piPage, 0);
    EXPECT_EQ(Map().btn_Layer[1]->Caption(), QStringLiteral("홀"));
}

TEST(TableMapSums, AnOpenTableWithoutGuestsCountsAsOne)
{
    TTableMapSums sums;
    sums.Add({0, 0, 1, Currency(12000)});
    EXPECT_EQ(sums.Guests(), 1);
    sums.Add({2, 1, 2, Currency(30000)});
    EXPECT_EQ(sums.Guests(), 3);
    EXPECT_EQ(sums.Tables(), 2);
    EXPECT_EQ(sums.Amount(), Currency(42000));
    EXPECT_EQ(sums.PerTable(), Currency(21000));
    EXPECT_EQ(sums.PerGuest(), Currency(14000));
    // With nothing added there are no guests to divide by, and the result is zero.
    EXPECT_EQ(TTableMapSums().PerGuest(), Currency());
}

TEST(TableMapSums, FloorRowsStepThroughMoreThanThreeFloors)
{
    struct Case {
        int floors, current;
        std::array<int, 3> rows;
        int next;
    };
    // With more than three floors the window moves on by one and wraps: of 4 floors, starting at 2
    // shows 2, 3, 0 and goes on to 3, then back to 0. Up to three floors all fit, so the start
    // stays 0 and unused rows are -1.
    const Case cases[] = {
        {4, 0, {0, 1, 2}, 1}, {4, 1, {1, 2, 3}, 2}, {4, 2, {2, 3, 0}, 3}, {4, 3, {3, 0, 1}, 0},
        {2, 0, {0, 1, -1}, 0}, {1, 0, {0, -1, -1}, 0}, {3, 0, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floors << " floors from " << c.current);
        EXPECT_EQ(FloorRows(c.current, c.floors), c.rows);
        EXPECT_EQ(NextFloorRow(c.current, c.floors), c.next);
    }
}

} // namespace

KV_DATABASE_TEST_SUITE(TableMap);
