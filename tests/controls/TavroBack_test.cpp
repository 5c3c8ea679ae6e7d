// The background panel: its five-ring frame and its events.
#include "ControlTestUtil.h"

#include "controls/TavroBack.h"

#include <gtest/gtest.h>

using namespace ctl;

namespace {

// Ten distinct colours, one per ring and side.
void distinctRings(TTavroBack& b)
{
    b.SetColorForeground(0x101010);
    b.SetColorLight(0x0000F1);
    b.SetColorLight2(0x0000F2);
    b.SetColorLight3(0x0000F3);
    b.SetColorLight4(0x0000F4);
    b.SetColorLight5(0x0000F5);
    b.SetColorShadow(0xF10000);
    b.SetColorShadow2(0xF20000);
    b.SetColorShadow3(0xF30000);
    b.SetColorShadow4(0xF40000);
    b.SetColorShadow5(0xF50000);
}

QRgb rgb(TColor c)
{
    return ToQColor(c).rgb();
}

} // namespace

TEST(TavroBack, StartsWithItsValues)
{
    TTavroBack b;
    EXPECT_EQ(b.size(), QSize(200, 100));
    EXPECT_EQ(b.ColorForeground(), 14154238);
    EXPECT_EQ(b.ColorLight(), 2066166);
    EXPECT_EQ(b.ColorLight(2), clWhite);
    EXPECT_EQ(b.ColorLight(3), 13160660);
    EXPECT_EQ(b.ColorShadow(2), clGray);
    EXPECT_EQ(b.ColorShadow(5), 13160660);
}

TEST(TavroBack, EachRingHasItsLightAndShadowSides)
{
    TTavroBack b;
    b.resize(40, 30);
    distinctRings(b);
    const QImage img = shot(&b);
    for (int ring = 1; ring <= 5; ++ring) {
        const int k = ring - 1;
        const TColor light = 0x0000F0 + ring, shadow = 0xF00000 + ring * 0x10000;
        // Middle of each edge of ring k.
        EXPECT_EQ(img.pixel(20, k), rgb(light)) << "top " << ring;
        EXPECT_EQ(img.pixel(k, 15), rgb(light)) << "left " << ring;
        EXPECT_EQ(img.pixel(39 - k, 15), rgb(shadow)) << "right " << ring;
        EXPECT_EQ(img.pixel(20, 29 - k), rgb(shadow)) << "bottom " << ring;
    }
    EXPECT_EQ(img.pixel(20, 15), rgb(0x101010));
    EXPECT_EQ(img.pixel(5, 5), rgb(0x101010));
    // The outer ring's corners: its light path starts at the bottom left.
    EXPECT_EQ(img.pixel(0, 29), rgb(0x0000F1));
    EXPECT_EQ(img.pixel(39, 0), rgb(0x0000F1));
    EXPECT_EQ(img.pixel(39, 29), rgb(0xF10000));
}

TEST(TavroBack, FormValuesGiveAWhiteFaceWithAThinGreyFrame)
{
    TTavroBack b;
    b.resize(40, 30);
    b.SetFormColors();
    const QImage img = shot(&b);
    EXPECT_EQ(img.pixel(20, 15), rgb(clWhite));
    EXPECT_EQ(img.pixel(20, 0), rgb(clWhite));
    EXPECT_EQ(img.pixel(20, 2), rgb(13160660));
    EXPECT_EQ(img.pixel(20, 28), rgb(clGray));
    EXPECT_EQ(img.pixel(38, 15), rgb(clGray));
}

TEST(TavroBack, TinyPanelStillDrawsItsRings)
{
    TTavroBack b;
    b.resize(6, 4);
    distinctRings(b);
    const QImage img = shot(&b);
    EXPECT_EQ(img.size(), QSize(6, 4));
    // Overlapping rings: the last drawn, the outer shadow, owns the bottom row.
    EXPECT_EQ(img.pixel(3, 3), rgb(0xF10000));
}

TEST(TavroBack, DisabledPanelIsSilverAndSilent)
{
    Host host;
    TTavroBack b(host.get());
    b.show();
    b.setEnabled(false);
    EventTrail trail;
    trail.attach(&b);
    QTest::mouseClick(&b, Qt::LeftButton, {}, {50, 50});
    touchTap(&b, {50, 50});
    EXPECT_TRUE(trail.items.isEmpty());
    const QImage img = shot(&b);
    EXPECT_EQ(img.pixel(100, 50), rgb(clSilver));
    EXPECT_EQ(img.pixel(0, 0), rgb(clWhite));
    EXPECT_EQ(img.pixel(199, 99), rgb(clGray));
}

TEST(TavroBack, LeftTapRaisesItsEventsRightButtonNone)
{
    Host host;
    TTavroBack b(host.get());
    b.show();
    EventTrail trail;
    trail.attach(&b);
    QTest::mouseClick(&b, Qt::LeftButton, {}, {50, 40});
    EXPECT_EQ(trail.items, QStringList({"down L 50,40", "click", "up L 50,40"}));
    trail.items.clear();
    QTest::mouseClick(&b, Qt::RightButton, {}, {50, 40});
    EXPECT_TRUE(trail.items.isEmpty());
    touchTap(&b, {7, 8});
    EXPECT_EQ(trail.items, QStringList({"down L 7,8", "click", "up L 7,8"}));
}
