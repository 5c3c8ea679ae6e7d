// The numeric keypad's keys: each shows its sign over a face that the keys
// of one size and colour share.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "controls/TavroImgBtn.h"
#include "controls/NumPad.h"

namespace {

int WhitePixels(const QImage& img)
{
    int white = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            white += img.pixelColor(x, y) == Qt::white;
    return white;
}

TEST(NumPadKeys, ShowTheirSignOverASharedFace)
{
    QWidget parent;
    parent.resize(320, 260);
    const QList<TTavroImgBtn*> keys = NumPad::Build(&parent, {0, 0, 300, 240}, {});
    ASSERT_EQ(keys.size(), 15);
    TTavroImgBtn* seven = NumPad::Key(&parent, 7);
    TTavroImgBtn* eight = NumPad::Key(&parent, 8);
    TTavroImgBtn* ok = NumPad::Key(&parent, NumPad::tagOK);
    ASSERT_TRUE(seven && eight && ok);
    EXPECT_TRUE(seven->Caption().isEmpty());   // the sign is no caption
    EXPECT_EQ(seven->PictureOver().cacheKey(), eight->PictureOver().cacheKey());
    EXPECT_NE(seven->PictureOver().cacheKey(), ok->PictureOver().cacheKey());
    EXPECT_GT(ok->height(), seven->height());   // two rows high

    const QImage sevenShown = seven->grab().toImage();
    const QImage eightShown = eight->grab().toImage();
    EXPECT_NE(sevenShown, eightShown);
    EXPECT_GT(WhitePixels(sevenShown), 10);
    EXPECT_EQ(WhitePixels(seven->PictureOver().toImage()), 0);   // the shared face carries no sign
    // Every key shows a sign over its face; each digit looks different.
    QList<QImage> seen;
    for (TTavroImgBtn* k : keys) {
        SCOPED_TRACE(k->Tag);
        const QImage shown = k->grab().toImage();
        TTavroImgBtn bare;
        bare.SetPictureOver(k->PictureOver());
        bare.SetPictureDown(k->PictureDown());
        EXPECT_NE(shown, bare.grab().toImage());
        if (k->Tag <= 9) {
            EXPECT_GT(WhitePixels(shown), 5);
            EXPECT_FALSE(seen.contains(shown));
            seen << shown;
        }
    }

    // Disabled, a key is the silver face without its sign.
    seven->setEnabled(false);
    EXPECT_EQ(WhitePixels(seven->grab().toImage().copy(4, 4, seven->width() - 8, seven->height() - 8)), 0);
}

}  // namespace
