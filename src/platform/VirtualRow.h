#pragma once
// A stored row of TVirtualTable; private to its implementation files.
#include "platform/PackedCells.h"

#include <QtGlobal>

struct TVirtualRow {
    quint64 id = 0;  // bookmark
    quint64 nat = 0; // place in the natural order
    bool pass = true; // passes the filter; kept up to date while a filter is active
    TPackedCells cells;
};
