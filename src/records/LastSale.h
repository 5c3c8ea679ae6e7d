#pragma once
// The terminal's last sale of the business date, for reprinting its
// receipt: its number asked of the head office while online, else of the
// local sale table, and the sale read back into the past-sale sets in use.
#include "engine/uKV_DataModule.h"

namespace LastSale {

// The number of this terminal's last sale of gConfig.StartDate; 0 when it
// has sold nothing that day. Throws on a failure.
int Number(TDM& dm);

// Reads that sale (header, lines, payments, order, memos, coupons) into the
// past-sale sets in use, the list's current row on it. False when there is
// no sale; throws on a failure.
bool Open(TDM& dm);

}  // namespace LastSale
