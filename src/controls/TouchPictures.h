#pragma once
// Pictures of our own, drawn in code, for the buttons and tiles that carried
// bitmaps: rounded faces with a soft gradient, page arrows and the icon of
// the waiting-order tiles. Pictures have transparent corners, so the panel
// behind a button shows through.
//
// Faces are drawn once per look and shared: every button with the same face
// holds the same pixels (a QPixmap copy shares them until it is painted on),
// instead of a picture pair of its own per button.
#include "controls/TouchPainting.h"

#include <QPixmap>
#include <QString>

#include <functional>

// The up face and the pressed face of a picture button.
struct TFacePictures {
    QPixmap over;
    QPixmap down;
};

// The faces named by `key` (which must name everything that makes them
// look as they do), drawn by `draw` the first time and shared after.
TFacePictures SharedFaces(const QString& key, const std::function<TFacePictures()>& draw);
// How many looks the shared faces hold now.
int SharedFacesCount();

// A rounded face in `face` with a light top and a darker edge; pressed, the
// gradient turns over and the face darkens a little.
TFacePictures RoundedFaces(QSize size, TColor face);
// The same faces with a page arrow on them: pointing right for the next
// page, left for the previous one.
TFacePictures ArrowFaces(QSize size, TColor face, TColor arrow, bool next);
// A rounded face of `size` in `colour` for the dialogs' buttons, with
// `text` drawn in white (for buttons whose caption stays empty) or without.
TFacePictures DialogFaces(QSize size, TColor colour, const QString& text = {}, int points = 14);
// A small receipt with a clock mark, `side` pixels square; `active` draws it
// filled (an order is waiting).
QPixmap WaitOrderIcon(int side, TColor colour, bool active);
