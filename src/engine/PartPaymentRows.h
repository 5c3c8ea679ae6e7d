#pragma once
// Row moves of a part payment between the bill's lines (vtb_DTL) and the
// lines set aside (vtb_PRT). Each works on the source table's current row and
// throws what the tables throw; the TDM operations around them catch and log.
#include "platform/Currency.h"
#include "platform/VirtualTable.h"

class TDM;

// The tables of one move. `toPart`: the lines go from vtb_DTL to vtb_PRT.
struct TPartTables {
    TVirtualTable& source;
    TVirtualTable& target;
    bool toPart;
};

// The amounts of a line that do not follow from its quantity: the fixed part
// of the item discount (DCAMT), the item discount as it stands (DC_AMT) and
// the line's share of the discount patterns (PTNDC).
struct TFixedAmounts {
    Currency fixedDiscount, discount, couponShare;

    static TFixedAmounts Of(TVirtualTable& lines);   // of the current row
    // The part that goes with `part` of `whole` pieces, each amount cut to
    // whole won: the remainder stays with the rest of the line.
    TFixedAmounts Share(double part, double whole) const;
    TFixedAmounts operator+(const TFixedAmounts& o) const;
    TFixedAmounts operator-(const TFixedAmounts& o) const;
};

// A quantity kept to six decimal places, so that splitting and joining a
// weighed line gives back the quantity it started with.
double CleanQuantity(double quantity);

// Below 0: every row moves; 0: the current row whole; above 0: one line step
// of it. Moves with the source's filter off; the table's re-sums (vtb_PRT's,
// then vtb_DTL's) run afterwards, also when nothing moved.
void MovePartRows(TDM& dm, const TPartTables& tables, int aItemIdx);

// Appends to `to` a copy of the current row of `from` (the fields both tables
// share, the tick mark RES_KC_Chk apart) as its last line, with the quantity
// and fixed amounts given, and posts it.
void AppendLineCopy(TVirtualTable& from, TVirtualTable& to, double quantity, const TFixedAmounts& amounts);
