// The pictures drawn in code for buttons and tiles.
#include "controls/TouchPictures.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(TouchPictures, RoundedFacesHaveTheSizeTransparentCornersAndDifferWhenPressed)
{
    const TFacePictures faces = RoundedFaces({120, 60}, 0xC06020);
    for (const QPixmap* pm : {&faces.over, &faces.down}) {
        EXPECT_EQ(pm->size(), QSize(120, 60));
        const QImage img = pm->toImage();
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(img.pixel(119, 59)), 0);
        EXPECT_EQ(qAlpha(img.pixel(60, 30)), 255);
        // The face keeps the hue of its colour (blue here).
        const QColor middle = img.pixelColor(60, 30);
        EXPECT_GT(middle.blue(), middle.red());
    }
    EXPECT_NE(faces.over.toImage(), faces.down.toImage());
}

TEST(TouchPictures, ArrowPointsTheWayOfItsPage)
{
    const QRgb arrow = QColor(Qt::red).rgb();
    auto arrowExtent = [&](const QPixmap& pm) {
        const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
        // The arrow's widest column is its back; its tip lies the other way.
        int minX = img.width(), maxX = -1, backX = -1, backHeight = 0;
        for (int x = 0; x < img.width(); ++x) {
            int h = 0;
            for (int y = 0; y < img.height(); ++y)
                if (img.pixel(x, y) == arrow)
                    ++h;
            if (h > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
            if (h > backHeight) {
                backHeight = h;
                backX = x;
            }
        }
        return std::pair{backX - minX, maxX - backX};
    };
    const auto next = arrowExtent(ArrowFaces({90, 73}, clWhite, clRed, true).over);
    const auto previous = arrowExtent(ArrowFaces({90, 73}, clWhite, clRed, false).over);
    EXPECT_LT(next.first, next.second);           // back on the left, tip to the right
    EXPECT_GT(previous.first, previous.second);   // tip to the left
}

TEST(TouchPictures, WaitOrderIconIsSquareAndShowsItsState)
{
    const QPixmap idle = WaitOrderIcon(26, 0xC06020, false);
    const QPixmap active = WaitOrderIcon(26, 0xC06020, true);
    EXPECT_EQ(idle.size(), QSize(26, 26));
    EXPECT_EQ(qAlpha(idle.toImage().pixel(0, 25)), 0);
    EXPECT_NE(idle.toImage(), active.toImage());
}
