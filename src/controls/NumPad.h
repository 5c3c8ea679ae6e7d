#pragma once
// The numeric keypad of the quantity, open-item and weight dialogs: picture
// buttons without captions in four rows (7 8 9 OK, OK two rows high; 4 5 6;
// 1 2 3 cancel; 0 clear backspace next), each with its command in Tag.
#include <QList>
#include <QRect>

#include "controls/TouchControl.h"

class QLineEdit;
class TTavroImgBtn;

namespace NumPad {

// Tags of the keys besides the digits 0 .. 9.
enum : int { tagOK = 501, tagCancel = 502, tagNext = 503, tagClear = 504, tagBack = 505 };

// Builds the fourteen keys in `area` of parent, every one raising onMouseUp.
QList<TTavroImgBtn*> Build(QWidget* parent, const QRect& area, const TMouseEvent& onMouseUp);

// The key of parent's pad that carries `tag`; nullptr when none does.
TTavroImgBtn* Key(QWidget* parent, int tag);

// What a digit, clear or backspace key does to the edit; false for the other
// tags (left to the dialog). A digit replaces the selection and goes last;
// clear makes the text "0", all selected; backspace drops the selection and
// then the last character. A digit the edit's validator refuses is not added.
bool EditKey(QLineEdit* edit, int tag);

} // namespace NumPad
