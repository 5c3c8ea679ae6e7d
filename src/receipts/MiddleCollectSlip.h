#pragma once
// The slip of a middle collection and deposit, "*** 중간회수 / 입금 ***": the
// cash the drawer held, what was taken out and put in, and what it holds
// after, in 42 columns.
#include "platform/Currency.h"

#include <QDateTime>
#include <QStringList>

namespace MiddleCollectSlip {
QStringList Lines(const QDateTime& printedAt, Currency held, Currency collected, Currency deposited);
}
