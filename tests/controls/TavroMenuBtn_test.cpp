// The menu-item button: name, price line, counts and the terminal's display
// settings, on top of the button family's behaviour.
#include "ControlTestUtil.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroMenuBtn.h"

#include <gtest/gtest.h>

using namespace ctl;

namespace {

const QColor kNameColour(0, 0, 200);
const QColor kPriceColour(200, 0, 0);
const QColor kStockColour(0, 150, 0);

// A white 90 x 73 button with distinct colours for name, price and counts.
void dress(TTavroMenuBtn& b)
{
    b.resize(90, 73);
    b.SetColorForeground(clWhite);
    b.SetColorLight(clWhite);
    b.SetColorShadow(clWhite);
    b.setFont(TouchFont(12, true));
    b.SetFontColor(ToTColor(kNameColour));
    QFont small = TouchFont(8, true);
    small.setPixelSize(11);
    b.SetFontPrice({TouchFont(10, true), kPriceColour});
    b.SetFontStock({small, kStockColour});
}

struct ConfigGuard {
    TMyConfig saved = gConfig;
    ~ConfigGuard() { gConfig = saved; }
};

} // namespace

TEST(TavroMenuBtn, StartsWithItsValues)
{
    TTavroMenuBtn b;
    EXPECT_EQ(b.size(), QSize(120, 50));
    EXPECT_EQ(b.ItemPriceMode(), 0);
    EXPECT_EQ(b.ItemPrice(), Currency(0));
    EXPECT_EQ(b.ItemExtraCount(), 0);
    EXPECT_EQ(b.ItemSaledCount(), 0);
    EXPECT_EQ(b.ItemFlag, QChar(0));
    EXPECT_FALSE(b.ItemExtraSwitch1);
    EXPECT_EQ(b.FontPrice().font, b.font());
    EXPECT_EQ(b.FontStock().font, b.font());
}

TEST(TavroMenuBtn, NameOnlyModeMakesTheNameTheCaption)
{
    TTavroMenuBtn b;
    b.SetItemName("아메리카노");
    EXPECT_TRUE(b.Caption().isEmpty());   // price layout: the caption is left alone
    b.SetItemPriceMode(-1);
    EXPECT_EQ(b.Caption(), "아메리카노");
    b.SetItemName("라떼");
    EXPECT_EQ(b.Caption(), "라떼");
    // A caption set over it comes back to the name when the button paints.
    b.SetCaption("x");
    shot(&b);
    EXPECT_EQ(b.Caption(), "라떼");
}

TEST(TavroMenuBtn, EmptiedButtonPaintsAsAPlainButton)
{
    TTavroMenuBtn b;
    dress(b);
    b.SetItemName("라떼");
    b.SetItemPrice(4500);
    b.SetItemName("");
    b.SetItemExtraCount(0);
    b.SetItemSaledCount(0);
    b.SetCaption("");
    EXPECT_TRUE(nonBackgroundBox(shot(&b), Qt::white, b.rect()).isEmpty());
}

TEST(TavroMenuBtn, NameAboveTheMiddleAndPriceInParenthesesAtTheBottom)
{
    TTavroMenuBtn b;
    dress(b);
    b.SetItemName("라떼");
    b.SetItemPrice(4500);
    const QImage up = shot(&b);
    const QRect name = tintBox(up, kNameColour);
    const QRect price = tintBox(up, kPriceColour);
    ASSERT_FALSE(name.isEmpty());
    ASSERT_FALSE(price.isEmpty());
    EXPECT_LT(name.center().y(), 73 / 2);
    EXPECT_GT(price.top(), name.bottom());
    EXPECT_GE(price.bottom(), 73 - 3 - QFontMetrics(b.FontPrice().font).height());
    EXPECT_NEAR(price.center().x(), 45 - 1, 2);

    // The price text itself: "(4,500)" is wider than "4,500" by the parentheses.
    const QFontMetrics fm(b.FontPrice().font);
    EXPECT_NEAR(price.width(), fm.boundingRect("(4,500)").width(), 2);
}

TEST(TavroMenuBtn, PressedLookDropsTheParenthesesAndMovesByTwiceTheShift)
{
    Host host;
    TTavroMenuBtn b(host.get());
    dress(b);
    b.show();
    b.SetItemName("라떼");
    b.SetItemPrice(4500);
    const QImage up = shot(&b);
    QTest::mousePress(&b, Qt::LeftButton, {}, {5, 5});
    const QImage pressed = shot(&b);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, {5, 5});
    const QRect nameUp = tintBox(up, kNameColour), namePressed = tintBox(pressed, kNameColour);
    EXPECT_EQ(namePressed.topLeft() - nameUp.topLeft(), QPoint(2, 2));
    const QRect priceUp = tintBox(up, kPriceColour), pricePressed = tintBox(pressed, kPriceColour);
    EXPECT_LT(pricePressed.width(), priceUp.width());
    EXPECT_EQ(pricePressed.top() - priceUp.top(), 2);
    // After the release the parentheses are back.
    EXPECT_EQ(tintBox(shot(&b), kPriceColour), priceUp);
}

