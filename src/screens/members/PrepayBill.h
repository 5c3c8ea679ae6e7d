#pragma once
// The bill header made a prepayment bill for the member desk's prepayment
// command: option 1 a refund ("017", balance less the amount), 2 and 3 a
// deposit in cash or by card ("002", balance plus the amount). The supply
// is the amount over 1.1 cut to whole won, the tax the rest.
#include "platform/Currency.h"

class TVirtualTable;

// Edits the current row of the bill header in one edit; terminal is the
// terminal id (the table number of a prepayment bill).
void PrepayBill(TVirtualTable& mst, int option, Currency amount, int terminal);
