#pragma once
// The sheets of the day's closing on the 42-column receipt printer: the
// closing statement "*** 마감 정산 내역서 ***", the middle settlement sheet
// "*** 중간 정산 내역서 ***" (as the cash count prints it after a hand-over, and
// as the combined print of the closing prints it), and the product table
// under them. They are made from a stored settlement row of F4600 read back
// as plain data; nothing here reads a setting, the clock or the database.
#include "platform/Currency.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class TRowSet;

// One F4600 row: its money and count columns by name (any letter case), the
// session's start and end, its kind and business date.
struct TSettleRow {
    QHash<QString, Currency> values;   // upper-case column names
    QDateTime start;                    // PLCLST
    QDateTime end;                      // PLCLED
    QString kind;                       // PLMAGU
    QString date;                       // PLDATE, "yyyymmdd"

    // 0 for a column the row lacks or holds empty.
    Currency operator[](const QString& column) const { return values.value(column.toUpper()); }
    void Set(const QString& column, Currency value) { values.insert(column.toUpper(), value); }
    // Row `row` of a result (its numeric columns; texts and times by name).
    static TSettleRow FromRowSet(const TRowSet& rows, int row);
};

// What the head of a sheet shows besides the row.
struct TSheetHead {
    QString storeName;
    QString posId;
    QString userName;
    QDateTime printedAt;
};

// One row of the product table procedure: a group (empty code), an item, or
// the grand total ("전체 합계").
struct TProductRow {
    QString name;     // itnb_snam
    QString code;     // itnb
    Currency qty;
    Currency amount;  // slme
    Currency share;   // per_yul, per cent, used on group rows
};

// The counted drawer as the cash count screen shows it, row by row from
// 100,000 won down to 10 won.
struct TCountedRow {
    QString caption;   // "십만원" .. "십  원"
    QString count;     // the count text as shown ("12")
    QString amount;    // the amount text as shown ("120,000")
};

namespace ClosingSheet {
// "제품명 ... 판매금액", the rows, the totals line and a double rule; with
// groupsOnly only the group lines (the summary of a bakery's combined print).
QStringList ProductTable(const QVector<TProductRow>& rows, bool groupsOnly = false);

// The closing statement of a closing row: the next float and the counted
// total are the cash count's; products is null when the terminal prints no
// product table.
QStringList Closing(const TSettleRow& row, const TSheetHead& head, Currency nextFloat, Currency countedTotal,
                    const QVector<TProductRow>* products);

// The closing statement again from a stored row of any kind, titled
// "*** 마감 정산 재출력 ***": the row's own next float and safe balance stand
// for the cash count's.
QStringList ClosingReprint(const TSettleRow& row, const TSheetHead& head, const QVector<TProductRow>* products);

// The middle settlement sheet the cash count prints right after storing a
// hand-over: the stored row, the count as the screen shows it.
QStringList MiddleAfterCount(const TSettleRow& row, const TSheetHead& head, Currency nextFloat,
                             const QString& countedTotalText, const QVector<TCountedRow>& counted);

// A middle settlement row as the closing's combined print gives it: its own
// counted pieces; the next float and counted total of the closing.
QStringList MiddleInCombinedPrint(const TSettleRow& row, const TSheetHead& head, Currency nextFloat,
                                  Currency countedTotal, const QVector<TProductRow>* products);
} // namespace ClosingSheet
