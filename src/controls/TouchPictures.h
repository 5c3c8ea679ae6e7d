#pragma once
// Pictures of our own, drawn in code, for the buttons and tiles that carried
// bitmaps: rounded faces with a soft gradient, page arrows and the icon of
// the waiting-order tiles. Pictures have transparent corners, so the panel
// behind a button shows through.
#include "controls/TouchPainting.h"

#include <QPixmap>

// The up face and the pressed face of a picture button.
struct TFacePictures {
    QPixmap over;
    QPixmap down;
};

// A rounded face in `face` with a light top and a darker edge; pressed, the
// gradient turns over and the face darkens a little.
TFacePictures RoundedFaces(QSize size, TColor face);
// The same faces with a page arrow on them: pointing right for the next
// page, left for the previous one.
TFacePictures ArrowFaces(QSize size, TColor face, TColor arrow, bool next);
// A small receipt with a clock mark, `side` pixels square; `active` draws it
// filled (an order is waiting).
QPixmap WaitOrderIcon(int side, TColor colour, bool active);
