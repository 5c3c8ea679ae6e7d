/*
 * Turns an order into 21-column tickets, one per kitchen line and gathered per printer, plus a
 * store list that is either a 42-column bill or the tickets of lines without a kitchen printer.
 * The entry function builds both heads once and walks the lines; AddItemTicket then appends each
 * line's body behind a copy of the right head. That body ends with two blanks and a cut, which the
 * entry function strips from the end of each printer's list, so the two must change together.
 */
#include "receipts/KitchenLayout.h"

#include "platform/TextHelpers.h"

namespace {

constexpr int kNarrow = 21;
const QString kCut = QStringLiteral("\x1bi");
// ESC ! 0 comes first and ESC ! 0x10 second, so double height is the mode that stays in force
// after the pair.
const QString kBothNormal = QStringLiteral("\x1b!") + QChar(0) + QStringLiteral("\x1b!\x10");

QString ShortRule(QChar c)
{
    return QString(kNarrow, c);
}

QString TableName(const TKitchenOrder& order)
{
    return order.tableName;
}

QStringList ShortHead(const TKitchenOrder& order)
{
    return {QStringLiteral("TBNO : ") + TableName(order),
            QStringLiteral("시각 : ") + order.orderTime.toString(QStringLiteral("MM-dd hh:mm")),
            QStringLiteral("객수 : %1/%2/%3").arg(order.men).arg(order.women).arg(order.guests),
            ShortRule(u'='),
            QStringLiteral("메뉴명        수 구분"),
            ShortRule(u'-')};
}

QString BellTitle(const TKitchenOrder& order, const QString& title, bool bellRange)
{
    return bellRange ? title + QStringLiteral("     벨번호 :   ") + order.bell : title;
}

// The head of every kitchen item ticket.
QStringList KitchenTicketHead(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    // Options 1 and 5 are resends, but a saved order with option 5 is headed as an ordinary one;
    // StoreTicketHead keeps the same rule.
    const bool resend = KitchenText::IsResend(option) && !(order.saved && option == 5);
    const QString title = BellTitle(
        order, resend ? QStringLiteral("[주방 주문서(재전송)]") : QStringLiteral("[주방 주문서]"), settings.bellRange);
    QStringList head;
    if (order.saved) {
        head << KitchenText::kDoubleHeight;
        head << (resend ? strPadC(kBothNormal + title, 22) : strPadC(title, 22));
    } else {
        head << strPadC(kBothNormal + title, 22);
    }
    return head << ShortHead(order);
}

// The head of every store item ticket (options 0, 1, 4, 5).
QStringList StoreTicketHead(const TKitchenOrder& order, int option)
{
    const bool resend = KitchenText::IsResend(option) && !(order.saved && option == 5);
    QString title;
    if (!resend)
        title = order.saved ? strPadC(QStringLiteral("매장 주문서"), 22)
                            : QStringLiteral("\x1b!0") + strPadC(QStringLiteral("매장 주문서"), 22);
    else
        title = strPadC((order.saved ? kBothNormal : QStringLiteral("\x1b!0")) + QStringLiteral("매장 주문서(재전송)"), 22);
    return QStringList{title} << ShortHead(order);
}

QString ParentName(const TKitchenOrder& order, const TKitchenLine& line)
{
    // Only a set or service line at price zero with a parent id from 1 up names its parent. An id
    // that matches no parent also gives an empty name, and AddItemTicket then leaves the parent
    // line out.
    if (!(line.setOn || line.serviceOn) || line.price != Currency() || line.parentId < 1)
        return {};
    for (const TKitchenLine& p : order.parents)
        if (p.itemIdx == line.parentId)
            return p.name;
    return {};
}

void AddItemTicket(QStringList& out, const TKitchenOrder& order, const TKitchenLine& line)
{
    const QString parent = ParentName(order, line);
    if (!parent.isEmpty())
        out << strPadR(parent, 20) + u':';
    // 13 bytes of name, 3 of quantity and a 5-byte mark such as " 신규" fill the 21 columns exactly.
    out << strPadR(line.name, 13) + strPadL(KitchenText::Quantity(line.qty), 3) + KitchenText::Mark(order, line);
    if (!line.cancelled)
        for (const QString& memo : line.memos)
            out << QStringLiteral("**메모:") + memo;
    if (!line.cookType.isEmpty())
        out << (line.cancelled ? QStringLiteral("***") : QStringLiteral("*** ")) + line.cookType;
    if (!order.tableMemos.isEmpty()) {
        out << ShortRule(u'-') << QStringLiteral("**주방메모**");
        for (const QString& memo : order.tableMemos)
            out << QStringLiteral("* ") + memo;
    }
    out << ShortRule(u'=') << QStringLiteral(" ") << QStringLiteral(" ") << kCut;
}

} // namespace

TKitchenPrintout KitchenLayout1(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    using namespace KitchenText;
    const bool bill = IsBill(option);
    TKitchenPrintout printout;
    printout.printStore = bill;
    if (bill) {
        printout.store << strPadC(QStringLiteral("계  산  서"), 42);
        // The shared head begins with a title and a blank line; mid(2) drops both, as the title is
        // already placed above. Option 3 is passed for option 6 too, so both bills get the same
        // head.
        printout.store << KitchenText::StoreHead(order, 3, settings, QString()).mid(2);
    } else if (order.saved) {
        printout.store << QStringLiteral(" ");
    }
    const QStringList kitchenHead = KitchenTicketHead(order, option, settings);
    const QStringList storeHead = StoreTicketHead(order, option);
    for (const TKitchenLine& line : order.lines) {
        if (ToKitchen(order, line, option)) {
            if (line.configuredPrinter >= 1) {
                QStringList& ticket = printout.tickets[line.Printer()];
                ticket << kitchenHead;
                AddItemTicket(ticket, order, line);
            } else if (!bill) {
                ++printout.storeLines;
                printout.store << storeHead;
                AddItemTicket(printout.store, order, line);
            }
        }
        if (bill) {
            ++printout.storeLines;
            printout.store << strPadR(line.name, 26) + u' ' + strPadL(Quantity(line.qty), 4) + u' '
                                  + strPadL(IntCmStr(line.amount), 10);
        }
    }
    if (bill && printout.storeLines > 0)
        printout.store << StoreClosing(order, option);
    // Clearing after the loop keeps the store list and its count for the preview.
    if (settings.orderTerminal && !order.saved) {
        printout.tickets.clear();
        return printout;
    }
    // The last item ticket ends with the print thread's own feed and cut.
    for (auto& [printer, ticket] : printout.tickets) {
        // Each list was built from a head and AddItemTicket, so these three lines are there:
        // blank, blank, cut. With two items on one printer, the first ticket keeps its cut and
        // only the second loses it.
        ticket.erase(ticket.end() - 3, ticket.end());
        ticket << kNormal;
    }
    return printout;
}
