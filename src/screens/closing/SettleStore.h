#pragma once
// The day-closing's calls to the settlement procedures of the head office or
// of their local twins: the day's figures, the drawer's hold amount, the
// middle settlement and the closing row, the rows the sheets read back, the
// product table, the open tables and the day's bills. One path serves a
// whole closing (SettlePath, fixed when the settlement screen loads), so the
// rows are read back where they were stored. Every date sent is the business
// date gConfig.StartDate, also after midnight.
//
// The reads throw (std::exception) on a failed call; the stores catch, log
// "TF610_CountCash.<Method> Error:" and answer false.
#include "platform/Currency.h"
#include "platform/RowSet.h"
#include "receipts/ClosingSheets.h"
#include "receipts/SettlementSheets.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace SettleStore {

// True: the head office; false: the local database.
bool SettlePath();

// The settlement figures of the business date, one row (GP_SELECT_SettleClose).
TRowSet ReadFigures(bool headOffice);
// The cash the drawer should hold now.
Currency ReadHoldAmount(bool headOffice);

// The amount still to pay and the guests of the open tables of the floors
// and places the settings count.
struct TOpenTables {
    Currency amount;
    int guests = 0;
};
TOpenTables ReadOpenTables();

// What the cash count screen took.
struct TCount {
    std::array<Currency, 9> pieces{};   // 100,000 won down to 10 won
    Currency total;                     // counted total
    Currency hold;                      // what the drawer should hold
    Currency overShort;                 // total - hold
    Currency payout;                    // cash taken out at the settlement
    Currency payIn;                     // cash put in at the settlement
    Currency nextFloat;                 // left in the drawer
};

// Stores a middle settlement of the business date (kind "5").
bool StoreMiddle(bool headOffice, const TCount& count, const QString& periodStart);
// The middle settlement just stored.
TSettleRow ReadLatestMiddle(bool headOffice);

// Stores the closing row (kind "4") from the figures the settlement screen
// shows and the count.
bool StoreClosing(bool headOffice, const SettlementSheet::TFigure& figure, const TCount& count,
                  const QDateTime& periodStart, const QDateTime& periodEnd);
// The business date's rows the closing prints: its middle settlements and
// its latest closing row, in the order stored.
QVector<TSettleRow> ReadClosingRows(bool headOffice);
// The day's product table.
QVector<TProductRow> ReadProducts(bool headOffice, const QDateTime& start, const QDateTime& end);
// The product table of another business date ("yyyymmdd").
QVector<TProductRow> ReadProductsOf(bool headOffice, const QString& date, const QDateTime& start, const QDateTime& end);
// Today's bills of the local bill list, for the payment list.
QVector<SettlementSheet::TBill> ReadTodayBills();

// The head of a sheet: store, terminal, user, now.
TSheetHead SheetHead();
// Hands a sheet to the receipt printer (one copy); false when it was refused.
bool PrintSheet(const QStringList& lines);

} // namespace SettleStore
