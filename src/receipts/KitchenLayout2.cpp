// Layout 2: equal lines merged before they print. Quantities are summed as
// decimals, so weighed halves add up.
#include "receipts/KitchenLayout.h"

#include "platform/TextHelpers.h"
#include "receipts/KitchenMerge.h"

namespace {

QString State(const TKitchenOrder& order, const TKitchenLine& line)
{
    return KitchenText::Mark(order, line).mid(1);
}

} // namespace

TKitchenPrintout KitchenLayout2(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    using namespace KitchenText;
    // A saved order's request from a sub terminal (5) is headed as a new round.
    const int titled = order.saved && option == 5 ? 0 : option;
    const bool bill = IsBill(option);

    TKitchenMergeBuffer kitchen, store;
    TKitchenPrintout printout;
    for (const TKitchenLine& line : order.lines) {
        // This runs before the bill's quantity test, so a line left off the bill for a quantity of
        // zero or less can still reach its kitchen ticket.
        if (ToKitchen(order, line, option))
            kitchen.Add(KitchenMerge::Row(order, line, State(order, line), line.Printer(),
                               order.saved ? line.storeGroup : line.kitchenGroup, settings.restaurant));
        if (bill && line.qty <= 0)
            continue;
        // Counts order lines before merging: three equal lines count 3 even when they print as one
        // row.
        ++printout.storeLines;
        // Every row gets printer 1 and, on a bill, an empty state, so neither keeps equal lines
        // apart: a new and an added portion of one dish can share a bill row.
        store.Add(KitchenMerge::Row(order, line, bill ? QString() : State(order, line), 1, line.storeGroup, settings.restaurant));
    }

    printout.store = StoreHead(order, titled, settings, StoreTitle(titled));
    KitchenMerge::AddStoreRows(printout.store, store, bill);
    if (printout.storeLines > 0)
        printout.store << StoreClosing(order, option);

    const int titleWidth = !order.saved && IsNewRound(option) ? 22 : 42;
    const QStringList head = KitchenHead(order, strPadC(KitchenTitle(order, titled, settings.bellRange), titleWidth));
    for (const TMergedLine& row : kitchen.Rows()) {
        QStringList& ticket = printout.tickets[row.printer];
        // The lookup above creates the list, so an empty one means this is the printer's first row
        // and the head is still due. A printer without rows gets no ticket.
        if (ticket.isEmpty())
            ticket = head;
        ticket << TrimStr(row.name, 27) + KitchenMerge::Quantity(row) + u' ' + row.state;
        KitchenMerge::AddDetails(ticket, row);
    }
    const QStringList closing = KitchenClosing(order);
    for (auto& [printer, ticket] : printout.tickets)
        ticket << closing;
    return printout;
}
