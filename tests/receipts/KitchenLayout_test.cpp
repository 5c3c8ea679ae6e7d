// The kitchen tickets' layouts, byte for byte against the files under
// golden/ (KV_UPDATE_GOLDEN=1 rewrites them): one file for the store copy and
// one per kitchen printer of each case, and the lines' widths.
#include "receipts/KitchenLayout.h"
#include "receipts/KitchenPrint.h"

#include "config/MyConfig.h"

#include "platform/CodePage.h"
#include "platform/TextHelpers.h"
#include "support/TestPaths.h"

#include <QFile>

#include <tuple>

#include <gtest/gtest.h>

namespace {

// Gives what a line-mode printer would receive: each line goes to CP949 on its own and is closed
// with CR LF, the last one too. An empty list therefore gives no bytes at all. A golden file holds
// these bytes and not UTF-8, so an editor that saves it in another encoding or with bare LF
// endings breaks the comparison.
QByteArray PrinterBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::toCp949(line) + "\r\n";
    return bytes;
}

// Compares the lines with golden/<name>.prn or, in update mode, overwrites that file and compares
// nothing, so a run in update mode proves nothing about the layouts. The ASSERTs return from this
// helper alone: a golden file that won't open fails the test, but the caller goes on to its next
// file.
void ExpectGolden(const QString& name, const QStringList& lines)
{
    const QString path = SourcePath("/tests/receipts/golden/") + name + QStringLiteral(".prn");
    QFile file(path);
    const QByteArray bytes = PrinterBytes(lines);
    // The variable merely has to exist; set to 0 or to an empty value it still rewrites the files.
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(bytes, file.readAll()) << name.toStdString() << ":\n" << lines.join(u'\n').toStdString();
}

// The common base of the fixtures' lines: a kitchen line at 8000 a unit, so 2.5 gives 20000 and -1
// gives -8000. Cook starts as true, and a fixture that wants a line kept off the kitchen has to
// clear it. Code, groups, parent and flags keep the defaults of TKitchenLine.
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
    // The totals are set by hand, 30000 + 3000 = 33000, and aren't summed from the lines below.
    // Changing a dish's quantity leaves them as they are.
    order.supply = Currency(30000);
    order.vat = Currency(3000);
    order.billAmount = Currency(33000);

    TKitchenLine soup = Line("된장찌개", 2, 1, 1);
    soup.memos << QStringLiteral("덜 맵게");
    soup.cookType = QStringLiteral("보통");
    TKitchenLine side = Line("계란말이", 1, 1, 2);
    // Points at the soup through its itemIdx, 1, not through its position in the list. The side's
    // price is cleared as well, so it costs nothing of its own.
    side.parentId = 1;
    side.amount = Currency();
    // The name takes 38 bytes in CP949, 16 Hangul syllables of two bytes and 6 spaces, so it is
    // too long for a 32-byte name column and forces the cut that TicketHeadAndMarksAsPrinted
    // checks. The quantity 2.5 also brings a fraction into the golden files.
    TKitchenLine grill = Line("아주 아주 긴 이름의 숯불 돼지갈비 정식", 2.5, 3, 3);
    TKitchenLine drink = Line("콜라", 1, 1, 4);
    drink.cook = false;
    TKitchenLine cancelled = Line("김치전", 1, 3, 5);
    cancelled.cancelled = true;
    cancelled.memos << QStringLiteral("바삭하게");
    // The list takes copies, so the lines must be complete by now. Their order is part of the
    // fixture: tests reach the soup as lines[0], the grill as lines[2], the drink as lines[3] and
    // the cancelled dish as lines[4]. A new line belongs at the end, and the tests that expect
    // five store lines change with it.
    order.lines = {soup, side, grill, drink, cancelled};
    order.tableMemos << QStringLiteral("아이 의자 하나");
    return order;
}

// Runs one order through the option, round, bell and counter variants. Each case builds a fresh
// order, so the changes made for one don't reach the next. The case's name is also the stem of its
// golden files: kitchen_default_new gives kitchen_default_new_store, _p1 and _p3.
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
        // The braces fill the layout settings by position, bell range first and counter second;
        // the members after them keep their defaults. Reordering the settings' members would
        // silently change what these cases test.
        const TKitchenPrintout out = KitchenDefaultLayout(order, c.option, {c.bellRange, c.counter});
        const QString name = QString::fromUtf8(c.name);
        ExpectGolden(name + QStringLiteral("_store"), out.store);
        // Has to be an ASSERT: the width check below calls at(1) and at(3), which throw when a
        // ticket is missing.
        ASSERT_EQ(out.tickets.size(), 2u) << "printers 1 and 3";
        for (const auto& [printer, ticket] : out.tickets)
            ExpectGolden(name + QStringLiteral("_p%1").arg(printer), ticket);
        // The store copy counts the drink and the cancelled dish too, although the drink reaches
        // neither ticket.
        EXPECT_EQ(out.storeLines, 5);
        // The width is measured in CP949 bytes because a Hangul syllable takes two columns and two
        // bytes, while QString::size() would count it as one. The control sequences are lines of
        // the same lists and pass under the same limit.
        for (const QStringList* lines : {&out.store, &out.tickets.at(1), &out.tickets.at(3)})
            for (const QString& line : *lines)
                EXPECT_LE(CodePage::byteLength(line), 42) << line.toStdString();
    }
}

