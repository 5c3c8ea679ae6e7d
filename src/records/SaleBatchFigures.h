#pragma once
// The head office's check of a sale batch's figures, before anything of it is
// stored: a batch no till can have made is refused whole (SaleBatchError).
//
// What a till's batch always holds, whatever the sale (a return negates its
// amounts and quantities together; a cancelled or given-away line keeps a
// zero split; a line paid with points stays out of the header's sums):
// - the business date, the header's start and end dates and times, and a
//   return's original date are real calendar dates and clock times;
// - a quantity lies within kMaxBatchQuantity either way, a rate within
//   kMaxBatchRate;
// - a line's amount is its supply value plus its VAT, unless both are zero;
// - the header's amount is its supply value plus its VAT, and both are the
//   sums of its lines' (within the rounding of each line to whole won), unless
//   the header's are zero (lines coming to less than nothing) or the batch has
//   no line (a prepayment deposit).
// Payments are not held against the total: change, points, coupons and
// deposits make them differ from it in real sales.
#include "records/SaleBatchReceiver.h"

inline constexpr double kMaxBatchQuantity = 100000;
inline constexpr double kMaxBatchRate = 1000000;

// Throws SaleBatchError naming the record and the figure. Values that are not
// numbers where numbers belong are left to the receiver's own refusal.
void CheckSaleBatchFigures(const QString& businessDate, const QVector<TBatchRecord>& records);
void CheckSaleBatchFigures(const QString& businessDate, const QString& text);
