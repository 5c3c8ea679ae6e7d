/*
 * Fixes two base-class choices: size on assignment, shift changes repaint.
 */
#include "controls/TavroTrnBtn.h"

TTavroTrnBtn::TTavroTrnBtn(QWidget* parent) : TTouchButton(parent, PictureSizing::OnAssign, true) {}
