// The kitchen tickets' layouts, byte for byte against the files under
// golden/ (KV_UPDATE_GOLDEN=1 rewrites them): one file for the store copy and
// one per kitchen printer of each case, and the lines' widths.
#include "receipts/KitchenLayout.h"

#include "platform/CodePage.h"
#include "support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray PrinterBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::toCp949(line) + "\r\n";
    return bytes;
}

void ExpectGolden(const QString& name, const QStringList& lines)
{
    const QString path = SourcePath("/tests/receipts/golden/") + name + QStringLiteral(".prn");
    QFile file(path);
    const QByteArray bytes = PrinterBytes(lines);
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(bytes, file.readAll()) << name.toStdString() << ":\n" << lines.join(u'\n').toStdString();
}

TKitchenLine Line(const char* name, double qty, int printer, int itemIdx)
{
    TKitchenLine line;
    line.itemIdx = itemIdx;
    line.name = QString::fromUtf8(name);
    line.qty = qty;
    line.cook = true;
    line.configuredPrinter = printer;
    line.amount = Currency::fromDouble(8000 * qty);
    return line;
}

// Table 5 of the first floor, four guests, ordered at 12:34 on 16 Dec 2026:
// a soup with a memo and a cook type for printer 1, its side (a child line),
// a grill dish for printer 3, a drink that stays off the kitchen, a cancelled
// dish, a table memo.
TKitchenOrder TableOrder()
{
    TKitchenOrder order;
    order.floor = 1;
    order.table = 5;
    order.tableName = QStringLiteral("5번");
    order.men = 2;
    order.women = 2;
    order.guests = 4;
    order.orderTime = QDateTime(QDate(2026, 12, 16), QTime(12, 34, 56));
    order.bell = QStringLiteral("7");
    order.supply = Currency(30000);
    order.vat = Currency(3000);
    order.billAmount = Currency(33000);

    TKitchenLine soup = Line("된장찌개", 2, 1, 1);
    soup.memos << QStringLiteral("덜 맵게");
    soup.cookType = QStringLiteral("보통");
    TKitchenLine side = Line("계란말이", 1, 1, 2);
    side.parentId = 1;
    side.amount = Currency();
    TKitchenLine grill = Line("아주 아주 긴 이름의 숯불 돼지갈비 정식", 2.5, 3, 3);
    TKitchenLine drink = Line("콜라", 1, 1, 4);
    drink.cook = false;
    TKitchenLine cancelled = Line("김치전", 1, 3, 5);
    cancelled.cancelled = true;
    cancelled.memos << QStringLiteral("바삭하게");
    order.lines = {soup, side, grill, drink, cancelled};
    order.tableMemos << QStringLiteral("아이 의자 하나");
    return order;
}

TEST(KitchenDefaultLayout, EveryCaseAsGolden)
{
    struct Case {
        const char* name;
        int option;
        bool firstRound;
        bool bellRange;
        bool counter;   // the sale window's own bill, counter kitchen on
    };
    const Case cases[] = {
        {"kitchen_default_new", 0, true, false, false},
        {"kitchen_default_added_bell", 0, false, true, false},
        {"kitchen_default_resend", 1, false, false, false},
        {"kitchen_default_bill", 3, true, false, false},
        {"kitchen_default_counter", 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKitchenOrder order = TableOrder();
        order.firstRound = c.firstRound;
        if (c.counter) {
            order.floor = 0;
            order.table = 99;
            order.tableName = QStringLiteral("판매창");
        }
        const TKitchenPrintout out = KitchenDefaultLayout(order, c.option, {c.bellRange, c.counter});
        const QString name = QString::fromUtf8(c.name);
        ExpectGolden(name + QStringLiteral("_store"), out.store);
        ASSERT_EQ(out.tickets.size(), 2u) << "printers 1 and 3";
        for (const auto& [printer, ticket] : out.tickets)
            ExpectGolden(name + QStringLiteral("_p%1").arg(printer), ticket);
        EXPECT_EQ(out.storeLines, 5);
        for (const QStringList* lines : {&out.store, &out.tickets.at(1), &out.tickets.at(3)})
            for (const QString& line : *lines)
                EXPECT_LE(CodePage::byteLength(line), 42) << line.toStdString();
    }
}

TEST(KitchenDefaultLayout, TicketHeadAndMarksAsPrinted)
{
    TKitchenOrder order = TableOrder();
    TKitchenPrintout out = KitchenDefaultLayout(order, 0, {});
    const QStringList& p1 = out.tickets.at(1);
    EXPECT_EQ(p1.value(0), QStringLiteral("\x1b!\x10"));
    EXPECT_EQ(p1.value(1).trimmed(), QStringLiteral("[주방 주문서]"));
    EXPECT_EQ(p1.value(2), QStringLiteral("    테  이  블  : 5번"));
    EXPECT_EQ(p1.value(6), QStringLiteral("  메뉴명                         수량 구분"));
    EXPECT_TRUE(p1.value(8).endsWith(QStringLiteral("   2 신규")));
    EXPECT_TRUE(p1.value(11).startsWith(QStringLiteral("  -계란말이")));
    EXPECT_EQ(p1.last(), QStringLiteral("\x1b!") + QChar(0));
    EXPECT_FALSE(out.tickets.count(2)) << "printer 2 has no line";

    order.firstRound = false;
    out = KitchenDefaultLayout(order, 0, {});
    EXPECT_TRUE(out.tickets.at(1).value(8).endsWith(QStringLiteral(" 추가")));
    // A cancelled line: its mark and no memo.
    const QString joined = out.tickets.at(3).join(u'\n');
    EXPECT_TRUE(joined.contains(QStringLiteral(" 취소")));
    EXPECT_FALSE(joined.contains(QStringLiteral("바삭하게")));
    // The long name is cut to 32 bytes; the line stays 42.
    EXPECT_EQ(CodePage::byteLength(out.tickets.at(3).value(8)), 42);
}

TEST(KitchenDefaultLayout, NoKitchenLineNoTicket)
{
    TKitchenOrder order = TableOrder();
    for (TKitchenLine& line : order.lines)
        line.cook = false;
    const TKitchenPrintout out = KitchenDefaultLayout(order, 0, {});
    EXPECT_TRUE(out.tickets.empty());
    EXPECT_EQ(out.storeLines, 5);
}

TEST(KitchenTicketRouting, PrinterNumbersOutsideTheRangeGoToPrinterOne)
{
    const std::pair<int, int> cases[] = {{1, 1}, {3, 3}, {20, 20}, {0, 1}, {-2, 1}, {21, 1}};
    for (const auto& [configured, printer] : cases) {
        TKitchenLine line;
        line.configuredPrinter = configured;
        EXPECT_EQ(line.Printer(), printer) << configured;
    }
}

} // namespace
