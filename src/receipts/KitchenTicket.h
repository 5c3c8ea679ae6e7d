#pragma once
// The kitchen tickets' data: the lines of one order round (or of a resend, or
// of the bill) read from the bill in memory or from the saved open order of a
// table into plain values, each line already routed to its kitchen printer.
// The layouts (KitchenLayout.h) turn it into printer lines.
//
// The options a caller passes: 0 new round, 1 resend, 3 bill with the
// tickets, 4 as 0 without store copy, 5 as 1 without store copy, 6 bill only.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDM;

inline constexpr int kKitchenPrinters = 20;

struct TKitchenLine {
    int itemIdx = 0;
    QString code;
    QString name;
    double qty = 0;
    int parentId = 0;        // the parent line's ITEM_IDX, 0 for a line of its own
    bool cook = false;       // goes to the kitchen
    bool cancelled = false;  // cancelled after being sent
    bool takeOut = false;
    bool setOn = false;
    bool serviceOn = false;
    Currency price;
    Currency amount;         // the line's TTAMT
    // The printer as configured: the chosen one, else the item's, else 1
    // (item unknown). May be 0 or below (no kitchen printer).
    int configuredPrinter = 1;
    QString cookType;        // the cook type's name; empty: none
    QStringList memos;       // the line's own memos, in order
    int closeNo = 0;
    // Merge groups the sale engine keeps: of the kitchen (TPSEQ) and of the
    // store copy (TMSEQ).
    int kitchenGroup = 0;
    int storeGroup = 0;
    int seq = 0;             // ITEM_SEQ: the line's place on the bill
    bool courseBreak = false;   // a course separator follows the line (RES_LINE_CHK)
    // Marked to fire during this visit of the table (RES_KC_CHK "√" with
    // RES_KC_CFM the header's LAST_OCNT).
    bool fired = false;
    // The item's own flags in the local item master (the item registration's
    // check boxes 카운터프린터 and 주방프린터): the line prints on the
    // counter's copy, in the kitchen. Read only for the item-flag ticket.
    bool counterItem = false;
    bool kitchenItem = false;
    // Printer 1 to 20 the line's ticket goes to: the configured one, with 0
    // or below (and numbers past the last printer, which has no port) taken
    // as printer 1, so that no dish is lost to the kitchen.
    int Printer() const;
};

struct TKitchenOrder {
    bool saved = false;        // read from the saved open order
    int floor = 0;
    int table = 0;
    QString tableName;
    int men = 0, women = 0, guests = 0;   // CUST_CNT2, CUST_CNT3, CUST_CNT
    // No round of this order was printed before: the lines are new (" 신규").
    bool firstRound = true;
    // The vibrating-bell number; a saved order's own, kept with it.
    QString bell;
    int orderNo = 0;           // the kitchen order number (a counter sale's, or the sale screen's next)
    QString orderer;           // who took the order: the cashier, else the logged-in user
    Currency supply, vat, billAmount;   // TTAMT, VTAMT, BILL_AMT of the header
    QDateTime orderTime;
    std::vector<TKitchenLine> lines;   // the lines the option selects, in bill order
    // Every priced set or service line of the order, whatever the option: the
    // parents a child line names.
    std::vector<TKitchenLine> parents;
    QStringList tableMemos;    // memos of the whole table
    // The lines marked to fire during this visit, whatever their round (the
    // course fire ticket's lines; only read from the bill in memory).
    std::vector<TKitchenLine> fired;
};

// The name printed for a table; the table map knows its tiles.
using TTableNameOf = std::function<QString(int floor, int table)>;

// The bill in memory, lines by option (0, 4: CLOSE_NO 0; 1, 5: CLOSE_NO up to
// the header's LAST_OCNT; 3, 6: every line). The bill is only read: filters
// and cursors are as they were. Throws std::exception when it can't be read.
TKitchenOrder KitchenOrderFromBill(TDM& dm, int option, const TTableNameOf& tableName, const QDateTime& now);

// The item flags of the order's lines, from the local item master of this
// company and store (an item without a row has neither). Throws
// std::exception on a database failure.
void ReadItemFlags(TDM& dm, TKitchenOrder& order);

// The saved open order of a table, lines by option (0, 4: the round just
// saved, as a new round; 1, 5: the same round, resent; both the newest
// CLOSE_NO of the lines; 6: every line), read afresh from
// the local open-order tables so that another terminal's rows are seen.
// Throws std::exception on a database failure.
TKitchenOrder KitchenOrderFromSaved(TDM& dm, int floor, int table, int option, const TTableNameOf& tableName,
                                    const QDateTime& now);
