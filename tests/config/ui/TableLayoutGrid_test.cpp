// The layout editor's arithmetic: the default grid, aligning, the limits.
#include "config/ui/TableLayoutGrid.h"

#include <gtest/gtest.h>

using namespace TableLayoutGrid;

TEST(TableLayoutGrid, TenTilesMakeThreeColumnsOfFourRows)
{
    const QVector<QRect> g = DefaultGrid(10);
    ASSERT_EQ(g.size(), 10);
    for (const QRect& r : g)
        EXPECT_EQ(r.size(), QSize(256, 146));
    EXPECT_EQ(g[0].topLeft(), QPoint(3, 3));
    EXPECT_EQ(g[1].topLeft(), QPoint(261, 3));
    EXPECT_EQ(g[2].topLeft(), QPoint(519, 3));
    EXPECT_EQ(g[3].topLeft(), QPoint(3, 151));
    EXPECT_EQ(g[6].topLeft(), QPoint(3, 299));
    EXPECT_EQ(g[9].topLeft(), QPoint(3, 447));
}

TEST(TableLayoutGrid, OneTileFillsThePanelAndNoneMakesNothing)
{
    const QVector<QRect> g = DefaultGrid(1);
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0], QRect(3, 3, 773, 593));
    EXPECT_TRUE(DefaultGrid(0).isEmpty());
    EXPECT_TRUE(DefaultSize(0).isEmpty());
    EXPECT_EQ(DefaultGrid(63).size(), 63);
    EXPECT_EQ(DefaultSize(10), QSize(261, 148));
}

TEST(TableLayoutGrid, CountsStayBelowSixtyFour)
{
    const struct {
        int changed, other, fitted;
        bool cut;
    } cases[] = {{60, 5, 58, true}, {58, 5, 58, false}, {63, 0, 63, false}, {70, 0, 63, true},
                 {10, 70, 0, true}, {-3, 0, 0, false}};
    for (const auto& c : cases) {
        bool cut = false;
        EXPECT_EQ(FitCount(c.changed, c.other, cut), c.fitted) << c.changed << "+" << c.other;
        EXPECT_EQ(cut, c.cut) << c.changed << "+" << c.other;
    }
}

TEST(TableLayoutGrid, FloorNamesAndCounts)
{
    EXPECT_EQ(FloorName(QStringLiteral("ABCDEFGHIJKLMNOPQRST")), QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(FloorName(QStringLiteral("가나다라마바사아")), QStringLiteral("가나다라마바사아"));
    EXPECT_EQ(FloorName(QString(16, QChar(0xAC00))), QString(7, QChar(0xAC00)));
    EXPECT_TRUE(FloorCountAllowed(0));
    EXPECT_TRUE(FloorCountAllowed(20));
    EXPECT_FALSE(FloorCountAllowed(21));
    EXPECT_FALSE(FloorCountAllowed(-1));
}

TEST(TableLayoutGrid, AligningTakesTheEdgeOfTheBandsFirstTile)
{
    QVector<QRect> tiles = {QRect(10, 100, 50, 50), QRect(20, 10, 50, 50), QRect(200, 5, 50, 50)};
    AlignColumns(tiles);
    EXPECT_EQ(tiles[0].left(), 20) << "the topmost tile of the band gives its left edge";
    EXPECT_EQ(tiles[1].left(), 20);
    EXPECT_EQ(tiles[2].left(), 200);
    QVector<QRect> rows = {QRect(100, 12, 50, 50), QRect(10, 20, 50, 50), QRect(300, 300, 50, 50)};
    AlignRows(rows);
    EXPECT_EQ(rows[0].top(), 20) << "the leftmost tile of the band gives its top edge";
    EXPECT_EQ(rows[1].top(), 20);
    EXPECT_EQ(rows[2].top(), 300);
    EXPECT_EQ(rows[0].size(), QSize(50, 50));
}

// A tile added to a floor laid out by hand goes where no tile stands.
TEST(TableLayoutGrid, AFreePlaceOverlapsNoTile)
{
    const QVector<QRect> taken{QRect(3, 3, 773, 300), QRect(3, 310, 300, 200)};
    const QRect place = FreePlace(QSize(150, 120), taken);
    ASSERT_FALSE(place.isEmpty());
    for (const QRect& t : taken)
        EXPECT_FALSE(t.intersects(place)) << place.x() << "," << place.y();
    EXPECT_LE(place.bottom(), 600);
    EXPECT_LE(place.right(), 790);
    EXPECT_TRUE(FreePlace(QSize(150, 120), {QRect(0, 0, 790, 600)}).isEmpty()) << "a full floor has none";
}
