// The kitchen tickets end to end from the bill in memory: which printers get
// what (receipt printer and kitchen printers 1 and 3 on pseudo-terminals),
// the copy settings, the preview's choice, and failures.
#include "ReceiptTest.h"

#include "devices/PrintSpool.h"
#include "devices/SerialTestDevices.h"
#include "receipts/KitchenPrint.h"

#include <QTest>

namespace {

// Stands in for the preview dialog: it keeps what it was shown and returns the answer the test has
// set. An empty answer means closed without a choice. The two texts hold the last call, while
// presets grows by two numbers per call, store first and kitchen second.
class FakeKitchenPreview : public IKitchenPreview {
public:
    std::optional<TKitchenCopies> PreviewKitchen(const QStringList& store, const QStringList& ticket,
                                                 TKitchenCopies preset) override
    {
        shownStore = store;
        shownTicket = ticket;
        presets << preset.store << preset.kitchen;
        return answer;
    }
    std::optional<TKitchenCopies> answer;
    QStringList shownStore, shownTicket;
    QList<int> presets;
};

// The system printers: each drawn ticket as (position, font, lines).
class FakePagePrinter : public IKitchenPagePrinter {
public:
    void PrintPage(int position, const TKitchenPageFont& font, const QStringList& lines) override
    {
        // Throws before anything is recorded, so a refused page leaves the lists as they were. The
        // three lists otherwise grow together, and one index means the same page in each.
        if (refuse)
            throw std::runtime_error("no system printer at position " + std::to_string(position));
        positions << position;
        // Family and size are joined without a separator: "Korean1x2" at 13 points reads
        // "Korean1x213".
        fonts << font.family + QString::number(font.points);
        pages << lines.join(u'\n');
    }
    bool refuse = false;
    QList<int> positions;
    QStringList fonts, pages;
};

// One printer on a pseudo-terminal. The order of the members matters: they are destroyed from the
// last to the first, so the thread goes before the port assignment and the terminal it writes to.
struct TPrinter {
    Pty pty;
    std::unique_ptr<PortAssignment> port;
    std::unique_ptr<TMyPrintThread> thread;
};

// Sets up a bill with a dish for printer 1, a dish for printer 3 and a drink that isn't cooked,
// and three serial printers to catch the output. The fixture owns the threads, the preview and the
// page printer; the globals merely point at them.
class KitchenPrintTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        savedThreads_ = gCookeryThread;
        Open(receipt_, "COM7");
        gReceiptThread = receipt_.thread.get();
        gConfig.PeReceiptPort = QStringLiteral("COM7");
        Open(kitchen1_, "COM5");
        Open(kitchen3_, "COM6");
        // The port settings count from 0 and the threads from 1, so printer 1 is PeCookeryPort[0]
        // but gCookeryThread[1]. The port name and its thread must belong to the same printer.
        gConfig.PeCookeryPort[0] = QStringLiteral("COM5");   // printer 1
        gConfig.PeCookeryPort[2] = QStringLiteral("COM6");   // printer 3
        gCookeryThread[1] = kitchen1_.thread.get();
        gCookeryThread[3] = kitchen3_.thread.get();
        gConfig.PrCookery = true;
        gConfig.PrCookeryNode = u'0';
        gConfig.PrPreview = false;
        gConfig.startbell = 0;
        gConfig.endbell = 0;
        SetHeader({{"FL_NO", 1}, {"TBL_NO", 2}, {"CUST_CNT", 2}, {"LAST_OCNT", 0}});
        Dish(1, 1);
        Dish(2, 3);
        AddLine({{"ITEM_IDX", 3}, {"ITEM_NAME", QStringLiteral("콜라")}, {"COOK_ON", false}});
        InstallKitchenPreview(&preview_);
        InstallKitchenPagePrinter(&pages_);
    }
    // The globals are cleared here because the members they point at are destroyed right after
    // TearDown. A pointer left behind would outlive its thread or fake.
    void TearDown() override
    {
        InstallKitchenPreview(nullptr);
        InstallKitchenPagePrinter(nullptr);
        gReceiptThread = nullptr;
        gCookeryThread = savedThreads_;
        ReceiptTest::TearDown();
    }

    // Maps the port name to the terminal's slave side first, then creates the thread under that
    // name. The ASSERT leaves just this helper, so without a valid terminal the printer's thread
    // stays null.
    static void Open(TPrinter& p, const char* port)
    {
        ASSERT_TRUE(p.pty.valid());
        p.port = std::make_unique<PortAssignment>(port, p.pty.slave());
        p.thread = std::make_unique<TMyPrintThread>(QString::fromLatin1(port), 9600, false);
    }
    static void Dish(int idx, int printer)
    {
        AddLine({{"ITEM_IDX", idx}, {"ITEM_NAME", QStringLiteral("요리 %1").arg(idx)}, {"COOK_ON", true},
                 {"CPCHON", true}, {"CPNODE", printer}});
    }
    // Returns what the printer has received since the test began, not since the last call. An
    // empty queue doesn't yet mean that the bytes have arrived at the other end, hence the short
    // extra wait before reading.
    static QByteArray Printed(TPrinter& p)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.thread->PendingJobs() == 0; }, 10000));
        QTest::qWait(50);
        p.pty.readAvailable();
        return p.pty.received();
    }
    // Counts cut sequences, which makes one per printed copy in the layouts counted here. Like
    // Printed() it is a running total, so a test with several printouts compares differences or
    // expects sums.
    static int Tickets(TPrinter& p) { return int(Printed(p).count(QByteArray("\x1bi"))); }
    static QString Name(int, int) { return QStringLiteral("2번"); }
    bool Print(qint8 option = 0) { return PrintKitchenFromBill(*DM, QChar(u'0'), option, &Name); }

    TPrinter receipt_, kitchen1_, kitchen3_;
    FakeKitchenPreview preview_;
    FakePagePrinter pages_;
    TBoundedArray<TMyPrintThread*, 1, 20> savedThreads_;
};

