#pragma once
// The expense book's printed sheet: 42 columns of code page 949, the title
// and the print time in double height, one line per listed entry with the
// amount as a plain number.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

struct TExpenseSheetRow {
    QString date;      // "yyyymmdd"
    QString account;   // account name
    QString kind;      // "입금" / "출금"
    qint64 amount = 0;
    QString method;    // payment method name
};

QStringList ExpenseSheetLines(const QVector<TExpenseSheetRow>& rows, const QDateTime& printedAt);
