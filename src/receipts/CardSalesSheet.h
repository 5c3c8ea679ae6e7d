#pragma once
// The card-sales report's sheet: the sums of a period per issuer, acquirer
// or payment kind, on the 42-column receipt printer.
#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

struct TCardSalesSum {
    QString name;        // issuer, acquirer or kind; the store's name when that is empty
    qint64 settled = 0;  // payments
    qint64 cancelled = 0;
    Currency amount;
};

// The sheet's lines: the double-height title, the period, the time of
// printing, the table of sums. No lines for no sums.
QStringList CardSalesSheet(const QDate& from, const QDate& to, const QDateTime& printed,
                           const QVector<TCardSalesSum>& sums);
