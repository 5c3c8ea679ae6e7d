// Layout 2: equal lines merged before they print. Quantities are summed as
// decimals, so weighed halves add up.
#include "receipts/KitchenLayout.h"

#include "platform/TextHelpers.h"

#include <algorithm>

namespace {

struct TMerged {
    QString code, name, cookType, state, parent;
    int group = 0;
    int printer = 0;
    double qty = 0;
    Currency amount;
    QStringList memos;   // the first merged line's

    bool SameAs(const TMerged& o) const
    {
        return group == o.group && code == o.code && printer == o.printer && cookType == o.cookType
            && state == o.state && parent == o.parent;
    }
};

// Rows in merge-group order, lines of one group as they came.
class TMergeBuffer {
public:
    void Add(TMerged row)
    {
        for (TMerged& r : rows_)
            if (r.SameAs(row)) {
                r.qty += row.qty;
                r.amount += row.amount;
                return;
            }
        rows_.push_back(std::move(row));
    }
    std::vector<TMerged> Rows() const
    {
        std::vector<TMerged> rows = rows_;
        std::stable_sort(rows.begin(), rows.end(), [](const TMerged& a, const TMerged& b) { return a.group < b.group; });
        return rows;
    }

private:
    std::vector<TMerged> rows_;
};

QString State(const TKitchenOrder& order, const TKitchenLine& line)
{
    return KitchenText::Mark(order, line).mid(1);
}

QString ParentCode(const TKitchenOrder& order, const TKitchenLine& line)
{
    if (line.parentId >= 1)
        for (const TKitchenLine& p : order.parents)
            if (p.itemIdx == line.parentId)
                return p.code;
    return line.code;
}

TMerged Merged(const TKitchenOrder& order, const TKitchenLine& line, const QString& state, int printer, int group,
               bool restaurant)
{
    TMerged row;
    row.code = line.code;
    row.parent = ParentCode(order, line);
    row.name = row.parent != line.code ? QStringLiteral(" -") + strPadR(line.name, 25)
                                       : strPadR(line.name, restaurant ? 27 : 31);
    row.cookType = line.cookType;
    row.state = state;
    row.group = group;
    row.printer = printer;
    row.qty = line.qty;
    row.amount = line.amount;
    row.memos = line.memos;
    return row;
}

QString Quantity(const TMerged& row)
{
    return strPadL(KitchenText::Quantity(row.state == u"취소" ? -row.qty : row.qty), 4);
}

void AddDetails(QStringList& out, const TMerged& row)
{
    if (!row.cookType.isEmpty())
        out << QStringLiteral("  *** ") + row.cookType;
    if (!row.memos.isEmpty())
        out << QStringLiteral("  *메모 : ") + row.memos.join(u',');
}

} // namespace

TKitchenPrintout KitchenLayout2(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    using namespace KitchenText;
    // A saved order's request from a sub terminal (5) is headed as a new round.
    const int titled = order.saved && option == 5 ? 0 : option;
    const bool bill = IsBill(option);

    TMergeBuffer kitchen, store;
    TKitchenPrintout printout;
    for (const TKitchenLine& line : order.lines) {
        if (ToKitchen(order, line, option))
            kitchen.Add(Merged(order, line, State(order, line), line.Printer(),
                               order.saved ? line.storeGroup : line.kitchenGroup, settings.restaurant));
        if (bill && line.qty <= 0)
            continue;
        ++printout.storeLines;
        store.Add(Merged(order, line, bill ? QString() : State(order, line), 1, line.storeGroup, settings.restaurant));
    }

    printout.store = StoreHead(order, titled, settings, StoreTitle(titled));
    for (const TMerged& row : store.Rows()) {
        if (bill)
            printout.store << TrimStr(row.name, 27) + Quantity(row) + u' ' + strPadL(IntCmStr(row.amount), 10);
        else
            printout.store << TrimStr(row.name, 33) + Quantity(row) + u' ' + row.state;
        AddDetails(printout.store, row);
    }
    if (printout.storeLines > 0)
        printout.store << StoreClosing(order, option);

    const int titleWidth = !order.saved && IsNewRound(option) ? 22 : 42;
    const QStringList head = KitchenHead(order, strPadC(KitchenTitle(order, titled, settings.bellRange), titleWidth));
    for (const TMerged& row : kitchen.Rows()) {
        QStringList& ticket = printout.tickets[row.printer];
        if (ticket.isEmpty())
            ticket = head;
        ticket << TrimStr(row.name, 27) + Quantity(row) + u' ' + row.state;
        AddDetails(ticket, row);
    }
    const QStringList closing = KitchenClosing(order);
    for (auto& [printer, ticket] : printout.tickets)
        ticket << closing;
    return printout;
}
