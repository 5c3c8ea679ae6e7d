#include "screens/tables/TableMapSums.h"

void TTableMapSums::Add(const TOpenTableSums& table)
{
    ++tables_;
    guests_ += table.guests != 0 ? table.guests : 1;
    refills_ += table.refills;
    lines_ += table.lines;
    amount_ += table.amount;
}

Currency TTableMapSums::PerGuest() const
{
    return guests_ == 0 ? Currency() : amount_ / guests_;
}

Currency TTableMapSums::PerTable() const
{
    return tables_ == 0 ? Currency() : amount_ / tables_;
}

std::array<int, 3> FloorRows(int current, int floors)
{
    std::array<int, 3> rows{-1, -1, -1};
    for (int k = 0; k < 3 && k < floors; ++k)
        rows[size_t(k)] = (current + k) % floors;
    return rows;
}

int NextFloorRow(int current, int floors)
{
    if (floors <= 3)
        return current;
    return current + 1 >= floors ? 0 : current + 1;
}
