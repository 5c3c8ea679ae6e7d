#pragma once
// The merge buffer of the merging layouts (2, 3, 6, 7 and the course fire and
// item-flag tickets): equal lines (same item, printer, cook type, state and
// parent, in the same merge group) print once with their quantities and
// amounts added as decimals; a merged row keeps its first line's memos and
// course mark. Rows come out in merge-group order.
#include "receipts/KitchenTicket.h"

#include <map>

struct TMergedLine {
    QString code, name, cookType, state, parent;
    int group = 0;
    int printer = 0;
    double qty = 0;
    Currency amount;
    QStringList memos;
    bool courseBreak = false;

    bool SameAs(const TMergedLine& o) const;
};

class TKitchenMergeBuffer {
public:
    void Add(TMergedLine row);
    std::vector<TMergedLine> Rows() const;
    bool IsEmpty() const { return rows_.empty(); }

private:
    std::vector<TMergedLine> rows_;
};

namespace KitchenMerge {
// The row of a line: a set's or service's child is named " -" + its name in
// 25 columns, a line of its own in 27 (restaurant) or 31 columns.
TMergedLine Row(const TKitchenOrder& order, const TKitchenLine& line, const QString& state, int printer, int group,
                bool restaurant);
// The quantity in 4 columns, negated for a cancelled row.
QString Quantity(const TMergedLine& row);
// "  *** " + cook type, "  *메모 : " + the memos joined by ",".
void AddDetails(QStringList& out, const TMergedLine& row);

// The store copy's new-round title on the receipt printer: "매장 주문서" in
// double height, then the order number (or the bell with a bell range) large
// and reversed, back to double height; centred in 42 columns, the command
// bytes counted as columns.
QString NumberedStoreTitle(const TKitchenOrder& order, bool bellRange);
// The store buffer's rows: the bill's (name, quantity, amount) or the order
// form's (name, quantity, state), each with its details; courseBreak (when
// not empty) follows a row whose line carries the course mark.
void AddStoreRows(QStringList& out, const TKitchenMergeBuffer& store, bool bill, const QString& courseBreak = {});
// The kitchen buffer's rows on their printers' tickets, a ticket starting
// with head when its first row comes; courseBreak as above.
void AddTicketRows(std::map<int, QStringList>& tickets, const TKitchenMergeBuffer& kitchen, const QStringList& head,
                   const QString& courseBreak = {});
} // namespace KitchenMerge
