#pragma once
// The part of the screen that is the till's own monitor. With the customer
// display on and placed inside the same X screen (one screen spanning both
// monitors), the till's area ends where the display begins, so that the
// till's windows are placed and centred on its own monitor.
#include <QRect>

// The primary screen's geometry, cut at the customer display's left edge.
QRect TillArea();
// A rectangle of `size` centred on the till's area.
QRect CentredOnTill(QSize size);
