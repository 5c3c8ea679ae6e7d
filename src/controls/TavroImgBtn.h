#pragma once
// The picture button of every screen (button family, TouchButton.h):
// it takes the size of each picture it draws. Initial size 120 x 50.
#include "controls/TouchButton.h"

class TTavroImgBtn : public TTouchButton {
    Q_OBJECT
public:
    explicit TTavroImgBtn(QWidget* parent = nullptr);
};
