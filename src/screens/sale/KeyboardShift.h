#pragma once
// A card reader types its track as keys, Shift among them. A reader whose
// last Shift never comes up leaves Shift held in the program's modifier
// state, and the grids and edits then take the next taps and keys as
// Shift ones (range selection, Shift+Insert).

class QWidget;

// When the modifier state holds Shift, a Shift key-up goes to the window of
// `widget` the way the window system delivers keys, so that the state lets
// Shift go; true when one was sent. Other modifiers stay as they are.
bool ReleaseShift(QWidget* widget);
