#pragma once
// The text button of the settings screen, the table map and the small
// dialogs (button family, TouchButton.h): it takes a picture's size once,
// when the picture is assigned (an empty picture leaves the size alone), and
// keeps it. Its group partners are other TTavroTrnBtn only.
#include "controls/TouchButton.h"

class TTavroTrnBtn : public TTouchButton {
    Q_OBJECT
public:
    explicit TTavroTrnBtn(QWidget* parent = nullptr);
};
