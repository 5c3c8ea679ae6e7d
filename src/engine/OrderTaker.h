#pragma once
// Who took the order: the order taker's staff number, empty when none. The
// table's guest window sets it; the finished sale and the receipt's staff line
// read it.
#include <QString>

extern QString gs_jumu_sabun;
