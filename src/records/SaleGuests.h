#pragma once
// The guests a stored sale counts (SHCCNT, SHMCNT, SHFCNT).
#include <QtGlobal>

#include <functional>

class TVirtualTable;

struct TSaleGuests {
    qint64 all = 0, men = 0, women = 0;
};

// The bill header's counts, a bill without any count counting one guest. A
// part of a table's bill paid while the rest stays open counts none: the
// rest carries the table's guests and counts them when it is paid, so that
// every guest is counted once.
TSaleGuests SaleGuests(TVirtualTable& mst, bool restStaysOpen);

// Whether a part payment runs whose rest of the bill stays open, as the sale
// screen installs it (none installed: false).
void InstallRestStaysOpen(std::function<bool()> restStaysOpen);
bool RestStaysOpen();
