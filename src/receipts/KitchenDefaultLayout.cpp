/*
 * Lays out one order as a store slip and as one kitchen ticket per printer. KitchenDefaultLayout
 * makes two passes over the order's lines: the first puts every line on the store slip, the second
 * sends those that ToKitchen accepts to the ticket of their printer. The option number steers
 * titles, heads and closings through IsResend, IsBill and IsNewRound, whose values do not overlap;
 * option 2 belongs to none of them. The helpers build text from their arguments and keep no state.
 */
#include "receipts/KitchenLayout.h"

#include "platform/TextHelpers.h"

namespace {

constexpr int kWidth = 42;

QString ItemLine(const TKitchenOrder& order, const TKitchenLine& line, bool indentChild)
{
    // The child prefix is part of the 32 name columns, so quantity and mark stay aligned. 32 + 1 +
    // 4 leaves five of the 42 columns for the mark, a blank and two double-width Hangul.
    const QString name = (indentChild && line.parentId > 0 ? QStringLiteral("  -") : QString()) + line.name;
    return strPadR(name, 32) + u' ' + strPadL(KitchenText::Quantity(line.qty), 4)
         + KitchenText::Mark(order, line);
}

} // namespace

namespace KitchenText {

QString TableLine(const TKitchenOrder& order)
{
    return QStringLiteral("    테  이  블  : ") + order.tableName;
}

QString TimeLine(const TKitchenOrder& order)
{
    return QStringLiteral("    주 문 시 각 : ") + order.orderTime.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

QString GuestLine(const TKitchenOrder& order)
{
    return QStringLiteral("    테이블 객수 : %1/%2/%3").arg(order.men).arg(order.women).arg(order.guests);
}

QString OrdererLine(const TKitchenOrder& order)
{
    return QStringLiteral("    주  문   자 : ") + order.orderer;
}

// The item line, its memos (not for a cancelled line) and its cook type.
void AddOrderLine(QStringList& out, const TKitchenOrder& order, const TKitchenLine& line, bool indentChild)
{
    out << ItemLine(order, line, indentChild);
    if (!line.cancelled)
        for (const QString& memo : line.memos)
            out << QStringLiteral("**메모 : ") + memo;
    // Unlike the memos, the cook type is printed for a cancelled line too.
    if (!line.cookType.isEmpty())
        out << QStringLiteral("  *** ") + line.cookType;
}

bool IsResend(int option)
{
    return option == 1 || option == 5;
}

bool IsBill(int option)
{
    return option == 3 || option == 6;
}

bool IsNewRound(int option)
{
    return option == 0 || option == 4;
}

bool ToKitchen(const TKitchenOrder& order, const TKitchenLine& line, int option)
{
    // A line without cook never reaches a ticket. Option 3 on an order not yet saved also drops
    // lines that already carry a closeNo; option 6 does not.
    return line.cook && !(option == 3 && !order.saved && line.closeNo != 0);
}

QString Mark(const TKitchenOrder& order, const TKitchenLine& line)
{
    // The order of the tests is the priority: a cancelled take-out line shows only the
    // cancellation, and a take-out line of the first round shows take-out instead of new.
    if (line.cancelled)
        return QStringLiteral(" 취소");
    if (line.takeOut)
        return QStringLiteral(" 포장");
    return order.firstRound ? QStringLiteral(" 신규") : QStringLiteral(" 추가");
}

QString Quantity(double qty)
{
    return IntCmStr(Currency::fromDouble(qty));
}

QString KitchenTitle(const TKitchenOrder& order, int option, bool bellRange)
{
    QString title = IsResend(option) ? QStringLiteral("[주방 주문서(재전송)]") : QStringLiteral("[주방 주문서]");
    if (bellRange)
        title += QStringLiteral("     벨번호 :   ") + order.bell;
    return title;
}

QString Rule(QChar c)
{
    return QString(kWidth, c);
}

QString StoreTitle(int option)
{
    if (IsBill(option))
        return QStringLiteral("계  산  서");
    return IsResend(option) ? QStringLiteral("매장 주문서(재전송)") : QStringLiteral("매장 주문서");
}

QStringList StoreHead(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings,
                      const QString& title)
{
    QStringList out{strPadC(title, kWidth), QStringLiteral(" ")};
    // The table line is left out only when all three hold: a new round, the bakeryKitchen setting
    // and an order not yet saved.
    if (!(IsNewRound(option) && settings.bakeryKitchen && !order.saved))
        out << TableLine(order);
    out << TimeLine(order);
    if (!IsBill(option))
        out << GuestLine(order);
    out << Rule(u'=') << (IsBill(option) ? kPriceHead : kCountHead) << Rule(u'-');
    return out;
}

QStringList StoreClosing(const TKitchenOrder& order, int option)
{
    QStringList out;
    // A new round closes with a double rule, and table memos add their lines and a second one.
    // Options 1, 2 and 5 match neither branch and return an empty list, so their slip ends with
    // the last item.
    if (IsNewRound(option)) {
        out << Rule(u'=');
        if (!order.tableMemos.isEmpty()) {
            for (const QString& memo : order.tableMemos)
                out << QStringLiteral("* ") + memo;
            out << Rule(u'=');
        }
    } else if (IsBill(option)) {
        const QString pad(18, u' ');
        out << Rule(u'-') << QStringLiteral("공급가액 :") + pad + strPadL(IntCmStr(order.supply), 13)
            << QStringLiteral("부가세액 :") + pad + strPadL(IntCmStr(order.vat), 13)
            << QStringLiteral("주문금액 :") + pad + strPadL(IntCmStr(order.billAmount), 13) << Rule(u'=')
            << QStringLiteral("* 감사합니다.");
    }
    return out;
}

// Opens the ticket with kDoubleHeight, which stays on for the whole ticket until the kNormal at
// the end of KitchenClosing; the two belong together.
QStringList KitchenHead(const TKitchenOrder& order, const QString& centredTitle)
{
    return {kDoubleHeight, centredTitle, TableLine(order), TimeLine(order), GuestLine(order),
            Rule(u'='),    kCountHead,   Rule(u'-')};
}

QStringList KitchenMemos(const TKitchenOrder& order)
{
    QStringList out;
    if (order.tableMemos.isEmpty())
        return out;
    out << Rule(u'-') << QStringLiteral(" ** 주방메모 ** ");
    for (const QString& memo : order.tableMemos)
        out << QStringLiteral("* ") + memo;
    return out;
}

QStringList KitchenClosing(const TKitchenOrder& order)
{
    return KitchenMemos(order) << Rule(u'=') << kNormal;
}

} // namespace KitchenText

TKitchenPrintout KitchenDefaultLayout(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    using namespace KitchenText;
    TKitchenPrintout printout;
    printout.store = StoreHead(order, option, settings, StoreTitle(option));
    for (const TKitchenLine& line : order.lines) {
        ++printout.storeLines;
        if (IsBill(option)) {
            // The columns fill the paper width: 26 + 1 + 4 + 1 + 10 = 42. A bill line carries no
            // mark and no memos.
            printout.store << strPadR(line.name, 26) + u' ' + strPadL(Quantity(line.qty), 4) + u' '
                                  + strPadL(IntCmStr(line.amount), 10);
            if (!line.cookType.isEmpty())
                printout.store << QStringLiteral("  *** ") + line.cookType;
        } else {
            AddOrderLine(printout.store, order, line, false);
        }
    }
    // An order without lines keeps just the head on its store slip.
    if (printout.storeLines > 0)
        printout.store << StoreClosing(order, option);

    const QStringList head = KitchenHead(order, strPadC(KitchenTitle(order, option, settings.bellRange), kWidth));
    for (const TKitchenLine& line : order.lines) {
        if (!ToKitchen(order, line, option))
            continue;
        // The map creates an empty ticket on a printer's first line. The head is never empty, so
        // isEmpty is true only then and each ticket gets its head once.
        QStringList& ticket = printout.tickets[line.Printer()];
        if (ticket.isEmpty())
            ticket = head;
        AddOrderLine(ticket, order, line, true);
    }
    // Added after the loop because lines for different printers may alternate, so no ticket is
    // known to be complete earlier. A printer that got no line has no entry and therefore no
    // ticket.
    const QStringList closing = KitchenClosing(order);
    for (auto& [printer, ticket] : printout.tickets)
        ticket << closing;
    return printout;
}