// Pins single lines by their index, so that a failure names the line at fault where a golden file
// shows just two blocks of bytes. value() returns an empty string past the end, so a ticket that
// is too short fails the comparison and doesn't crash.
TEST(KitchenDefaultLayout, TicketHeadAndMarksAsPrinted)
{
    TKitchenOrder order = TableOrder();
    TKitchenPrintout out = KitchenDefaultLayout(order, 0, {});
    // A reference into out, which is assigned anew further down. Read p1 before that assignment
    // and not after it.
    const QStringList& p1 = out.tickets.at(1);
    EXPECT_EQ(p1.value(0), QStringLiteral("\x1b!\x10"));
    EXPECT_EQ(p1.value(1).trimmed(), QStringLiteral("[주방 주문서]"));
    EXPECT_EQ(p1.value(2), QStringLiteral("    테  이  블  : 5번"));
    EXPECT_EQ(p1.value(6), QStringLiteral("  메뉴명                         수량 구분"));
    // Index 8 is the first dish, the soup with quantity 2. The side follows at index 11, which
    // leaves two lines between them for the soup's one memo and one cook type.
    EXPECT_TRUE(p1.value(8).endsWith(QStringLiteral("   2 신규")));
    EXPECT_TRUE(p1.value(11).startsWith(QStringLiteral("  -계란말이")));
    EXPECT_EQ(p1.last(), QStringLiteral("\x1b!") + QChar(0));
    EXPECT_FALSE(out.tickets.count(2)) << "printer 2 has no line";

    // The same order as a later round: the mark of the same line turns from "신규" to "추가", and the
    // line keeps its index.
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

// Clearing cook on the lines removes the tickets altogether, not just their dishes: the map is
// empty and holds no printer with a bare heading. The store copy doesn't look at cook and still
// counts five lines.
TEST(KitchenDefaultLayout, NoKitchenLineNoTicket)
{
    TKitchenOrder order = TableOrder();
    for (TKitchenLine& line : order.lines)
        line.cook = false;
    const TKitchenPrintout out = KitchenDefaultLayout(order, 0, {});
    EXPECT_TRUE(out.tickets.empty());
    EXPECT_EQ(out.storeLines, 5);
}

// Printer() keeps 1 to 20 and turns anything else into 1. The pairs take both ends: 20 stays 20
// and 21 becomes 1, 1 stays 1 and 0 becomes 1. A layout that must tell "no printer" from printer 1
// can't use this result and needs configuredPrinter itself.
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

namespace {

// Two sets that both hold a soup, the soup alone twice in one merge group and
// once with another cook type, a cancelled dish of -2, two weighed halves.
TKitchenOrder MergeOrder()
{
    TKitchenOrder order = TableOrder();
    order.tableMemos.clear();
    // Puts the line on printer 1 and gives the kitchen and the store the same merge group, so both
    // sides of the printout are expected to merge alike.
    auto line = [](int idx, const char* code, const char* name, double qty, int group) {
        TKitchenLine l = Line(name, qty, 1, idx);
        l.code = QString::fromLatin1(code);
        l.kitchenGroup = group;
        l.storeGroup = group;
        return l;
    };
    TKitchenLine setA = line(1, "S01", "점심 세트", 1, 1);
    setA.setOn = true;
    setA.price = Currency(9000);
    TKitchenLine soupA = line(2, "A01", "된장찌개", 1, 1);
    soupA.parentId = 1;
    soupA.setOn = true;
    TKitchenLine setB = line(3, "S02", "저녁 세트", 1, 1);
    setB.setOn = true;
    setB.price = Currency(12000);
    TKitchenLine soupB = line(4, "A01", "된장찌개", 1, 1);
    // The two set soups share code, group, quantity and cook type; the parent is what differs, 1
    // here and 1's counterpart 3 there. That difference alone must keep them on two lines, each
    // below its own set.
    soupB.parentId = 3;
    soupB.setOn = true;
    TKitchenLine soup1 = line(5, "A01", "된장찌개", 1, 2);
    soup1.memos << QStringLiteral("덜 짜게");
    TKitchenLine soup2 = line(6, "A01", "된장찌개", 2, 2);
    // This memo must not appear on paper: the line merges into soup1, and the merged line carries
    // the first one's memo. Its text makes a leak easy to find.
    soup2.memos << QStringLiteral("안 보임");
    TKitchenLine soup3 = line(7, "A01", "된장찌개", 1, 2);
    soup3.cookType = QStringLiteral("매운맛");
    TKitchenLine cancelled = line(8, "B01", "김치전", -2, 2);
    cancelled.cancelled = true;
    TKitchenLine half1 = line(9, "C01", "모둠 회", 0.5, 3);
    TKitchenLine half2 = line(10, "C01", "모둠 회", 0.5, 3);
    order.lines = {setA, soupA, setB, soupB, soup1, soup2, soup3, cancelled, half1, half2};
    // The sets stand in parents as well as in lines. These are copies, so a later change to a set
    // has to be made in both places.
    order.parents = {setA, setB};
    return order;
}

// All lines of the order go to printer 1, so one ticket is expected for the new order (option 0)
// as well as for the bill (option 3), and one kitchen golden file per case is enough.
TEST(KitchenLayout2, EqualLinesMergeAsGolden)
{
    const std::pair<const char*, int> cases[] = {{"kitchen_layout2_new", 0}, {"kitchen_layout2_bill", 3}};
    for (const auto& [name, option] : cases) {
        const TKitchenPrintout out = KitchenLayout2(MergeOrder(), option, {false, false, true});
        ExpectGolden(QString::fromUtf8(name) + QStringLiteral("_store"), out.store);
        ASSERT_EQ(out.tickets.size(), 1u);
        ExpectGolden(QString::fromUtf8(name) + QStringLiteral("_p1"), out.tickets.at(1));
    }
}

TEST(KitchenLayout2, MergedLinesAsPrinted)
{
    // Taken by value on purpose of lifetime: the printout is a temporary that ends with this
    // statement, and a reference into its ticket map would dangle.
    const QStringList ticket = KitchenLayout2(MergeOrder(), 0, {false, false, true}).tickets.at(1);
    const QString text = ticket.join(u'\n');
    EXPECT_EQ(ticket.value(1), strPadC(QStringLiteral("[주방 주문서]"), 22));
    // One soup line per set, the two plain soups of group 2 as one line of 3
    // with the first one's memo; the other cook type apart.
    EXPECT_EQ(text.count(QStringLiteral(" -된장찌개")), 2);
    // The name padded to 27 columns, then the quantity in four: 1 + 2 gives "   3". The match
    // covers name, quantity and mark together, so two unmerged lines of 1 and 2 would not pass.
    EXPECT_TRUE(text.contains(strPadR(QStringLiteral("된장찌개"), 27) + QStringLiteral("   3 신규")));
    EXPECT_TRUE(text.contains(QStringLiteral("  *메모 : 덜 짜게")));
    EXPECT_FALSE(text.contains(QStringLiteral("안 보임")));
    EXPECT_TRUE(text.contains(QStringLiteral("  *** 매운맛")));
    // The line holds -2 and prints as 2, since here the mark "취소" carries the sign. Layout 3 does
    // it otherwise and prints a negative quantity next to the mark.
    EXPECT_TRUE(text.contains(strPadR(QStringLiteral("김치전"), 27) + QStringLiteral("   2 취소")));
    // 0.5 + 0.5 prints as "1" without decimals, so the fractions are added up before the quantity
    // is formatted.
    EXPECT_TRUE(text.contains(strPadR(QStringLiteral("모둠 회"), 27) + QStringLiteral("   1 신규")))
        << "two halves make one";
    // The bill leaves the cancelled line off.
    EXPECT_FALSE(KitchenLayout2(MergeOrder(), 3, {}).store.join(u'\n').contains(QStringLiteral("김치전")));
}

} // namespace

namespace {

// Three dishes for printer 2 (the second a set's child), one for no printer.
TKitchenOrder SmallTicketOrder()
{
    TKitchenOrder order = TableOrder();
    order.tableMemos.clear();
    TKitchenLine set = Line("점심 세트", 1, 2, 1);
    set.setOn = true;
    set.price = Currency(9000);
    TKitchenLine child = Line("김치찌개", 1, 2, 2);
    child.setOn = true;
    child.parentId = 1;
    TKitchenLine cancelled = Line("파전", -1, 2, 3);
    cancelled.cancelled = true;
    cancelled.cookType = QStringLiteral("바삭");
    // The configured printer is 0. Printer() would make that 1, yet the tests expect a single
    // ticket, for printer 2, so the layout has to tell an unset printer from printer 1. Cook stays
    // true; it is the missing printer that keeps this dish on the store list.
    TKitchenLine counter = Line("식혜", 1, 0, 4);
    order.lines = {set, child, cancelled, counter};
    order.parents = {set};
    return order;
}

// The store list is built in each case and has its golden file, but printStore is set for the bill
// (option 3) alone. Whoever prints must look at that flag and not at whether the list is empty.
TEST(KitchenLayout1, SmallTicketsAsGolden)
{
    struct Case {
        const char* name;
        int option;
        bool saved;
    };
    const Case cases[] = {{"kitchen_layout1_new", 0, false}, {"kitchen_layout1_request", 5, true},
                          {"kitchen_layout1_bill", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKitchenOrder order = SmallTicketOrder();
        order.saved = c.saved;
        const TKitchenPrintout out = KitchenLayout1(order, c.option, {});
        // Stops the test before at(2), which would throw without a ticket for that printer.
        ASSERT_EQ(out.tickets.size(), 1u);
        ExpectGolden(QString::fromUtf8(c.name) + QStringLiteral("_p2"), out.tickets.at(2));
        ExpectGolden(QString::fromUtf8(c.name) + QStringLiteral("_store"), out.store);
        EXPECT_EQ(out.printStore, c.option == 3);
    }
}

TEST(KitchenLayout1, OneItemTicketPerLine)
{
    const TKitchenPrintout out = KitchenLayout1(SmallTicketOrder(), 0, {});
    const QStringList& ticket = out.tickets.at(2);
    // count() matches whole lines equal to the cut sequence, while filter() below keeps lines that
    // merely contain the title. Three titles with two cuts mean that the layout puts no cut behind
    // the last item.
    EXPECT_EQ(ticket.count(QStringLiteral("\x1bi")), 2) << "a cut between the three item tickets";
    EXPECT_EQ(ticket.last(), QStringLiteral("\x1b!") + QChar(0));
    EXPECT_EQ(ticket.filter(QStringLiteral("[주방 주문서]")).size(), 3);
    // The set's name is padded to 20 columns and the colon makes 21, which still fits the 22
    // columns checked below.
    EXPECT_TRUE(ticket.contains(strPadR(QStringLiteral("점심 세트"), 20) + u':')) << "the child names its set";
    EXPECT_TRUE(ticket.contains(QStringLiteral("***바삭"))) << "a cancelled line's cook type";
    EXPECT_TRUE(out.store.join(u'\n').contains(QStringLiteral("식혜"))) << "no printer: on the store list";
    EXPECT_FALSE(ticket.join(u'\n').contains(QStringLiteral("식혜")));
    for (const QString& line : ticket)
        EXPECT_LE(CodePage::byteLength(line), 22) << line.toStdString();

    TKitchenLayoutSettings orderTerminal;
    // With this setting on, the same order gives no kitchen tickets at all, not even for dishes
    // with a printer.
    orderTerminal.orderTerminal = true;
    EXPECT_TRUE(KitchenLayout1(SmallTicketOrder(), 0, orderTerminal).tickets.empty());
}

} // namespace

namespace {

// Layout 5 still makes one ticket per kitchen printer but flags them for the counter, and asks for
// no store copy. The two flags belong together: ticketsAtCounter says where the tickets go, while
// printStore concerns the store list.
TEST(KitchenLayout5, CounterTicketsAsGolden)
{
    TKitchenOrder order = TableOrder();
    order.orderNo = 18;
    order.orderer = QStringLiteral("홍길동");
    TKitchenPrintout out = KitchenLayout5(order, 0, {});
    EXPECT_TRUE(out.ticketsAtCounter);
    EXPECT_FALSE(out.printStore);
    ASSERT_EQ(out.tickets.size(), 2u) << "printers 1 and 3 both print at the counter";
    EXPECT_EQ(out.tickets.at(1).value(0), QStringLiteral("\x1b!\x10"));
    EXPECT_EQ(out.tickets.at(1).value(1), strPadC(QStringLiteral("순번:18   [주방 주문서]"), 42));
    ExpectGolden(QStringLiteral("kitchen_layout5_new_p1"), out.tickets.at(1));
    ExpectGolden(QStringLiteral("kitchen_layout5_new_p3"), out.tickets.at(3));

    // Turns the same order into a saved one and resends it with option 1. The order number and the
    // orderer set above stay in place for this second printout.
    order.saved = true;
    out = KitchenLayout5(order, 1, {});
    EXPECT_EQ(out.tickets.at(1).value(2), QStringLiteral("테  이   블 : 5번"));
    ExpectGolden(QStringLiteral("kitchen_layout5_resend_p1"), out.tickets.at(1));
}

} // namespace

namespace {

// Holds four layouts to one rule through their shared function type. In a later round the bill's
// store copy lists the soup that was sent earlier, but the kitchen ticket leaves it off. The
// soup's side has no closeNo set and still goes out, although its parent doesn't, so printer 1
// keeps a ticket.
TEST(KitchenLayouts, ABillRoundSendsOnlyTheNewLinesToTheKitchen)
{
    TKitchenOrder order = TableOrder();
    order.firstRound = false;
    order.lines[0].closeNo = 1;   // the soup went to the kitchen in round 1
    for (const TKitchenLayout layout : {&KitchenDefaultLayout, &KitchenLayout1, &KitchenLayout2, &KitchenLayout5}) {
        const TKitchenPrintout bill = layout(order, 3, {});
        ASSERT_TRUE(bill.tickets.count(1));
        EXPECT_FALSE(bill.tickets.at(1).join(u'\n').contains(QStringLiteral("된장찌개")));
        EXPECT_TRUE(bill.tickets.at(1).join(u'\n').contains(QStringLiteral("계란말이")));
        EXPECT_TRUE(bill.store.join(u'\n').contains(QStringLiteral("된장찌개"))) << "the bill lists it";
        order.saved = true;   // a saved order's resend sends what it selected
        EXPECT_TRUE(layout(order, 1, {}).tickets.at(1).join(u'\n').contains(QStringLiteral("된장찌개")));
        // The order is shared by the passes of the loop; left saved, it would make the next
        // layout's bill a saved order's.
        order.saved = false;
    }
}

} // namespace

namespace {

// The lines a printer draws on a page, as bytes for the golden files.
QStringList Drawn(const TKitchenPrintout& out, int printer)
{
    return KitchenText::WithBanner(out.tickets.at(printer), out.banner);
}

// The drawn layouts (3, 6, 7 and the course fire ticket), each case a store
// copy and the drawn ticket of every printer with lines.
TEST(KitchenDrawnLayouts, EveryCaseAsGolden)
{
    // The last field is the number of tickets expected. Layouts 3, 4 and 6 give one for each
    // printer with dishes, 1 and 3, while layout 7 and the fire ticket give four, for printers 1
    // to 4, whatever the dishes' routing.
    struct Case {
        const char* name;
        TKitchenLayout layout;
        int option;
        bool firstRound;
        bool bellRange;
        bool saved;
        size_t printers;
    };
    const Case cases[] = {
        {"kitchen_layout3_new", &KitchenLayout3, 0, true, false, false, 2},
        {"kitchen_layout3_bell_added", &KitchenLayout3, 0, false, true, false, 2},
        {"kitchen_layout3_bill", &KitchenLayout3, 3, true, false, false, 2},
        {"kitchen_layout3_resend_saved", &KitchenLayout3, 1, false, false, true, 2},
        {"kitchen_layout6_new", &KitchenLayout6, 0, true, false, false, 2},
        {"kitchen_layout6_bell", &KitchenLayout6, 0, true, true, false, 2},
        {"kitchen_layout4_new", &KitchenLayout4, 0, true, false, false, 2},
        {"kitchen_layout4_bill", &KitchenLayout4, 3, true, false, false, 2},
        {"kitchen_layout4_resend_saved", &KitchenLayout4, 1, false, true, true, 2},
        {"kitchen_layout7_new", &KitchenLayout7, 0, true, false, false, 4},
        {"kitchen_layout7_added", &KitchenLayout7, 0, false, false, false, 4},
        {"kitchen_layout7_resend_saved", &KitchenLayout7, 1, false, false, true, 4},
        {"kitchen_fire_new", &KitchenFireTicket, 0, false, false, false, 4},
        {"kitchen_fire_bill", &KitchenFireTicket, 3, false, false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKitchenOrder order = TableOrder();
        order.firstRound = c.firstRound;
        order.saved = c.saved;
        order.orderNo = 42;
        order.orderer = QStringLiteral("홍길동");
        order.lines[0].courseBreak = true;
        order.lines[0].seq = 1;
        order.lines[2].seq = 2;
        // Copies of the soup and the grill, taken after courseBreak and seq are set. Moved further
        // up, the fired lines would lack those values.
        order.fired = {order.lines[0], order.lines[2]};
        TKitchenLine counter = Line("식혜", 1, 0, 6);   // no kitchen printer
        order.lines.push_back(counter);
        const TKitchenPrintout out = c.layout(order, c.option, {c.bellRange, false, true});
        // A drawn layout is recognised by its page settings being present.
        ASSERT_TRUE(out.pages.has_value());
        const QString name = QString::fromUtf8(c.name);
        ExpectGolden(name + QStringLiteral("_store"), out.store);
        ASSERT_EQ(out.tickets.size(), c.printers);
        // The golden file gets the ticket with its banner, the check for escape characters the
        // ticket without it. Drawn text goes to a page, where a printer sequence would come out as
        // characters; a line that is exactly ESC i is let through as the mark for a cut.
        for (const auto& [printer, ticket] : out.tickets) {
            ExpectGolden(name + QStringLiteral("_p%1").arg(printer), Drawn(out, printer));
            for (const QString& line : ticket)
                EXPECT_TRUE(!line.contains(QChar(0x1b)) || line == QStringLiteral("\x1bi"))
                    << "a drawn ticket carries no printer bytes but the cut";
        }
    }
}

TEST(KitchenDrawnLayouts, TitlesAndMarksAsPrinted)
{
    TKitchenOrder order = TableOrder();
    order.orderNo = 42;
    TKitchenPrintout out = KitchenLayout3(order, 0, {});
    EXPECT_EQ(out.tickets.at(1).value(0), strPadC(QStringLiteral("[주방 주문서] 순번:  42"), 42));
    // The literals are split after \x1d because B is a hexadecimal digit: written together,
    // "\x1dB" would be read as one longer escape. The store copy keeps such sequences, unlike the
    // drawn ticket, whose title above is plain text with the number padded to four columns.
    EXPECT_TRUE(out.store.value(0).contains(QStringLiteral("\x1b!\x30\x1d" "B\x01 순번:42\x1d" "B") + QChar(0)));
    EXPECT_TRUE(out.tickets.at(1).join(u'\n').contains(QStringLiteral("@New")));
    EXPECT_TRUE(out.store.join(u'\n').contains(QStringLiteral("@@New")));
    EXPECT_TRUE(out.tickets.at(3).join(u'\n').contains(QStringLiteral("  -1 취소"))) << "a cancelled dish negated";
    EXPECT_EQ(out.store.last(), QStringLiteral("\x1b!") + QChar(0));

    // Layout 7: the dish routed to printer 3 cooks on printers 1 to 4; a second
    // round gets the "추가" box, only when printed.
    order.firstRound = false;
    order.lines.erase(order.lines.begin() + 4);   // no cancelled line
    out = KitchenLayout7(order, 0, {});
    EXPECT_EQ(out.tickets.size(), 4u);
    EXPECT_EQ(out.banner, QStringLiteral("추가"));
    EXPECT_FALSE(out.tickets.at(2).join(u'\n').contains(QStringLiteral("추가  ")));
    // The box takes three lines before the ticket: its text stands at index 1 and the ticket's own
    // title moves from 0 to 3.
    const QStringList drawn = Drawn(out, 2);
    EXPECT_EQ(drawn.value(1).trimmed(), QStringLiteral("┃◇◇◇◇  추가  ◇◇◇◇┃"));
    EXPECT_TRUE(drawn.value(3).startsWith(QStringLiteral("[주방 주문서] 순번:  42")));
    // With the cancelled dish erased, the last line is the drink, which doesn't cook. Its takeOut
    // still decides the banner, so the choice isn't limited to kitchen lines.
    order.lines.back().takeOut = true;   // the last line's kind holds
    EXPECT_EQ(KitchenLayout7(order, 0, {}).banner, QStringLiteral("추가포장"));

    // The fire ticket: nothing without fired lines; the box on a new round.
    order.fired.clear();
    out = KitchenFireTicket(order, 0, {});
    EXPECT_TRUE(out.tickets.empty());
    EXPECT_EQ(out.storeLines, 0);
    order.fired = {order.lines[0]};
    out = KitchenFireTicket(order, 0, {});
    EXPECT_EQ(out.tickets.at(1).value(1).trimmed(), QStringLiteral("┃☆☆☆☆   Fire   ☆☆☆☆┃"));
    EXPECT_TRUE(out.tickets.at(1).last().startsWith(QStringLiteral("주 문 시 각 : 2026-12-16 12:34")));
    EXPECT_EQ(KitchenFireTicket(order, 0, {true}).tickets.at(1).value(0).trimmed(),
              QStringLiteral("[주방 주문서]     벨번호 :   7"));
}

// The title has 20 columns. "순번:42[주방 주문서]" takes exactly 20 bytes in CP949, 7 for the number part
// and 13 for the bracket, so it gets no padding. With 100 it takes 21 and must come out whole, not
// cut back to the width.
TEST(KitchenDrawnLayouts, LayoutFourKeepsItsTitleWhole)
{
    TKitchenOrder order = TableOrder();
    order.orderNo = 100;
    TKitchenPrintout out = KitchenLayout4(order, 0, {true});
    const QStringList& ticket = out.tickets.at(1);
    EXPECT_EQ(ticket.value(0), QStringLiteral("순번:100[주방 주문서]")) << "three digits and the bracket";
    EXPECT_EQ(ticket.value(1), QStringLiteral("벨번호 :   7")) << "the bell on its own line";
    // Two cuts for two tickets, where layout 1 has two cuts for three. Code that adds or strips a
    // final cut has to treat the two layouts differently.
    EXPECT_EQ(ticket.count(QStringLiteral("\x1bi")), 2) << "the soup and its side, each its own ticket";
    order.orderNo = 42;
    EXPECT_EQ(KitchenLayout4(order, 0, {}).tickets.at(1).value(0), strPadC(QStringLiteral("순번:42[주방 주문서]"), 20));
    EXPECT_EQ(out.pages->family, QStringLiteral("Korean2x2"));
    EXPECT_TRUE(out.pages->lineByLine);
    EXPECT_EQ(out.storeLines, 0) << "every line has a kitchen printer";
}

// Checks how the printout's kind, the node setting and the source decide the copies. Node 1 drops
// the kitchen and node 2 the store. The configured 2 and 3 differ from each other and from 1, so a
// swapped or ignored setting shows. Kitchen copies of a drawn layout fall from 3 to 1 when it
// isn't printed from a bill, while its store copies stay 2. The fire ticket reaches 3 under node 3
// alone.
TEST(KitchenDrawnLayouts, CopiesByLayoutAndNode)
{
    TKitchenPrintout drawn;
    drawn.copies = TKitchenPrintout::Copies::Settings;
    TKitchenPrintout fire;
    fire.copies = TKitchenPrintout::Copies::FireTicket;
    TKitchenPrintout plain;
    TKitchenPrintout itemFlag;
    itemFlag.copies = TKitchenPrintout::Copies::ItemFlag;
    struct Case {
        const TKitchenPrintout* printout;
        char node;
        bool fromBill;
        int store, kitchen;
    };
    const Case cases[] = {
        {&plain, '0', true, 1, 1},   {&plain, '1', true, 1, 0},   {&plain, '2', true, 0, 1},
        {&drawn, '0', true, 2, 3},   {&drawn, '1', true, 2, 0},   {&drawn, '2', true, 0, 3},
        {&fire, '0', true, 2, 1},    {&fire, '3', true, 2, 3},    {&drawn, '0', false, 2, 1},
        {&plain, '0', false, 1, 1},  {&itemFlag, '0', true, 2, 1}, {&itemFlag, '1', true, 1, 0},
        {&itemFlag, '2', true, 0, 1}, {&itemFlag, '3', true, 2, 1},
    };
    // gConfig is shared by the whole test program, so the three settings are kept here and put
    // back at the end. The loop uses EXPECT: an ASSERT would return early and leave the changed
    // values to later tests.
    const qint8 cook = gConfig.PcCookOD, kitchen = gConfig.PcKitchenOD;
    const QChar node = gConfig.PrCookeryNode;
    gConfig.PcCookOD = 2;
    gConfig.PcKitchenOD = 3;
    for (const Case& c : cases) {
        gConfig.PrCookeryNode = QChar(c.node);
        const TKitchenCopies copies = KitchenCopies(*c.printout, c.fromBill);
        EXPECT_EQ(copies.store, c.store) << c.node;
        EXPECT_EQ(copies.kitchen, c.kitchen) << c.node;
    }
    gConfig.PcCookOD = cook;
    gConfig.PcKitchenOD = kitchen;
    gConfig.PrCookeryNode = node;
}

// The position is the number behind the three-letter prefix, read in full: COM12 gives 12, not 1.
// The prefix itself makes no difference, and a port without a number gives 0.
TEST(KitchenDrawnLayouts, PortSettingChoosesThePrinterPosition)
{
    const std::pair<const char*, int> cases[] = {{"COM5", 5}, {"LPT1", 1}, {"PRN2", 2}, {"COMX", 0}, {"COM12", 12}};
    for (const auto& [port, position] : cases)
        EXPECT_EQ(PagePrinterPosition(QString::fromLatin1(port)), position) << port;
}

} // namespace

namespace {

// The table order's lines flagged as their items would be: the soup and the
// cancelled dish for the counter and the kitchen, the side and the grill for
// the kitchen only, the drink for the counter only.
TKitchenOrder FlaggedOrder()
{
    TKitchenOrder order = TableOrder();
    order.orderNo = 42;
    order.orderer = QStringLiteral("홍길동");
    // Pairs of (counter, kitchen) in the order of TableOrder's lines. The loop indexes this array
    // by line, so a line added to TableOrder needs a pair here, or the read runs past the end.
    const std::pair<bool, bool> flags[] = {{true, true}, {false, true}, {false, true}, {true, false}, {true, true}};
    for (size_t k = 0; k < order.lines.size(); ++k) {
        order.lines[k].seq = int(k) + 1;
        std::tie(order.lines[k].counterItem, order.lines[k].kitchenItem) = flags[k];
    }
    return order;
}

// The flags split five lines into three for the store copy (soup, drink, cancelled dish) and four
// for the kitchen: soup and side on printer 1, grill and cancelled dish on printer 3. Option and
// round change the print but not this split.
TEST(KitchenItemFlagTicket, EveryCaseAsGolden)
{
    struct Case {
        const char* name;
        int option;
        bool firstRound;
        bool bellRange;
    };
    const Case cases[] = {
        {"kitchen_itemflag_new", 0, true, false},
        {"kitchen_itemflag_bill", 3, true, false},
        {"kitchen_itemflag_bell_added", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKitchenOrder order = FlaggedOrder();
        order.firstRound = c.firstRound;
        order.floor = 0;
        order.table = 99;
        order.tableName = QStringLiteral("판매창");
        const TKitchenPrintout out = KitchenItemFlagTicket(order, c.option, {c.bellRange, true});
        const QString name = QString::fromUtf8(c.name);
        ExpectGolden(name + QStringLiteral("_store"), out.store);
        ASSERT_EQ(out.tickets.size(), 2u) << "printers 1 and 3";
        for (const auto& [printer, ticket] : out.tickets)
            ExpectGolden(name + QStringLiteral("_p%1").arg(printer), ticket);
        ASSERT_TRUE(out.pages.has_value());
        EXPECT_EQ(out.pages->family, QStringLiteral("Korean1x2"));
        EXPECT_EQ(out.storeLines, 3) << "the counter's three lines";
    }
}

// Works through the combinations of flags on one order. Each step keeps the flags that the
// previous one left, so the steps can't be reordered or taken out singly. printsNothing and
// printStore are checked apart, since an order for the kitchen alone prints something and still
// has no store copy.
TEST(KitchenItemFlagTicket, EachLineGoesWhereItsOwnItemSays)
{
    TKitchenOrder order = FlaggedOrder();
    TKitchenPrintout out = KitchenItemFlagTicket(order, 0, {});
    EXPECT_FALSE(out.printsNothing);
    EXPECT_TRUE(out.printStore);
    const QString store = out.store.join(u'\n');
    EXPECT_TRUE(store.contains(QStringLiteral("된장찌개")));
    EXPECT_TRUE(store.contains(QStringLiteral("콜라")));
    EXPECT_FALSE(store.contains(QStringLiteral("계란말이"))) << "a kitchen-only item";
    EXPECT_TRUE(store.contains(QStringLiteral("!@New")));
    const QString first = out.tickets.at(1).join(u'\n');
    EXPECT_TRUE(first.contains(QStringLiteral("계란말이")));
    EXPECT_FALSE(first.contains(QStringLiteral("콜라")));
    EXPECT_TRUE(first.contains(QStringLiteral("!!New")));
    EXPECT_FALSE(first.contains(QStringLiteral("돼지갈비"))) << "routed to printer 3 only";
    EXPECT_EQ(out.tickets.at(3).value(0), strPadC(QStringLiteral("[주방 주문서] 순번:  42"), 42));
    EXPECT_EQ(out.tickets.at(3).last(), QString(24, u'='));
    EXPECT_EQ(out.store.last(), QStringLiteral("\x1b!") + QChar(0));

    // The first flagged line is for the counter only: the kitchen still gets
    // the lines whose items are flagged for it.
    for (TKitchenLine& line : order.lines)
        line.counterItem = false;
    order.lines[3].counterItem = true;
    out = KitchenItemFlagTicket(order, 0, {});
    EXPECT_EQ(out.storeLines, 1);
    EXPECT_EQ(out.tickets.size(), 2u);

    // Now the drink's counter flag is the last one standing: no tickets, but the store copy
    // remains.
    for (TKitchenLine& line : order.lines)
        line.kitchenItem = false;
    out = KitchenItemFlagTicket(order, 0, {});
    EXPECT_TRUE(out.tickets.empty()) << "counter only";
    EXPECT_TRUE(out.printStore);

    order.lines[3].counterItem = false;
    out = KitchenItemFlagTicket(order, 0, {});
    EXPECT_TRUE(out.printsNothing) << "no line's item is flagged";
    EXPECT_FALSE(out.printStore);

    // The soup is flagged for the kitchen again while no counter flag is left, which gives the one
    // ticket for printer 1.
    order.lines[0].kitchenItem = true;
    out = KitchenItemFlagTicket(order, 0, {});
    EXPECT_FALSE(out.printsNothing);
    EXPECT_FALSE(out.printStore) << "kitchen only: no store copy";
    EXPECT_EQ(out.tickets.size(), 1u);
}

} // namespace
