#pragma once
// The day figures kept from the sales: settlement per terminal and business
// date (HO_SETTLE_DAY, read through V_SETTLE_DAY) and item sales per
// terminal, date and item (HO_ITEM_DAY, read through V_ITEM_DAY). Every write
// of a sale header (F4100), line (F4101) or payment row (F4102) marks its
// date in HO_SETTLE_DIRTY through triggers, whoever writes it; a marked date
// is summed from the sales whenever it is read, so the figures are never
// stale. Folding moves the marked dates into the kept rows so that later
// reads are quick again.
#include <QSqlDatabase>

// Creates the marking triggers on the connection's engine (again is harmless).
// Throws std::runtime_error.
void InstallSettleDayMarks(QSqlDatabase& db);

// Sums the marked dates into HO_SETTLE_DAY and clears the marks, in one
// transaction; sales stored meanwhile wait for it. Run at the stand-in's
// start and after a bulk load. Throws std::runtime_error.
void FoldSettleDays(QSqlDatabase& db);
