// The waiting-order tile: layout, texts, colours by state and its events.
#include "ControlTestUtil.h"

#include "controls/TavroWaitTable.h"
#include "controls/TileTexts.h"

#include <gtest/gtest.h>

using namespace ctl;

namespace {

// The sale screen's tile: 214 x 151, title 35 high, 18-point texts.
void saleScreenTile(TTavroWaitTable& t)
{
    t.resize(214, 151);
    t.SetTitleHeight(35);
    t.SetTitleFontSize(18);
    t.SetNameFontSize(18);
    t.SetColorBackground(clWhite);
    t.SetColorTitleBack(clWhite);
    t.SetColorBorder(13684944);
    t.SetColorNameBox(13684944);
    t.SetTableName(" 대기 - 1");
}

QPixmap icon(Qt::GlobalColor colour)
{
    QPixmap pm(24, 24);
    pm.fill(colour);
    return pm;
}

const QDate kDay(2024, 3, 5);

} // namespace

TEST(TavroWaitTable, StartsWithItsValues)
{
    TTavroWaitTable t;
    EXPECT_EQ(t.size(), QSize(150, 100));
    EXPECT_EQ(t.TitleHeight(), 20);
    EXPECT_EQ(t.TableName(), "Table - 0");
    EXPECT_EQ(t.ColorBackground(), 14154238);
    EXPECT_EQ(t.ColorBorder(), 2066166);
    EXPECT_EQ(t.ColorTitleBack(), 1746682);
    EXPECT_EQ(t.ColorFontTitle(), 6214);
    EXPECT_EQ(t.ColorFontTime(), clBlue);
    EXPECT_EQ(t.NameFontSize(), 10);
    EXPECT_EQ(t.TitleFontSize(), 1);
    EXPECT_EQ(FontPoints(t.font()), 1);
    EXPECT_FALSE(HasOrderTime(t.EnterTime()));
}

TEST(TavroWaitTable, SaleScreenTileLayout)
{
    TTavroWaitTable t;
    saleScreenTile(t);
    const auto l = t.Layout();
    EXPECT_EQ(l.nameBoxTop, 38);
    EXPECT_EQ(l.nameBoxHeight, 27);
    EXPECT_EQ(l.rowHeight, 27);
    EXPECT_EQ(l.timeTop, 66);
    EXPECT_EQ(l.amountTop, 94);
    EXPECT_EQ(l.itemTop, 122);
    EXPECT_EQ(l.rowPoints, 18);
    EXPECT_EQ(l.titlePoints, 18);
    t.SetTitleFontSize(0);   // from the title height: (35 * 4 - 16) / 5 - 1
    EXPECT_EQ(t.Layout().titlePoints, 23);
    QFont f = t.font();
    SetFontPoints(f, 9);     // a font above 5 points is taken as it is
    t.setFont(f);
    EXPECT_EQ(t.Layout().rowPoints, 9);
}

TEST(TavroWaitTable, HeldOrderShowsNameTimeAmountAndItemInTheirRows)
{
    FixedClock clock(QDateTime(kDay, QTime(12, 40)));
    TTavroWaitTable t;
    saleScreenTile(t);
    t.SetTableCustName("홍길동");
    t.SetEnterTime(QDateTime(kDay, QTime(12, 5)));
    t.SetBillAmount(12500);
    t.SetItemName("아메리카노");
    const QImage img = shot(&t);
    const auto l = t.Layout();
    const QRect body(0, 37, 214, 114);
    const QRect time = tintBox(img, Qt::blue, body);
    const QRect amount = tintBox(img, Qt::red, body);
    const QRect item = tintBox(img, QColor(0, 128, 0), body);
    ASSERT_FALSE(time.isEmpty());
    ASSERT_FALSE(amount.isEmpty());
    ASSERT_FALSE(item.isEmpty());
    EXPECT_GE(time.top(), l.timeTop - 1);
    EXPECT_LT(time.bottom(), l.amountTop + 2);
    EXPECT_GE(amount.top(), l.amountTop - 1);
    EXPECT_LT(amount.bottom(), l.itemTop + 2);
    EXPECT_GE(item.top(), l.itemTop - 1);
    // Right-aligned at W - BE - BD - BB - 5.
    for (const QRect& r : {time, amount, item})
        EXPECT_NEAR(r.right(), 214 - 1 - 1 - 1 - 5 - 1, 2);
    // The name, black and bold, centred in its box.
    const QRect name = nonBackgroundBox(img, Qt::white, QRect(3, 39, 208, 25));
    EXPECT_NEAR(name.center().x(), 107, 2);
}

TEST(TavroWaitTable, FreeTileLeavesRowsEmptyButKeepsTheirPlaces)
{
    FixedClock clock(QDateTime(kDay, QTime(12, 40)));
    TTavroWaitTable t;
    saleScreenTile(t);
    t.SetEnterTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    t.SetBillAmount(0);
    t.SetItemName("빵");
    const QImage img = shot(&t);
    const QRect body(0, 37, 214, 114);
    EXPECT_TRUE(tintBox(img, Qt::blue, body).isEmpty());
    EXPECT_TRUE(tintBox(img, Qt::red, body).isEmpty());
    const QRect item = tintBox(img, QColor(0, 128, 0));
    ASSERT_FALSE(item.isEmpty());
    EXPECT_GE(item.top(), t.Layout().itemTop - 1);
}

