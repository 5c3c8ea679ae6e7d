#include "controls/TavroImgBtn.h"

TTavroImgBtn::TTavroImgBtn(QWidget* parent) : TTouchButton(parent, PictureSizing::EveryDraw, true) {}
