// Layout 4: a ticket of its own for every order line, 21 columns, drawn line
// by line in Korean2x2 on system printers; each ticket repeats the head and
// ends with a cut. A line without a kitchen printer becomes such a section
// of the store copy on the receipt printer. The title is never cut: an order
// number of three digits and the bell (on a line of its own) print whole.
#include "receipts/KitchenLayout.h"

#include "platform/CodePage.h"
#include "platform/TextHelpers.h"

namespace {

constexpr int kNarrow = 21;
const QString kCut = QStringLiteral("\x1bi");
using KitchenText::kPriceHead;
const QString kColumns = QStringLiteral("메뉴명        수 구분");

// Text wider than the width is returned whole instead of going through strPadC. The numbered
// kitchen title takes 18 bytes plus its digits: number 7 gives 19 and is centred in 20, while
// number 123 gives 21, passes through untouched and still fits the 21 columns.
QString Centred(const QString& text, int width)
{
    return CodePage::byteLength(text) > width ? text : strPadC(text, width);
}

struct TLayout4 {
    const TKitchenOrder& order;
    int option;
    const TKitchenLayoutSettings& settings;

    // Both conditions count: a table of the same name on another floor is an ordinary table. As
    // the name is the same either way, the heads differ only in the label before it.
    bool SaleWindow() const { return order.tableName == QStringLiteral("판매창") && order.floor == 0; }
    QString Short() const { return order.orderTime.toString(QStringLiteral("MM-dd hh:mm")); }
    QString Guests() const { return QStringLiteral("%1/%2/%3").arg(order.men).arg(order.women).arg(order.guests); }
    // Every saved order is headed as a resend here, whatever its option, so the title with the
    // order number appears only for unsaved orders.
    bool Resend() const { return order.saved || KitchenText::IsResend(option); }

    QStringList KitchenTitle() const
    {
        QStringList out;
        if (Resend())
            out << Centred(QStringLiteral("[주방 주문서(재전송)]"), 22);
        else
            out << Centred(QStringLiteral("순번:%1[주방 주문서]").arg(order.orderNo), 20);
        if (settings.bellRange)
            out << QStringLiteral("벨번호 :   ") + order.bell;
        if (!order.saved)
            out << QStringLiteral(" ");
        return out;
    }

    QStringList KitchenHead() const
    {
        QStringList out = KitchenTitle();
        if (order.saved)
            out << QStringLiteral("TBNO : ") + (SaleWindow() ? QStringLiteral("판매창") : order.tableName);
        else
            out << (SaleWindow() ? QStringLiteral("TBNO : 판매창") : QStringLiteral("테이블 : ") + order.tableName);
        out << QStringLiteral("시각 : ") + Short() << QStringLiteral("객수 : ") + Guests()
            << QStringLiteral("주문자: ") + order.orderer << QString(kNarrow, u'=');
        // Only a saved order's ticket has the column heads; an unsaved one goes from the double
        // rule straight to its item.
        if (order.saved)
            out << kColumns << QString(kNarrow, u'-');
        return out;
    }

    // The head of one section, repeated for each line. Only a resend carries a title here; for an
    // unsaved new round Print puts a single 42-column title above all the sections.
    QStringList StoreHead() const
    {
        QStringList out;
        if (Resend()) {
            out << Centred(QStringLiteral("매장 주문서(재전송)"), 22)
                << QStringLiteral("TBNO : ") + (SaleWindow() ? QStringLiteral("판매창") : order.tableName)
                << QStringLiteral("시각 : ") + Short() << QStringLiteral("객수 : ") + Guests();
        } else {
            out << (SaleWindow() ? QStringLiteral("TBNO : 판매창") : QStringLiteral("TBNO  : ") + order.tableName)
                << QStringLiteral("시각  : ") + Short() << QStringLiteral("객수  : ") + Guests();
        }
        out << QStringLiteral("주문자: ") + order.orderer << QString(kNarrow, u'=') << kColumns
            << QString(kNarrow, u'-');
        return out;
    }

