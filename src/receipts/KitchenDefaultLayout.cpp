#include "receipts/KitchenLayout.h"

#include "platform/TextHelpers.h"

namespace {

constexpr int kWidth = 42;

QString Rule(QChar c)
{
    return QString(kWidth, c);
}

const QString kCountHead = QStringLiteral("  메뉴명                         수량 구분");
const QString kPriceHead = QStringLiteral("  메뉴명                  수량    금  액  ");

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

QString ItemLine(const TKitchenOrder& order, const TKitchenLine& line, bool indentChild)
{
    const QString name = (indentChild && line.parentId > 0 ? QStringLiteral("  -") : QString()) + line.name;
    return strPadR(name, 32) + u' ' + strPadL(KitchenText::Quantity(line.qty), 4)
         + KitchenText::Mark(order, line);
}

// The item line, its memos (not for a cancelled line) and its cook type.
void AddOrderLine(QStringList& out, const TKitchenOrder& order, const TKitchenLine& line, bool indentChild)
{
    out << ItemLine(order, line, indentChild);
    if (!line.cancelled)
        for (const QString& memo : line.memos)
            out << QStringLiteral("**메모 : ") + memo;
    if (!line.cookType.isEmpty())
        out << QStringLiteral("  *** ") + line.cookType;
}

QString StoreTitle(int option)
{
    if (KitchenText::IsBill(option))
        return QStringLiteral("계  산  서");
    return KitchenText::IsResend(option) ? QStringLiteral("매장 주문서(재전송)") : QStringLiteral("매장 주문서");
}

QStringList StoreCopy(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings, int& count)
{
    const bool bill = KitchenText::IsBill(option);
    QStringList out{strPadC(StoreTitle(option), kWidth), QStringLiteral(" ")};
    const bool newRound = option == 0 || option == 4;
    if (!(newRound && settings.bakeryKitchen && !order.saved))
        out << TableLine(order);
    out << TimeLine(order);
    if (!bill)
        out << GuestLine(order);
    out << Rule(u'=') << (bill ? kPriceHead : kCountHead) << Rule(u'-');
    count = 0;
    for (const TKitchenLine& line : order.lines) {
        ++count;
        if (bill) {
            out << strPadR(line.name, 26) + u' ' + strPadL(KitchenText::Quantity(line.qty), 4) + u' '
                       + strPadL(IntCmStr(line.amount), 10);
            if (!line.cookType.isEmpty())
                out << QStringLiteral("  *** ") + line.cookType;
        } else {
            AddOrderLine(out, order, line, false);
        }
    }
    if (count == 0)
        return out;
    if (newRound) {
        out << Rule(u'=');
        if (!order.tableMemos.isEmpty()) {
            for (const QString& memo : order.tableMemos)
                out << QStringLiteral("* ") + memo;
            out << Rule(u'=');
        }
    } else if (bill) {
        const QString pad(18, u' ');
        out << Rule(u'-') << QStringLiteral("공급가액 :") + pad + strPadL(IntCmStr(order.supply), 13)
            << QStringLiteral("부가세액 :") + pad + strPadL(IntCmStr(order.vat), 13)
            << QStringLiteral("주문금액 :") + pad + strPadL(IntCmStr(order.billAmount), 13) << Rule(u'=')
            << QStringLiteral("* 감사합니다.");
    }
    return out;
}

} // namespace

namespace KitchenText {

bool IsResend(int option)
{
    return option == 1 || option == 5;
}

bool IsBill(int option)
{
    return option == 3 || option == 6;
}

QString Mark(const TKitchenOrder& order, const TKitchenLine& line)
{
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

} // namespace KitchenText

TKitchenPrintout KitchenDefaultLayout(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    TKitchenPrintout printout;
    printout.store = StoreCopy(order, option, settings, printout.storeLines);

    const QStringList head{KitchenText::kDoubleHeight,
                           strPadC(KitchenText::KitchenTitle(order, option, settings.bellRange), kWidth),
                           TableLine(order),
                           TimeLine(order),
                           GuestLine(order),
                           Rule(u'='),
                           kCountHead,
                           Rule(u'-')};
    for (const TKitchenLine& line : order.lines) {
        if (!line.cook)
            continue;
        QStringList& ticket = printout.tickets[line.Printer()];
        if (ticket.isEmpty())
            ticket = head;
        AddOrderLine(ticket, order, line, true);
    }
    QStringList closing;
    if (!order.tableMemos.isEmpty()) {
        closing << Rule(u'-') << QStringLiteral(" ** 주방메모 ** ");
        for (const QString& memo : order.tableMemos)
            closing << QStringLiteral("* ") + memo;
    }
    closing << Rule(u'=') << KitchenText::kNormal;
    for (auto& [printer, ticket] : printout.tickets)
        ticket << closing;
    return printout;
}
