#pragma once
// The manual point screen's arithmetic. A rate is a percentage that may carry
// decimals ("2.5"); texts that are no number count as 0, as empty ones do.
#include <QString>

// The rate in ten-thousandths of a percent (2.5 -> 25000); 0 for no number.
qint64 RateUnits(const QString& rate);
// Whole points for an amount at a rate: the amount times the rate over 100,
// cut toward zero (12345 at 5 -> 617, at 2.5 -> 308). 0 when either is 0.
qint64 PointsForAmount(qint64 amount, const QString& rate);
// The amount for points at a rate: points / rate * 100 in floating point,
// cut toward zero (617 at 5 -> 12340). 0 when either is 0.
qint64 AmountForPoints(qint64 points, const QString& rate);
// A whole number of an entry; empty or no number counts as 0.
qint64 WholeNumber(const QString& text);
