// The pictures drawn in code for buttons and tiles, and their sharing.
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPictures.h"
#include "screens/sale/dialogs/DialogParts.h"

#include <QImage>
#include <QPainter>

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

// Buttons of one look hold one picture between them, not a copy each.
TEST(TouchPictures, ButtonsOfTheSameFaceShareOnePicture)
{
    TTavroTrnBtn first, second, other;
    for (TTavroTrnBtn* b : {&first, &second}) {
        const TFacePictures faces = RoundedFaces({90, 73}, 0x2E8A3C);
        b->SetPictureOver(faces.over);
        b->SetPictureDown(faces.down);
    }
    other.SetPictureOver(RoundedFaces({90, 73}, 0x8A5A2E).over);
    EXPECT_EQ(first.PictureOver().cacheKey(), second.PictureOver().cacheKey());
    EXPECT_EQ(first.PictureDown().cacheKey(), second.PictureDown().cacheKey());
    EXPECT_NE(first.PictureOver().cacheKey(), first.PictureDown().cacheKey());
    EXPECT_NE(first.PictureOver().cacheKey(), other.PictureOver().cacheKey());
    // Another size is another look.
    EXPECT_NE(RoundedFaces({91, 73}, 0x2E8A3C).over.cacheKey(), first.PictureOver().cacheKey());
    EXPECT_EQ(ArrowFaces({90, 73}, clWhite, clRed, true).over.cacheKey(),
              ArrowFaces({90, 73}, clWhite, clRed, true).over.cacheKey());
    EXPECT_NE(ArrowFaces({90, 73}, clWhite, clRed, true).over.cacheKey(),
              ArrowFaces({90, 73}, clWhite, clRed, false).over.cacheKey());
}

// Drawing on a face taken from the shared ones changes that copy only.
TEST(TouchPictures, PaintingOnASharedFaceLeavesTheOthersAlone)
{
    const TFacePictures shared = RoundedFaces({60, 40}, 0x3A4FB0);
    const QImage before = shared.over.toImage();
    QPixmap mine = RoundedFaces({60, 40}, 0x3A4FB0).over;
    {
        QPainter p(&mine);
        p.fillRect(mine.rect(), Qt::red);
    }
    EXPECT_EQ(RoundedFaces({60, 40}, 0x3A4FB0).over.toImage(), before);
    EXPECT_EQ(shared.over.toImage(), before);
    EXPECT_NE(mine.toImage(), before);
}

// Looks that no button shows any more are let go once there are many, the
// ones in use stay shared.
TEST(TouchPictures, TheSharedFacesLetUnusedLooksGo)
{
    const TFacePictures held = RoundedFaces({33, 21}, 0x123456);
    for (int width = 1; width <= 400; ++width)
        RoundedFaces({width, 5}, 0x654321);
    EXPECT_LE(SharedFacesCount(), 200);
    EXPECT_EQ(RoundedFaces({33, 21}, 0x123456).over.cacheKey(), held.over.cacheKey());
}

// A dialog face: the rounded face, with its text in white when it has one.
TEST(DialogFaces, CarryTheirTextAndAreSharedByText)
{
    const TFacePictures plain = DialogFaces({80, 50}, 0x8A5A2E);
    EXPECT_EQ(plain.over.cacheKey(), RoundedFaces({80, 50}, 0x8A5A2E).over.cacheKey());

    const TFacePictures seven = DialogFaces({80, 50}, 0x8A5A2E, QStringLiteral("7"), 18);
    EXPECT_EQ(seven.over.size(), QSize(80, 50));
    EXPECT_NE(seven.over.toImage(), plain.over.toImage());
    EXPECT_NE(seven.down.toImage(), plain.down.toImage());
    // White text in the middle, the face's own colour in the corner's inside.
    const QImage img = seven.over.toImage();
    int white = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            white += img.pixelColor(x, y) == Qt::white;
    EXPECT_GT(white, 10);
    EXPECT_EQ(img.pixelColor(6, 6) == Qt::white, false);

    EXPECT_EQ(DialogFaces({80, 50}, 0x8A5A2E, QStringLiteral("7"), 18).over.cacheKey(), seven.over.cacheKey());
    struct Other {
        const char* why;
        TFacePictures faces;
    };
    const Other others[] = {
        {"text", DialogFaces({80, 50}, 0x8A5A2E, QStringLiteral("8"), 18)},
        {"points", DialogFaces({80, 50}, 0x8A5A2E, QStringLiteral("7"), 13)},
        {"colour", DialogFaces({80, 50}, 0x3A4FB0, QStringLiteral("7"), 18)},
        {"size", DialogFaces({81, 50}, 0x8A5A2E, QStringLiteral("7"), 18)},
    };
    for (const Other& o : others) {
        SCOPED_TRACE(o.why);
        EXPECT_NE(o.faces.over.cacheKey(), seven.over.cacheKey());
        EXPECT_NE(o.faces.over.toImage(), seven.over.toImage());
    }
}

// Dialogs made apart still show one picture for the same face.
TEST(DialogFaces, TheCloseButtonsOfTwoDialogsShareTheirFace)
{
    QWidget a, b;
    TTavroTrnBtn* first = MakeCloseButton(&a, QStringLiteral("btn_Close"), 0, 0, 0);
    TTavroTrnBtn* second = MakeCloseButton(&b, QStringLiteral("btn_Close"), 0, 0, 0);
    EXPECT_EQ(first->PictureOver().cacheKey(), second->PictureOver().cacheKey());
    EXPECT_EQ(first->PictureDown().cacheKey(), second->PictureDown().cacheKey());
}
