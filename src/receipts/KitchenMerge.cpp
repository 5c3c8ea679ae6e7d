/*
 * Merges equal order lines into rows and renders them as text for the store copy or the kitchen
 * tickets. A layout makes a TMergedLine with Row, collects it in a TKitchenMergeBuffer, and then
 * passes the buffer to AddStoreRows or AddTicketRows, which read it sorted through Rows. State and
 * group are chosen by the layout, and both decide what may merge.
 */
#include "receipts/KitchenMerge.h"

#include "platform/TextHelpers.h"

#include <algorithm>

namespace {

// Falls back on the line's own code when there is no parent id or the parent is not in
// order.parents; Row then treats the line as standing alone.
QString ParentCode(const TKitchenOrder& order, const TKitchenLine& line)
{
    if (line.parentId >= 1)
        for (const TKitchenLine& p : order.parents)
            if (p.itemIdx == line.parentId)
                return p.code;
    return line.code;
}

} // namespace

// Name, memos and course mark are not compared, so lines that differ only in these still merge.
bool TMergedLine::SameAs(const TMergedLine& o) const
{
    return group == o.group && code == o.code && printer == o.printer && cookType == o.cookType && state == o.state
        && parent == o.parent;
}

// Since a match is added to instead of stored, no two rows are ever equal and the first hit is the
// only one. Quantities 2 and 1 of the same item give one row of 3, but a cancelled line with its
// own state stays separate.
void TKitchenMergeBuffer::Add(TMergedLine row)
{
    for (TMergedLine& r : rows_)
        if (r.SameAs(row)) {
            r.qty += row.qty;
            r.amount += row.amount;
            return;
        }
    rows_.push_back(std::move(row));
}

std::vector<TMergedLine> TKitchenMergeBuffer::Rows() const
{
    std::vector<TMergedLine> rows = rows_;
    // The sort must be stable: within a group, rows keep the order in which they were first added.
    // It works on a copy, leaving the buffer as it was.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TMergedLine& a, const TMergedLine& b) { return a.group < b.group; });
    return rows;
}

namespace KitchenMerge {

TMergedLine Row(const TKitchenOrder& order, const TKitchenLine& line, const QString& state, int printer, int group,
                bool restaurant)
{
    TMergedLine row;
    row.code = line.code;
    row.parent = ParentCode(order, line);
    // A child is recognised by a parent code that differs from its own. Its prefix and 25 columns
    // make 27, the restaurant width, so the quantities line up there.
    row.name = row.parent != line.code ? QStringLiteral(" -") + strPadR(line.name, 25)
                                       : strPadR(line.name, restaurant ? 27 : 31);
    row.cookType = line.cookType;
    row.state = state;
    row.group = group;
    row.printer = printer;
    row.qty = line.qty;
    row.amount = line.amount;
    row.memos = line.memos;
    row.courseBreak = line.courseBreak;
    return row;
}

// The sign follows the state word, not the line's flag: 2 with 취소 prints as -2, while a bill's
// rows, which carry no state, print their quantity as it is.
QString Quantity(const TMergedLine& row)
{
    return strPadL(IntCmStr(Currency::fromDouble(row.state == u"취소" ? -row.qty : row.qty)), 4);
}

void AddDetails(QStringList& out, const TMergedLine& row)
{
    if (!row.cookType.isEmpty())
        out << QStringLiteral("  *** ") + row.cookType;
    if (!row.memos.isEmpty())
        out << QStringLiteral("  *메모 : ") + row.memos.join(u',');
}

QString NumberedStoreTitle(const TKitchenOrder& order, bool bellRange)
{
    const QString doubleOn = QStringLiteral("\x1b!\x10");
    const QString number = bellRange ? QStringLiteral(" 벨번호 :") + order.bell
                                     : QStringLiteral(" 순번:") + QString::number(order.orderNo);
    // The literal is split before B because B is a hex digit and would otherwise be read as part
    // of the \x1d escape.
    return strPadC(QStringLiteral("\x1b!") + QChar(0) + doubleOn + QStringLiteral("매장 주문서") + QStringLiteral("\x1b!\x30")
                       + QStringLiteral("\x1d" "B\x01") + number + QStringLiteral("\x1d" "B") + QChar(0) + doubleOn,
                   42);
}

void AddStoreRows(QStringList& out, const TKitchenMergeBuffer& store, bool bill, const QString& courseBreak)
{
    for (const TMergedLine& row : store.Rows()) {
        // The widths asked for are 27 + 4 + 1 + 10 = 42 columns, the full line.
        if (bill)
            out << TrimStr(row.name, 27) + Quantity(row) + u' ' + strPadL(IntCmStr(row.amount), 10);
        else
            out << TrimStr(row.name, 33) + Quantity(row) + u' ' + row.state;
        AddDetails(out, row);
        if (row.courseBreak && !courseBreak.isEmpty())
            out << courseBreak;
    }
}

void AddTicketRows(std::map<int, QStringList>& tickets, const TKitchenMergeBuffer& kitchen, const QStringList& head,
                   const QString& courseBreak)
{
    for (const TMergedLine& row : kitchen.Rows()) {
        QStringList& ticket = tickets[row.printer];
        // The head goes only on an empty ticket, so a ticket already begun keeps its lines and
        // gets no second head.
        if (ticket.isEmpty())
            ticket = head;
        ticket << row.name + Quantity(row) + u' ' + row.state;
        AddDetails(ticket, row);
        if (row.courseBreak && !courseBreak.isEmpty())
            ticket << courseBreak;
    }
}

} // namespace KitchenMerge
