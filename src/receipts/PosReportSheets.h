#pragma once
// The POS report's printouts, 42 columns of code page 949: a sold-items,
// middle-class or large-class sheet (title in double height, print time,
// period, one line per listed row; the sold-items sheet ends with the total
// quantity and amount, both printed whole), and the kitchen cancellations.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

enum class TPosReportKind { Items, MiddleClasses, LargeClasses };

struct TPosReportRow {
    QString name;
    QString qty;      // as shown ("1,234"); middle and large classes print none
    QString amount;   // total sales as shown
};

struct TPosReportSheet {
    TPosReportKind kind = TPosReportKind::Items;
    QString title;        // the class name ("[" + name + " 내역]"); unused for large classes
    QDate first, last;
    QVector<TPosReportRow> rows;
    QString totalQty, totalAmount;   // the items sheet's totals as shown
};

QStringList PosReportSheetLines(const TPosReportSheet& sheet, const QDateTime& printedAt);

struct TCancelRow {
    QString name;
    QString kind;     // "취소" / "반품"
    QString qty;
    QDateTime at;
};

QStringList CancelSheetLines(const QVector<TCancelRow>& rows, const QDate& first, const QDate& last,
                             const QDateTime& printedAt);
