#pragma once
// What a table move takes from the source table: the chosen lines with the
// lines that belong with them, and the applied discounts that belong to
// those lines alone.
#include <QList>
#include <QString>

#include <functional>

// A stored line of the source, as the move needs it.
struct TStoredLine {
    int itemIdx = 0;
    int parentId = 0;       // 0 on a top line
    QString itemCode;
    bool takesPatterns = false;   // DCP_ON
};

struct TLineChoice {
    QList<TStoredLine> moved;   // in the source's order
    QList<TStoredLine> kept;
    bool allLines() const { return !moved.isEmpty() && kept.isEmpty(); }
};

// The chosen lines (by ITEM_IDX; indices the source does not hold are passed
// over) with their children, and for a chosen child its parent and the
// parent's other children: a set, its options and its joined items are
// served at one table. `source` is in display order.
TLineChoice ChooseLines(const QList<TStoredLine>& source, const QList<int>& chosen);

// An applied discount row of the source, as the move needs it.
struct TStoredDiscount {
    int patternSeq = 0;   // DPSEQ
    QString kind;         // DPGUBN
    int itemList = 0;     // DPDTL: 0 every line, else the items of the pattern
};

// True when the discount goes with the moved lines: always when every line
// moves; otherwise only a line pattern (kind "1") with an item list that
// some moved line takes and no kept line takes. Bill-wide discounts and
// payment-like patterns stay with the table that keeps lines.
// patternItem(DPSEQ, item code): the item is listed for the pattern.
bool DiscountGoesWithLines(const TLineChoice& choice, const TStoredDiscount& discount,
                           const std::function<bool(int, const QString&)>& patternItem);
