// The item-flag ticket of a counter sale (kitchen-ticket mode "8"): the items'
// own flags choose the copies. A line whose item is flagged for the counter
// printer goes on the store copy (receipt printer), one flagged for the
// kitchen on its kitchen printer's ticket, drawn on a system printer. Lines
// merge as in layout 3.
#include "receipts/KitchenLayout.h"

#include "platform/TextHelpers.h"
#include "receipts/KitchenMerge.h"

namespace {

constexpr int kWidth = 42;
constexpr int kTicketRule = 24;
const QString kTicketHead = QStringLiteral("  메뉴명                     수량 구분");

// "취소", "포장", then the first sale's word or "추가".
QString State(const TKitchenOrder& order, const TKitchenLine& line, const QString& firstWord)
{
    if (line.cancelled)
        return QStringLiteral("취소");
    if (line.takeOut)
        return QStringLiteral("포장");
    return order.firstRound ? firstWord : QStringLiteral("추가");
}

QStringList StoreHead(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    using namespace KitchenText;
    // The same head for every option, the bill's too; only its columns differ.
    return {KitchenMerge::NumberedStoreTitle(order, settings.bellRange),
            TableLine(order),
            TimeLine(order),
            GuestLine(order),
            KitchenText::OrdererLine(order),
            QString(kWidth, u'='),
            IsBill(option) ? kPriceHead : kCountHead,
            QString(kWidth, u'-')};
}

QStringList TicketHead(const TKitchenOrder& order, const TKitchenLayoutSettings& settings)
{
    const QString title = settings.bellRange ? QStringLiteral("[주방 주문서]     벨번호 :   ") + order.bell
                                             : QStringLiteral("[주방 주문서] 순번:  ") + QString::number(order.orderNo);
    return {strPadC(title, kWidth),
            KitchenText::TableLine(order),
            QStringLiteral("    주문시각 : ") + order.orderTime.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
            KitchenText::GuestLine(order),
            KitchenText::OrdererLine(order),
            QString(kTicketRule, u'='),
            kTicketHead,
            QString(kTicketRule, u'-')};
}

} // namespace

TKitchenPrintout KitchenItemFlagTicket(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    using namespace KitchenText;
    const bool bill = IsBill(option);
    TKitchenPrintout printout;
    bool forCounter = false, forKitchen = false;
    TKitchenMergeBuffer kitchen, store;
    for (const TKitchenLine& line : order.lines) {
        forCounter = forCounter || line.counterItem;
        forKitchen = forKitchen || line.kitchenItem;
        if (!IsResend(option) && line.closeNo != 0)   // sent before
            continue;
        if (line.counterItem && (!bill || line.qty > 0)) {
            ++printout.storeLines;
            store.Add(KitchenMerge::Row(order, line, bill ? QString() : State(order, line, QStringLiteral("!@New")), 1,
                                        line.seq, settings.restaurant));
        }
        if (line.kitchenItem && line.cook)
            kitchen.Add(KitchenMerge::Row(order, line, State(order, line, QStringLiteral("!!New")), line.Printer(),
                                          line.seq, settings.restaurant));
    }
    printout.printsNothing = !forCounter && !forKitchen;

    if (forCounter) {
        printout.store = StoreHead(order, option, settings);
        KitchenMerge::AddStoreRows(printout.store, store, bill);
        if (printout.storeLines > 0)
            printout.store << StoreClosing(order, option);
    }
    printout.store << kNormal;
    printout.printStore = forCounter;

    KitchenMerge::AddTicketRows(printout.tickets, kitchen, TicketHead(order, settings));
    const QStringList closing = KitchenMemos(order) << QString(kTicketRule, u'=');
    for (auto& [printer, ticket] : printout.tickets)
        ticket << closing;

    printout.pages = TKitchenPageFont{QStringLiteral("Korean1x2"), 13, false};
    printout.copies = TKitchenPrintout::Copies::ItemFlag;
    return printout;
}
