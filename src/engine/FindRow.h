#pragma once
// A search over the rows of an in-memory table without moving its cursor.
#include "platform/VirtualTable.h"

// RecNo of the first row the table shows (all rows while its filter is off)
// that passes the test; 0 when none does.
template <class Test>
int FindRow(TVirtualTable& table, Test test)
{
    const int count = table.RecordCount();
    for (int recNo = 1; recNo <= count; ++recNo)
        if (test(table.RecordView(recNo)))
            return recNo;
    return 0;
}
