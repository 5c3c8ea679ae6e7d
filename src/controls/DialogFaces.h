#pragma once
// Button faces of the small dialogs many windows share (number pad, sale
// dialogs).
#include "controls/TouchPictures.h"

#include <QSize>
#include <QString>

// A flat button face of `size` in `colour`, with `text` drawn in (for
// buttons whose caption stays empty) or without.
TFacePictures DialogFaces(QSize size, TColor colour, const QString& text = {}, int points = 14);
