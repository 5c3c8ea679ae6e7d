#pragma once
// The stock count sheet, 42 columns of code page 949: store, staff member and
// time, the class (or the order pattern), then one line per item with its
// unit, its book stock and a blank to write the counted stock on.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

struct TStockCountRow {
    QString name;
    QString unit;
    double bookStock = 0;
};

struct TStockCountSheet {
    QString storeName, staffName;
    bool pattern = false;          // an order pattern instead of a class
    QString largeName, middleName; // the pattern's name in largeName
    QVector<TStockCountRow> rows;
};

QStringList StockCountSheetLines(const TStockCountSheet& sheet, const QDateTime& printedAt);
