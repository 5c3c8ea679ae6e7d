#pragma once
// A stored row of TVirtualTable; private to its implementation files.
#include "platform/FieldValue.h"

#include <QtGlobal>

#include <vector>

struct TVirtualRow {
    quint64 id = 0;  // bookmark
    quint64 nat = 0; // place in the natural order
    bool pass = true; // passes the filter; kept up to date while a filter is active
    std::vector<TFieldValue> cells;
};
