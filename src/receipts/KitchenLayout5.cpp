/*
 * Builds one kitchen ticket per printer number plus a store copy from a single order.
 * KitchenLayout5 writes the store copy first. It then passes the lines accepted by ToKitchen to
 * their printers' tickets, giving each new ticket the shared head, and adds the closing at the
 * end. Whether the order is saved decides the head, the store heading and the closing. printStore
 * and ticketsAtCounter tell HandOverKitchen to queue the tickets on the receipt printer and leave
 * the store copy unprinted.
 */
#include "receipts/KitchenLayout.h"

#include "platform/TextHelpers.h"

namespace {

constexpr int kWidth = 42;

QString Title(const TKitchenOrder& order, int option, bool bellRange)
{
    QString title;
    // The resend test comes first, so a resend shows no order number. A new round of an order
    // already saved falls through to the plain title.
    if (KitchenText::IsResend(option))
        title = QStringLiteral("[주방 주문서(재전송)]");
    else if (KitchenText::IsNewRound(option) && !order.saved)
        title = QStringLiteral("순번:%1   [주방 주문서]").arg(order.orderNo);
    else
        title = QStringLiteral("[주방 주문서]");
    // The bell is added before centring, so it counts in the 42 columns and can stand beside the
    // order number.
    if (bellRange)
        title += QStringLiteral("     벨번호 :   ") + order.bell;
    return strPadC(title, kWidth);
}

QString Guests(const TKitchenOrder& order)
{
    return QStringLiteral("%1/%2/%3").arg(order.men).arg(order.women).arg(order.guests);
}

QString Time(const TKitchenOrder& order)
{
    return order.orderTime.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

QStringList KitchenHeadOf(const TKitchenOrder& order, int option, bool bellRange)
{
    using namespace KitchenText;
    if (order.saved) {
        // The sales window on floor 0 gets the shared table line. The conditional binds looser
        // than +, so the label is joined only to the other table names.
        const QString table = order.floor == 0 && order.tableName == QStringLiteral("판매창")
                                  ? TableLine(order)
                                  : QStringLiteral("테  이   블 : ") + order.tableName;
        return {kDoubleHeight,
                Title(order, option, bellRange),
                table,
                QStringLiteral("주 문 시 각 : ") + Time(order),
                QStringLiteral("테이블 객수 : ") + Guests(order),
                QStringLiteral("주   문  자 : ") + order.orderer,
                Rule(u'='),
                QStringLiteral("  메뉴명                         수량 구분"),
                Rule(u'-')};
    }
    // An unsaved order's head has no table line and no column heading. It ends in kDoubleHeight,
    // so the order lines added after it follow that command.
    return {kDoubleHeight,
            Title(order, option, bellRange),
            kNormal,
            QStringLiteral("주 문 시 각 : ") + Time(order),
            QStringLiteral("테이블 객수 : ") + Guests(order),
            QStringLiteral("주  문  자  : ") + order.orderer + QStringLiteral("     "),
            kDoubleHeight};
}

} // namespace

TKitchenPrintout KitchenLayout5(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    using namespace KitchenText;
    TKitchenPrintout printout;
    printout.printStore = false;
    printout.ticketsAtCounter = true;

    // The store copy: shown in the preview only.
    printout.store = StoreHead(order, option, settings, StoreTitle(option));
    // For an unsaved order this replaces the head made just above. A bill leaves out the guest
    // line.
    if (!order.saved)
        printout.store = QStringList{strPadC(StoreTitle(option), kWidth), QStringLiteral(" "),
                                     TimeLine(order)}
                         + (IsBill(option) ? QStringList() : QStringList{GuestLine(order)});
    for (const TKitchenLine& line : order.lines) {
        ++printout.storeLines;
        AddOrderLine(printout.store, order, line, false);
    }
    if (printout.storeLines > 0)
        printout.store << StoreClosing(order, option);

    const QStringList head = KitchenHeadOf(order, option, settings.bellRange);
    for (const TKitchenLine& line : order.lines) {
        // Skip before touching the map: tickets[...] creates an entry, and an empty one would make
        // printsNothing false and receive a closing.
        if (!ToKitchen(order, line, option))
            continue;
        QStringList& ticket = printout.tickets[line.Printer()];
        if (ticket.isEmpty())
            ticket = head;
        AddOrderLine(ticket, order, line, true);
    }
    // << binds tighter than ?:, so the two kNormal entries follow only the memos of an unsaved
    // order, not KitchenClosing.
    const QStringList closing = order.saved ? KitchenClosing(order) : KitchenMemos(order) << kNormal << kNormal;
    for (auto& [printer, ticket] : printout.tickets)
        ticket << closing;
    // Judged by the tickets alone: an order whose lines all stay out of the kitchen prints
    // nothing, even though its store copy has lines.
    printout.printsNothing = printout.tickets.empty();
    return printout;
}