TEST(TavroMenuBtn, PriceModePicksThePriceAndZeroShowsNoLine)
{
    struct Case {
        qint8 mode;
        int p1, p2, p3;
        bool priceShown;
    };
    const Case cases[] = {
        {0, 4500, 0, 0, true},   {1, 4500, 0, 0, false},  // price 2 is 0: the name alone
        {1, 0, 5000, 0, true},   {2, 1, 1, 6000, true},
        {0, 0, 5000, 6000, false}, {-1, 4500, 4500, 4500, false},
    };
    for (const Case& c : cases) {
        TTavroMenuBtn b;
        dress(b);
        b.SetItemName("빵");
        b.SetItemPrice(c.p1);
        b.ItemPrice2 = c.p2;
        b.ItemPrice3 = c.p3;
        b.SetItemPriceMode(c.mode);
        const QImage img = shot(&b);
        EXPECT_EQ(!tintBox(img, kPriceColour).isEmpty(), c.priceShown) << int(c.mode) << " " << c.p1;
        EXPECT_FALSE(tintBox(img, kNameColour).isEmpty());
    }
}

TEST(TavroMenuBtn, NameOnlyModeCentresTheName)
{
    TTavroMenuBtn b;
    dress(b);
    b.SetItemName("빵");
    b.SetItemPrice(4500);
    b.SetItemPriceMode(-1);
    const QRect name = tintBox(shot(&b), kNameColour);
    EXPECT_NEAR(name.center().y(), 36 - 1, 3);
    EXPECT_TRUE(tintBox(shot(&b), kPriceColour).isEmpty());
}

TEST(TavroMenuBtn, CountsInTheTopCorners)
{
    TTavroMenuBtn b;
    dress(b);
    b.SetItemName("빵");
    b.SetItemExtraCount(12);
    b.SetItemSaledCount(3);
    const QImage img = shot(&b);
    const QRect left = tintBox(img, kStockColour, QRect(0, 0, 45, 30));
    const QRect right = tintBox(img, kStockColour, QRect(45, 0, 45, 30));
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(right.isEmpty());
    EXPECT_LE(left.left(), 3 - 1 + 2);    // from (3, 3), moved up-left by the shift
    EXPECT_GE(right.right(), 90 - 3 - 1 - 3);
    EXPECT_LT(left.bottom(), 25);

    b.SetItemExtraCount(0);
    b.SetItemSaledCount(0);
    EXPECT_TRUE(tintBox(shot(&b), kStockColour).isEmpty());
}

TEST(TavroMenuBtn, OnlyShownValuesRepaintAndOnlyWhenChanged)
{
    Host host;
    TTavroMenuBtn b(host.get());
    b.show();
    b.SetItemPrice(4500);
    PaintCounter paints(&b);
    paints.reset();
    b.ItemPrice2 = 100;
    b.ItemPrice3 = 200;
    b.SetItemPrice(4500);
    b.SetItemExtraCount(0);
    b.SetCaptionMoveDown(0);   // stored for the next paint
    b.SetFontPrice({TouchFont(20), Qt::red});
    EXPECT_EQ(paints.settled(), 0);
    EXPECT_EQ(b.CaptionMoveDown(), 0);
    b.SetItemSaledCount(4);
    EXPECT_GE(paints.settled(), 1);
}

TEST(TavroMenuBtn, TerminalSettingsChooseThePriceModeAndTheCounts)
{
    ConfigGuard guard;
    gConfig.DispPrice = true;
    gConfig.PriceMode = 1;
    EXPECT_EQ(TerminalItemPriceMode(), 1);
    gConfig.DispPrice = false;
    EXPECT_EQ(TerminalItemPriceMode(), -1);

    TTavroMenuBtn b;
    struct Case {
        bool stock, sold;
        int shownStock, shownSold;
    };
    for (const Case c : {Case{true, true, 7, 2}, Case{true, false, 7, 0}, Case{false, true, 0, 2},
                         Case{false, false, 0, 0}}) {
        gConfig.DispCountStock = c.stock;
        gConfig.DispCountAmt = c.sold;
        b.SetItemCounts(7, 2);
        EXPECT_EQ(b.ItemExtraCount(), c.shownStock);
        EXPECT_EQ(b.ItemSaledCount(), c.shownSold);
    }
}

TEST(TavroMenuBtn, RadioGroupsWithOtherMenuButtonsOnly)
{
    Host host;
    TTavroMenuBtn a(host.get()), b(host.get());
    TTavroImgBtn other(host.get());
    for (TTouchButton* x : std::initializer_list<TTouchButton*>{&a, &b, &other}) {
        x->SetGroupIndex(1011);
        x->show();
    }
    other.SetDown(true);
    QTest::mouseClick(&a, Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(a.Down());
    QTest::mouseClick(&b, Qt::LeftButton, {}, {5, 5});
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(b.Down());
    EXPECT_TRUE(other.Down());
}

TEST(TavroMenuBtn, TakesThePicturesSizeAndRaisesItsEvents)
{
    Host host;
    TTavroMenuBtn b(host.get());
    QPixmap pm(90, 70);
    pm.fill(Qt::yellow);
    b.SetPictureOver(pm);
    b.show();
    EXPECT_EQ(b.size(), QSize(90, 70));
    EventTrail trail;
    trail.attach(&b);
    touchTap(&b, {10, 10});
    EXPECT_EQ(trail.items, QStringList({"down L 10,10", "click", "up L 10,10"}));
    b.setEnabled(false);
    trail.items.clear();
    QTest::mouseClick(&b, Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(trail.items.isEmpty());
}