TEST_F(KitchenPrintTest, EachPrinterGetsItsOwnLinesAndTheCounterTheStoreCopy)
{
    ASSERT_TRUE(Print());
    const QByteArray first = Printed(kitchen1_);
    const QByteArray third = Printed(kitchen3_);
    EXPECT_TRUE(first.contains(CodePage::toCp949(QStringLiteral("요리 1"))));
    EXPECT_FALSE(first.contains(CodePage::toCp949(QStringLiteral("요리 2"))));
    EXPECT_TRUE(third.contains(CodePage::toCp949(QStringLiteral("요리 2"))));
    EXPECT_FALSE(third.contains(CodePage::toCp949(QStringLiteral("콜라")))) << "not a kitchen line";
    // The opening sequence is a line of its own and so ends in CR LF like the text lines.
    EXPECT_TRUE(first.startsWith(QByteArray("\x1b!\x10\r\n"))) << first.left(20).toHex().toStdString();
    const QByteArray store = Printed(receipt_);
    EXPECT_TRUE(store.contains(CodePage::toCp949(QStringLiteral("매장 주문서"))));
    EXPECT_TRUE(store.contains(CodePage::toCp949(QStringLiteral("콜라"))));
}

// Options 4 and 5 print for the kitchen alone and 6 for the store alone, even though node 0 allows
// both; 0 and 3 leave the choice to the node. The totals are taken before each print, because the
// printers keep the output of the earlier cases.
TEST_F(KitchenPrintTest, CopySettingsChooseThePrinters)
{
    struct Case {
        char node;
        qint8 option;
        int store, kitchen;   // printouts on the receipt printer and on printer 1
    };
    const Case cases[] = {{'0', 0, 1, 1}, {'1', 0, 1, 0}, {'2', 0, 0, 1}, {'0', 4, 0, 1},
                          {'0', 5, 0, 1}, {'0', 6, 1, 0}, {'0', 3, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.node) + " option " + std::to_string(c.option));
        const int store = Tickets(receipt_), kitchen = Tickets(kitchen1_);
        gConfig.PrCookeryNode = QChar::fromLatin1(c.node);
        ASSERT_TRUE(Print(c.option));
        EXPECT_EQ(Tickets(receipt_) - store, c.store);
        EXPECT_EQ(Tickets(kitchen1_) - kitchen, c.kitchen);
    }
}

