// The faces of the on-screen keyboard's keys: a symbol on the keys without
// a caption, one picture for all keys of the same look.
#include <gtest/gtest.h>

#include <QImage>

#include "controls/TavroImgBtn.h"
#include "staff/ui/u403_keyboard.h"
#include "staff/ui/u403_keyboard_faces.h"

namespace {

TEST(KeyFaces, ASymbolKeyShowsItsSymbolAndAPlainKeyIsTheRoundedFace)
{
    const QSize size(60, 48);
    const TFacePictures plain = KeyFaces(size, 0xF0F0F0, TKeySymbol::None);
    EXPECT_EQ(plain.over.cacheKey(), RoundedFaces(size, 0xF0F0F0).over.cacheKey());
    const TKeySymbol symbols[] = {TKeySymbol::Shift, TKeySymbol::CapsLock, TKeySymbol::Backspace};
    QList<QImage> seen{plain.over.toImage()};
    for (const TKeySymbol symbol : symbols) {
        SCOPED_TRACE(int(symbol));
        const TFacePictures faces = KeyFaces(size, 0xF0F0F0, symbol);
        EXPECT_EQ(faces.over.size(), size);
        EXPECT_FALSE(seen.contains(faces.over.toImage()));   // each symbol its own picture
        seen << faces.over.toImage();
        EXPECT_NE(faces.down.toImage(), faces.over.toImage());
        EXPECT_EQ(KeyFaces(size, 0xF0F0F0, symbol).over.cacheKey(), faces.over.cacheKey());
    }
    // The plain face was not drawn on.
    EXPECT_EQ(RoundedFaces(size, 0xF0F0F0).over.toImage(), seen.first());
}

// The keyboard's character keys, all of one size and colour, share one pair
// of pictures; the symbol keys have their own.
TEST(KeyFaces, TheKeyboardsCharacterKeysShareOnePicture)
{
    TF403_keyboard keyboard;
    QHash<qint64, int> pictures;
    int characterKeys = 0;
    TTavroImgBtn* first = nullptr;
    for (TTavroImgBtn* k : keyboard.btn_Kbd) {
        if (!k || k->Tag > 48 || k->PictureOver().isNull())
            continue;
        ++characterKeys;
        if (!first)
            first = k;
        if (k->size() == first->size())
            ++pictures[k->PictureOver().cacheKey()];
    }
    ASSERT_GT(characterKeys, 20);
    EXPECT_EQ(pictures.size(), 1) << "character keys of one size share their face";
    TTavroImgBtn* shift = keyboard.Key(105);
    ASSERT_NE(shift, nullptr);
    EXPECT_FALSE(pictures.contains(shift->PictureOver().cacheKey()));
}

}  // namespace
