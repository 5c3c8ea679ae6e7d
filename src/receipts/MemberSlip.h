#pragma once
// The member slips of the member desk: a member's prepayment movements or
// receivable movements of a period, 42 columns of code page 949, one line
// per movement (day, time, amount, balance, kind) between the store's lines
// of the receipt header and the print time. Amounts and balances always
// print whole: a number wider than its column widens it, and the kind gives way.
#include "receipts/ReceiptLayout.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

enum class TMemberSlipKind { Prepayment, Receivable };

struct TMemberSlipRow {
    QString date;       // as the history lists it
    QString time;
    qint64 amount = 0;  // won; negative for money going out
    qint64 balance = 0;
    QString kind;
};

struct TMemberSlip {
    TMemberSlipKind kind = TMemberSlipKind::Prepayment;
    TReceiptStore store;   // headed as every receipt is
    QString staffName;   // the line is left out when empty
    QDateTime printedAt;
    QVector<TMemberSlipRow> rows;
};

// A movement of the history lists as the slip prints it: money out (the
// withdrawal of a prepayment, a sale put on account) above 0 prints as its
// negative, else the money in.
TMemberSlipRow MemberSlipRow(const QString& date, const QString& time, qint64 moneyIn, qint64 moneyOut,
                             qint64 balance, const QString& kind);

QStringList MemberSlipLines(const TMemberSlip& slip);