// Returning true matters here: printing switched off counts as done, and a caller must not report
// it as a failure.
TEST_F(KitchenPrintTest, KitchenPrintingOffPrintsNothing)
{
    gConfig.PrCookery = false;
    EXPECT_TRUE(Print());
    EXPECT_EQ(Tickets(receipt_), 0);
    EXPECT_EQ(Tickets(kitchen1_), 0);
}

// "COM" has no port number. Printer 1's ticket is left out without an error, the call still
// succeeds and printer 3 gets its own.
TEST_F(KitchenPrintTest, AShortPortSettingDropsOnlyItsTicket)
{
    gConfig.PeCookeryPort[0] = QStringLiteral("COM");
    ASSERT_TRUE(Print());
    EXPECT_EQ(Tickets(kitchen1_), 0);
    EXPECT_EQ(Tickets(kitchen3_), 1);
}

TEST_F(KitchenPrintTest, ThePreviewChoosesTheCopies)
{
    gConfig.PrPreview = true;
    preview_.answer = TKitchenCopies{2, 0};   // "매장 출력" with two copies
    ASSERT_TRUE(Print());
    // The preview opens with the copies the settings would have given, one and one.
    EXPECT_EQ(preview_.presets, (QList<int>{1, 1}));
    EXPECT_TRUE(preview_.shownTicket.join(u'\n').contains(QStringLiteral("요리 1"))) << "printer 1's ticket";
    EXPECT_EQ(Tickets(receipt_), 2);
    EXPECT_EQ(Tickets(kitchen1_), 0);

    // The kitchen number works as yes or no for this layout: 3 still prints each ticket once,
    // while the store number above gave two real copies.
    preview_.answer = TKitchenCopies{0, 3};   // "주방 출력": each ticket once
    ASSERT_TRUE(Print());
    EXPECT_EQ(Tickets(kitchen1_), 1);
    EXPECT_EQ(Tickets(kitchen3_), 1);

    // The totals stay at 1 and 2 from the prints before, and the call returns true: closing the
    // preview is no failure.
    preview_.answer.reset();   // closed without a choice
    ASSERT_TRUE(Print());
    EXPECT_EQ(Tickets(kitchen1_), 1);
    EXPECT_EQ(Tickets(receipt_), 2);
}

// Two tickets times countbill 2 makes four cuts on the receipt printer. Without a kitchen line
// this mode returns false, unlike the fire ticket, which returns true when it has nothing to
// print.
TEST_F(KitchenPrintTest, LayoutFivePrintsEveryTicketAtTheCounter)
{
    gConfig.countbill = 2;
    ASSERT_TRUE(PrintKitchenFromBill(*DM, QChar(u'5'), 0, &Name, 42));
    const QByteArray counter = Printed(receipt_);
    EXPECT_EQ(Tickets(receipt_), 4) << "printers 1 and 3, two copies each";
    EXPECT_EQ(counter.count(CodePage::toCp949(QStringLiteral("요리 1"))), 2);
    EXPECT_EQ(counter.count(CodePage::toCp949(QStringLiteral("요리 2"))), 2);
    EXPECT_TRUE(counter.contains(CodePage::toCp949(QStringLiteral("순번:42   [주방 주문서]"))));
    EXPECT_EQ(Tickets(kitchen1_), 0);

    DM->vtb_DTL.EmptyTable();
    AddLine({{"ITEM_NAME", QStringLiteral("콜라")}, {"COOK_ON", false}});
    EXPECT_FALSE(PrintKitchenFromBill(*DM, QChar(u'5'), 0, &Name, 43)) << "nothing for the kitchen";
}

