// Colours, font sizes and the pixel-exact lines shared by the controls.
#include "controls/TouchPainting.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

// Checks the drawing helpers by exact numbers and pixels: colour conversion, font sizes, lines,
// boxes and the splitting and measuring of text. The painting tests draw into a small white image
// and read single pixels back, so an error of one pixel shows. The font tests compare widths with
// each other instead of with fixed numbers, as those depend on the installed fonts.
TEST(TouchPainting, ColourNumbersHaveRedInTheLowByte)
{
    EXPECT_EQ(ToQColor(0xFFFFE6), QColor(230, 255, 255));
    EXPECT_EQ(ToQColor(14154238), QColor(254, 249, 215));
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(clNavy), QColor(0, 0, 128));
    EXPECT_EQ(ToTColor(QColor(107, 65, 37)), 2441579);
}

TEST(TouchPainting, FontPointsCountAt96PixelsPerInch)
{
    struct Case {
        int points, pixels;
    };
    // Pixels are points times 96 / 72, rounded: 8 points give 10.67, so 11, and 1 point gives
    // 1.33, so 1. Back again, 11 pixels are 8.25 points, so 8.
    for (const Case c : {Case{8, 11}, Case{9, 12}, Case{12, 16}, Case{18, 24}, Case{1, 1}}) {
        QFont f;
        SetFontPoints(f, c.points);
        EXPECT_EQ(f.pixelSize(), c.pixels) << c.points;
        EXPECT_EQ(FontPoints(f), c.points) << c.points;
    }
    QFont f;
    SetFontPoints(f, -3);   // never below one point
    EXPECT_EQ(f.pixelSize(), 1);
    f.setPixelSize(11);     // the price font of the menu pages
    EXPECT_EQ(FontPoints(f), 8);
}

TEST(TouchPainting, TouchFontAsksForNanumGothic)
{
    const QFont f = TouchFont(12, true);
    // This is the family asked for; Qt may draw with another where it is not installed.
    EXPECT_EQ(f.families().value(0), "NanumGothic");
    EXPECT_TRUE(f.bold());
    EXPECT_EQ(FontPoints(f), 12);
}

TEST(TouchPainting, FixedFontGivesAHangulSyllableTwoLetterWidths)
{
    const QFontMetrics fm(TouchFixedFont(9));
    EXPECT_EQ(fm.horizontalAdvance("가"), 2 * fm.horizontalAdvance("a"));
    // A narrow i takes as much room as a W, so columns can be lined up by counting letters.
    EXPECT_EQ(fm.horizontalAdvance("iW"), 2 * fm.horizontalAdvance("W"));
}

TEST(TouchPainting, LinesLeaveOutTheirEndPixel)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        const QPoint end = DrawLines(p, {1, 1}, {{5, 1}, {5, 4}, {2, 7}}, Qt::black);
        EXPECT_EQ(end, QPoint(2, 7));
    }
    const QRgb black = QColor(Qt::black).rgb(), white = QColor(Qt::white).rgb();
    for (int x = 1; x <= 5; ++x)
        EXPECT_EQ(img.pixel(x, 1), black) << x;
    EXPECT_EQ(img.pixel(5, 4), black);   // the corner, drawn by the next line
    EXPECT_EQ(img.pixel(4, 5), black);   // the slope
    EXPECT_EQ(img.pixel(3, 6), black);
    EXPECT_EQ(img.pixel(2, 7), white);   // the last end pixel is left out
}

TEST(TouchPainting, BoxCoversItsPixelsAndOutlinesThem)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // A QRect made from two points includes both, so the box covers 2 to 6 and its outline
        // lies on those edge pixels, not around them.
        DrawBox(p, QRect(QPoint(2, 2), QPoint(6, 6)), QColor(Qt::green), QColor(Qt::red));
    }
    EXPECT_EQ(img.pixel(2, 2), QColor(Qt::red).rgb());
    EXPECT_EQ(img.pixel(6, 6), QColor(Qt::red).rgb());
    EXPECT_EQ(img.pixel(4, 4), QColor(Qt::green).rgb());
    EXPECT_EQ(img.pixel(7, 7), QColor(Qt::white).rgb());
    EXPECT_EQ(img.pixel(1, 1), QColor(Qt::white).rgb());
}

TEST(TouchPainting, TextLinesBreakAtEveryKindOfLineEnd)
{
    EXPECT_EQ(TextLines("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
    // An empty text gives no line at all, not one empty line.
    EXPECT_TRUE(TextLines("").isEmpty());
    QFont f;
    f.setPixelSize(12);
    const QFontMetrics fm(f);
    const QSize s = MeasureLines(fm, {"i", "WWW"});
    // The widest line sets the width, and each line adds one font height.
    EXPECT_EQ(s.width(), fm.horizontalAdvance("WWW"));
    EXPECT_EQ(s.height(), 2 * fm.height());
}