    QStringList LinePart(const TKitchenLine& line) const
    {
        QStringList out;
        if ((line.setOn || line.serviceOn) && line.price == Currency() && line.parentId > 0)
            for (const TKitchenLine& parent : order.parents)
                if (parent.itemIdx == line.parentId) {
                    out << strPadR(parent.name, 20) + u':';
                    break;
                }
        out << strPadR(line.name, 13) + strPadL(KitchenText::Quantity(line.qty), 3) + KitchenText::Mark(order, line);
        if (!line.cancelled)
            for (const QString& memo : line.memos)
                out << QStringLiteral("**메모:") + memo;
        if (!line.cookType.isEmpty())
            out << (line.cancelled ? QStringLiteral("***") : QStringLiteral("*** ")) + line.cookType;
        if (!order.tableMemos.isEmpty()) {
            out << QString(kNarrow, u'-') << QStringLiteral("**주방메모**");
            for (const QString& memo : order.tableMemos)
                out << QStringLiteral("* ") + memo;
        }
        return out;
    }

    bool Selected(const TKitchenLine& line) const
    {
        // A saved order keeps its kitchen lines whatever their closeNo; an unsaved one takes every
        // line on a resend and otherwise only those with closeNo 0.
        if (order.saved)
            return line.cook;
        return KitchenText::IsResend(option) || line.closeNo == 0;
    }

    TKitchenPrintout Print() const
    {
        using namespace KitchenText;
        const bool bill = IsBill(option);
        TKitchenPrintout printout;
        // Tested before the bill, so a saved order's store list starts with just a blank line,
        // whatever the option.
        if (order.saved)
            printout.store << QStringLiteral(" ");
        else if (bill)
            printout.store << strPadC(QStringLiteral("계  산  서"), 42)
                           << (SaleWindow() ? TableLine(order) : QStringLiteral("테  이  블  : ") + order.tableName)
                           << QStringLiteral("주 문 시 각 : ")
                                  + order.orderTime.toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                           << QString(42, u'=') << kPriceHead << QString(42, u'-');
        else if (IsNewRound(option))
            printout.store << strPadC(QStringLiteral("매장 주문서"), 42);

        const QStringList kitchenHead = KitchenHead();
        for (const TKitchenLine& line : order.lines) {
            if (!Selected(line))
                continue;
            if (line.cook) {
                if (line.configuredPrinter >= 1) {
                    // Several lines for one printer pile up in its list as complete tickets. The
                    // last cut stays in, because drawing line by line turns it into the cut mark.
                    printout.tickets[line.Printer()] << kitchenHead << LinePart(line) << QString(kNarrow, u'=')
                                                      << kCut;
                } else if (!bill) {
                    ++printout.storeLines;
                    printout.store << StoreHead() << LinePart(line) << QString(kNarrow, u'=')
                                   << QStringLiteral(" ") << QStringLiteral(" ") << kCut;
                }
            }
            if (bill) {
                ++printout.storeLines;
                // 26 + 1 + 4 + 1 + 10 bytes make up the bill's 42 columns.
                printout.store << strPadR(line.name, 26) + u' ' + strPadL(Quantity(line.qty), 4) + u' '
                                      + strPadL(IntCmStr(line.amount), 10);
            }
        }
        if (bill && printout.storeLines > 0)
            printout.store << StoreClosing(order, option);
        // Without a bill, storeLines grows only where a section is appended, so a count above zero
        // guarantees that the list ends with two blanks and a cut. If the end of a section
        // changes, the 3 must change with it.
        if (!bill && printout.storeLines > 0) {
            printout.store.resize(printout.store.size() - 3);   // the last section's blanks and cut
            if (!order.saved)
                printout.store << kNormal;
        }
        printout.pages = TKitchenPageFont{QStringLiteral("Korean2x2"), order.saved ? 19 : 15, true};
        printout.copies = order.saved ? TKitchenPrintout::Copies::OneEach : TKitchenPrintout::Copies::Settings;
        return printout;
    }
};

} // namespace

TKitchenPrintout KitchenLayout4(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    return TLayout4{order, option, settings}.Print();
}