// One stopped thread is enough to fail the whole call, although printers 1 and the counter still
// work.
TEST_F(KitchenPrintTest, AStoppedPrinterIsReportedAsAFailure)
{
    kitchen3_.thread->Stop();
    EXPECT_FALSE(Print());
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF604_Table.PrintKitcheRcpt Error:")));
}

} // namespace

namespace {

TEST_F(KitchenPrintTest, DrawnLayoutsPrintTheirTicketsOnSystemPrinters)
{
    gConfig.PcCookOD = 1;
    gConfig.PcKitchenOD = 2;
    ASSERT_TRUE(PrintKitchenFromBill(*DM, QChar(u'3'), 0, &Name, 42));
    // The position comes from the number in the port name, not from the printer's number: printer
    // 1 on COM5 prints at 5. Layout 3 prints each ticket once in spite of two kitchen copies.
    EXPECT_EQ(pages_.positions, (QList<int>{5, 6})) << "COM5 and COM6: positions 5 and 6, each once";
    EXPECT_EQ(pages_.fonts.value(0), QStringLiteral("Korean1x213"));
    EXPECT_TRUE(pages_.pages.value(0).contains(QStringLiteral("요리 1")));
    EXPECT_EQ(Tickets(kitchen1_), 0) << "nothing on the kitchen printer's port";
    EXPECT_TRUE(Printed(receipt_).contains(CodePage::toCp949(QStringLiteral(" 순번:42"))));

    pages_.positions.clear();
    ASSERT_TRUE(PrintKitchenFromBill(*DM, QChar(u'6'), 0, &Name, 43));
    // The order shows that a whole pass is repeated; copies made ticket by ticket would read 5, 5,
    // 6, 6.
    EXPECT_EQ(pages_.positions, (QList<int>{5, 6, 5, 6})) << "layout 6 repeats the pass per kitchen copy";

    pages_.positions.clear();
    ASSERT_TRUE(PrintKitchenFromBill(*DM, QChar(u'7'), 0, &Name, 44));
    EXPECT_EQ(pages_.positions, (QList<int>{5, 6, 5, 6})) << "printers 1 and 3 of the first four, twice";
}

// A line is fired when its check mark is set and RES_KC_CFM is "1"; the other two lines each miss
// one of these. None of them has a kitchen printer set, and the ticket still goes to printers 1 to
// 4, of which 1 and 3 have a port here.
TEST_F(KitchenPrintTest, TheFireTicketPrintsTheLinesFiredThisVisit)
{
    SetHeader({{"FL_NO", 1}, {"TBL_NO", 2}, {"CUST_CNT", 2}, {"LAST_OCNT", 1}});
    DM->vtb_DTL.EmptyTable();
    AddLine({{"ITEM_IDX", 1}, {"ITEM_NAME", QStringLiteral("스테이크")}, {"COOK_ON", true}, {"CLOSE_NO", 1},
             {"RES_KC_Chk", QStringLiteral("√")}, {"RES_KC_CFM", QStringLiteral("1")}});
    AddLine({{"ITEM_IDX", 2}, {"ITEM_NAME", QStringLiteral("수프")}, {"COOK_ON", true}, {"CLOSE_NO", 1},
             {"RES_KC_Chk", QStringLiteral("√")}, {"RES_KC_CFM", QStringLiteral("0")}});   // an earlier visit
    AddLine({{"ITEM_IDX", 3}, {"ITEM_NAME", QStringLiteral("샐러드")}, {"COOK_ON", true}, {"CLOSE_NO", 1},
             {"RES_KC_Chk", QStringLiteral(" ")}});   // marked and taken off
    ASSERT_TRUE(PrintCourseFireTicket(*DM, 0, &Name, 7));
    ASSERT_EQ(pages_.pages.size(), 2) << "printers 1 and 3 of the first four have a port";
    EXPECT_TRUE(pages_.pages[0].contains(QStringLiteral("Fire")));
    EXPECT_TRUE(pages_.pages[0].contains(QStringLiteral("스테이크")));
    EXPECT_FALSE(pages_.pages[0].contains(QStringLiteral("수프")));
    EXPECT_FALSE(pages_.pages[0].contains(QStringLiteral("샐러드")));

    DM->vtb_DTL.EmptyTable();
    pages_.pages.clear();
    ASSERT_TRUE(PrintCourseFireTicket(*DM, 0, &Name, 8));
    EXPECT_TRUE(pages_.pages.isEmpty()) << "nothing fired, nothing printed";
}

// The exception from the page printer doesn't reach the caller: it becomes a false result, and its
// message is put behind the form's text in the log.
TEST_F(KitchenPrintTest, AMissingSystemPrinterIsReportedAsAFailure)
{
    pages_.refuse = true;
    gConfig.PcKitchenOD = 1;
    EXPECT_FALSE(PrintKitchenFromBill(*DM, QChar(u'3'), 0, &Name, 42));
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF604_Table.PrintKitcheRcpt Error:no system printer")));
}

// Each form logs its failure under its own text: the item tickets of modes
// 1 and 4 and layout 7's resend have their own.
TEST_F(KitchenPrintTest, FailuresAreLoggedUnderTheirFormsTexts)
{
    // Both ways out are blocked at once: drawn modes 3 and 4 fail at the page printer, mode 1 at
    // printer 3's stopped thread on COM6. The message therefore also tells which way a mode took.
    pages_.refuse = true;
    kitchen3_.thread->Stop();
    gConfig.PcKitchenOD = 1;
    struct Case {
        char mode;
        bool saved;
        const char* text;
    };
    const Case cases[] = {
        {'3', false, "TF604_Table.PrintKitcheRcpt Error:no system printer"},
        {'4', false, "TF604_Table.PrintKitcheRcpt1 Error:no system printer"},
        {'1', false, "TF604_Table.PrintKitcheRcpt1 Error:the print thread of COM6 has stopped"},
        {'0', true, "TF604_Table.PrintKitcheRcpt2 Error:"},
        {'7', true, "TF604_Table.PrintKitcheRcpt 171 Error:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QChar mode = QChar::fromLatin1(c.mode);
        // The log keeps growing, so just the part added by this case is searched. Otherwise a text
        // logged by an earlier case could satisfy a later one.
        const qsizetype before = Home().Log().size();
        // A saved order is read from the local database, which this bill has not.
        EXPECT_FALSE(c.saved ? PrintKitchenFromSaved(*DM, mode, 1, 2, 1, &Name)
                             : PrintKitchenFromBill(*DM, mode, 0, &Name, 42));
        const QString logged = Home().Log().mid(before);
        EXPECT_TRUE(logged.contains(QString::fromUtf8(c.text))) << logged.toStdString();
    }
}

} // namespace

namespace {

// Without a local item master to read the flags from, the item-flag ticket
// fails before anything prints; with kitchen printing off it reads nothing.
TEST_F(KitchenPrintTest, TheItemFlagTicketFailsWhenTheItemsCannotBeRead)
{
    EXPECT_FALSE(PrintItemFlagTicket(*DM, 0, &Name, 42));
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF604_Table.PrintKitcheRcpt Error:")));
    EXPECT_EQ(Tickets(receipt_), 0);
    EXPECT_TRUE(pages_.pages.isEmpty());

    gConfig.PrCookery = false;
    // An unchanged log is the sign that the items weren't read, since the same read has just
    // failed and left an entry.
    const QString log = Home().Log();
    EXPECT_TRUE(PrintItemFlagTicket(*DM, 0, &Name, 43));
    EXPECT_EQ(Home().Log(), log);
}

} // namespace
