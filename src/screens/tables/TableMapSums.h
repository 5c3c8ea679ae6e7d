#pragma once
// The table map's summary panel as plain arithmetic: the totals of the open
// tables and which floors its three floor rows show.
#include "platform/Currency.h"

#include <array>

// One open table's header values that the summary adds up.
struct TOpenTableSums {
    int guests = 0;    // CUST_CNT + CUST_CNT2 + CUST_CNT3
    int refills = 0;
    int lines = 0;     // ITMCNT
    Currency amount;   // BILL_AMT
};

class TTableMapSums {
public:
    // A table without a guest count counts as one guest.
    void Add(const TOpenTableSums& table);

    int Tables() const { return tables_; }
    int Guests() const { return guests_; }
    int Refills() const { return refills_; }
    int Lines() const { return lines_; }
    Currency Amount() const { return amount_; }
    // Whole won, 0 when nothing to divide by.
    Currency PerGuest() const;
    Currency PerTable() const;

private:
    int tables_ = 0, guests_ = 0, refills_ = 0, lines_ = 0;
    Currency amount_;
};

// The 0-based floors of the three floor rows, -1 for a blank row, when the
// first row shows floor `current` of `floors`.
std::array<int, 3> FloorRows(int current, int floors);
// The first row's floor after a refresh: it steps on only with more than
// three floors.
int NextFloorRow(int current, int floors);