TEST(TavroWaitTable, TitleAndBodyColoursFollowTheState)
{
    TTavroWaitTable t;
    saleScreenTile(t);
    t.SetTableName("");
    t.SetColorTitleBack(0x0000AA);
    t.SetColorTitleUsing(0x00AA00);
    t.SetColorTitleSelect(0xAA0000);
    t.SetColorBackground(0x000011);
    t.SetColorBackUsing(0x001100);
    t.SetColorBackSelect(0x110000);
    struct Case {
        qint8 state;
        TColor title, body;
    };
    for (const Case c : {Case{0, 0x0000AA, 0x000011}, Case{1, 0x00AA00, 0x001100}, Case{2, 0xAA0000, 0x110000},
                         Case{7, 0x0000AA, 0x000011}}) {
        t.SetTableState(c.state);
        const QImage img = shot(&t);
        EXPECT_EQ(img.pixel(100, 10), ToQColor(c.title).rgb()) << int(c.state);
        EXPECT_EQ(img.pixel(100, 145), ToQColor(c.body).rgb()) << int(c.state);
        EXPECT_EQ(img.pixel(0, 0), ToQColor(13684944).rgb());   // outline
    }
}

TEST(TavroWaitTable, IconByStateAndTitleTextRightOfIt)
{
    TTavroWaitTable t;
    saleScreenTile(t);
    t.SetTableName("");
    t.SetPictureBack(icon(Qt::red));
    const int iconX = 1 + 5, iconY = (35 - 24) / 2;
    EXPECT_EQ(shot(&t).pixel(iconX + 2, iconY + 2), QColor(Qt::red).rgb());
    t.SetPictureOn(icon(Qt::blue));
    t.SetColorTitleUsing(clWhite);
    t.SetTableState(1);
    EXPECT_EQ(shot(&t).pixel(iconX + 2, iconY + 2), QColor(Qt::blue).rgb());

    // State 1 without PictureOn: no icon, the title still starts past it.
    t.SetPictureOn(QPixmap());
    t.SetTableName("WWW");
    t.SetColorFontTitle(clBlack);
    const QImage img = shot(&t);
    EXPECT_EQ(img.pixel(iconX + 2, iconY + 2), QColor(Qt::white).rgb());
    const QRect title = nonBackgroundBox(img, Qt::white, QRect(2, 2, 210, 31));
    EXPECT_GE(title.left(), 24 + 1 + 24 / 10 + 8);
}

TEST(TavroWaitTable, TitleWithoutIconIsCentred)
{
    TTavroWaitTable t;
    saleScreenTile(t);
    t.SetColorFontTitle(clBlack);
    t.SetTableName("WW");
    const QRect title = nonBackgroundBox(shot(&t), Qt::white, QRect(2, 2, 210, 31));
    EXPECT_NEAR(title.center().x(), 107, 2);
}

TEST(TavroWaitTable, NoOutlinesWithoutBorderAndPartsStartOnePixelIn)
{
    TTavroWaitTable t;
    saleScreenTile(t);
    t.SetTableName("");
    t.SetColorTitleBack(0x0000AA);
    t.BorderBack = 0;
    t.update();
    const QImage img = shot(&t);
    EXPECT_NE(img.pixel(0, 0), ToQColor(0x0000AA).rgb());
    EXPECT_EQ(img.pixel(1, 1), ToQColor(0x0000AA).rgb());
    EXPECT_EQ(img.pixel(100, 1), ToQColor(0x0000AA).rgb());   // no border colour anywhere
    EXPECT_TRUE(inkBox(img, ToQColor(13684944), QRect(0, 0, 214, 36)).isEmpty());
}

TEST(TavroWaitTable, AnyButtonRaisesItsEventsAndTheTileChangesNothing)
{
    Host host;
    TTavroWaitTable t(host.get());
    t.show();
    t.SetTableState(1);
    EventTrail trail;
    trail.attach(&t);
    QTest::mouseClick(&t, Qt::LeftButton, {}, {20, 30});
    QTest::mouseClick(&t, Qt::RightButton, {}, {21, 31});
    touchTap(&t, {22, 32});
    EXPECT_EQ(trail.items, QStringList({"down L 20,30", "click", "up L 20,30", "down R 21,31", "up R 21,31",
                                        "down L 22,32", "click", "up L 22,32"}));
    EXPECT_EQ(t.TableState(), 1);
    t.setEnabled(false);
    trail.items.clear();
    QTest::mouseClick(&t, Qt::LeftButton, {}, {20, 30});
    EXPECT_TRUE(trail.items.isEmpty());
}

TEST(TavroWaitTable, ShownValuesRepaintOnlyWhenChanged)
{
    Host host;
    TTavroWaitTable t(host.get());
    t.show();
    PaintCounter paints(&t);
    paints.reset();
    t.SetTableName(t.TableName());
    t.SetBillAmount(0);
    t.TableNo = 3;
    t.BorderExtra = 0;
    EXPECT_EQ(paints.settled(), 0);
    t.SetBillAmount(500);
    EXPECT_GE(paints.settled(), 1);
}
