#pragma once
// Faces of the on-screen keyboard's keys: the rounded faces of the touch
// buttons, with a drawn symbol on the keys that carry no caption.
#include "controls/TouchPictures.h"

enum class TKeySymbol { None, Shift, CapsLock, Backspace };

TFacePictures KeyFaces(QSize size, TColor face, TKeySymbol symbol);
