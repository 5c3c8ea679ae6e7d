// The kitchen tickets' data: which lines an option takes from the bill in
// memory and from a table's saved order, each line's printer, memos, cook
// type and the new/added decision, on both database engines.
#include "records/OpenOrderFixture.h"

#include "receipts/KitchenPrint.h"
#include "receipts/KitchenTicket.h"
#include "receipts/ReceiptStaff.h"
#include "receipts/TableBill.h"

namespace {

using TFields = std::vector<std::pair<QString, QVariant>>;

// Each test builds a bill in the in-memory tables: Head fills vtb_MST, Dish adds rows to vtb_DTL
// and Memo to vtb_MMO. Head has to run first, because Dish and Memo copy the floor and table
// number from it. The order is then read straight from memory with KitchenOrderFromBill, or saved
// with CloseSales and read back with KitchenOrderFromSaved or TableBillFromSaved.
class KitchenTicketTest : public OpenOrderTest {
protected:
    void SetUp() override
    {
        OpenOrderTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the tables are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Every row the helpers add carries this number. It is also the table number that, on
        // floor 0, marks the sale window's own bill.
        gConfig.PosID = QStringLiteral("99");
        ClearBill();
        // Emptied so that the two items below are the only known ones, which makes ZZZ an unknown
        // item in the routing test.
        DM->vtb_ITM.EmptyTable();
        DM->vtb_CMCD.EmptyTable();
        Item("A01", 2);
        Item("A02", 0);
        Code("59", "001", QStringLiteral("덜 익힘"));
        // Same code 001 under another group: a cook type looked up by code alone, without group
        // 59, could come back with this name.
        Code("58", "001", QStringLiteral("다른 분류"));
    }

    // IMJUPR is the printer configured for the item; 0 stands for none chosen, and the ticket then
    // goes to printer 1.
    static void Item(const char* code, int printer)
    {
        DM->vtb_ITM.Append();
        DM->vtb_ITM.FieldByName("IMITNB").SetAsString(QString::fromLatin1(code));
        DM->vtb_ITM.FieldByName("IMJUPR").SetAsInteger(printer);
        DM->vtb_ITM.Post();
    }
    static void Code(const char* group, const char* code, const QString& name)
    {
        DM->vtb_CMCD.Append();
        DM->vtb_CMCD.FieldByName("CDGUCD").SetAsString(QString::fromLatin1(group));
        DM->vtb_CMCD.FieldByName("CDSSCD").SetAsString(QString::fromLatin1(code));
        DM->vtb_CMCD.FieldByName("CDNAME").SetAsString(name);
        DM->vtb_CMCD.Post();
    }

    // Writes three different guest counts, 3 in all, 1 man and 2 women, so a mix-up of the fields
    // shows. lastRound is the number of rounds already closed: 0 makes the next ticket a first
    // round. The current row is edited, not appended, so the bill keeps a single head.
    static void Head(int floor, int table, int lastRound)
    {
        DM->vtb_MST.Edit();
        SetNumbers(DM->vtb_MST, floor, table);
        DM->vtb_MST.FieldByName("POS_NO").SetAsString(gConfig.PosID);
        DM->vtb_MST.FieldByName("CUST_CNT").SetAsInteger(3);
        DM->vtb_MST.FieldByName("CUST_CNT2").SetAsInteger(1);
        DM->vtb_MST.FieldByName("CUST_CNT3").SetAsInteger(2);
        DM->vtb_MST.FieldByName("LAST_OCNT").SetAsInteger(lastRound);
        DM->vtb_MST.FieldByName("vibrationbell").SetAsString(QStringLiteral("12"));
        DM->vtb_MST.Post();
    }

    // A kitchen line of the bill's table.
    static void Dish(int idx, const char* code, int closeNo, const TFields& more = {})
    {
        TVirtualTable& t = DM->vtb_DTL;
        t.Append();
        // Taken from the head, so the dish belongs to whichever table Head set last.
        SetNumbers(t, DM->vtb_MST.FieldByName("FL_NO").AsInteger(), DM->vtb_MST.FieldByName("TBL_NO").AsInteger());
        t.FieldByName("POS_NO").SetAsString(gConfig.PosID);
        t.FieldByName("ITEM_IDX").SetAsInteger(idx);
        t.FieldByName("ITEM_SEQ").SetAsInteger(idx);
        t.FieldByName("ITEM_CODE").SetAsString(QString::fromLatin1(code));
        t.FieldByName("ITEM_NAME").SetAsString(QStringLiteral("dish %1").arg(idx));
        t.FieldByName("ITEM_QTY").SetAsFloat(1);
        t.FieldByName("COOK_ON").SetAsBoolean(true);
        // The round in which the line was closed; 0 means it has not been sent with a round yet.
        t.FieldByName("CLOSE_NO").SetAsInteger(closeNo);
        // Applied after the defaults and before Post, so a test can add fields or override any
        // value set above.
        for (const auto& [name, value] : more)
            t.FieldByName(name).SetValue(value);
        t.Post();
    }

    static void Memo(int idx, const QString& text)
    {
        TVirtualTable& m = DM->vtb_MMO;
        m.Append();
        SetNumbers(m, DM->vtb_MST.FieldByName("FL_NO").AsInteger(), DM->vtb_MST.FieldByName("TBL_NO").AsInteger());
        m.FieldByName("POS_NO").SetAsString(gConfig.PosID);
        m.FieldByName("SEQ").SetAsInteger(m.RecordCount() + 1);
        // Ties the memo to the dish with this ITEM_IDX; 0 matches no dish and makes it a memo for
        // the whole table.
        m.FieldByName("ITEM_IDX").SetAsInteger(idx);
        m.FieldByName("MMO").SetAsString(text);
        m.Post();
    }

    // Keeps the order's own sequence, so comparing the result checks the sorting as well as the
    // choice of lines.
    static QList<int> Indexes(const TKitchenOrder& order)
    {
        QList<int> idx;
        for (const TKitchenLine& l : order.lines)
            idx << l.itemIdx;
        return idx;
    }

    // Stands in for the table naming callback. Floor and table stay readable in the result, so
    // swapped arguments would show: 1 and 4 give T1-4, not T4-1.
    static QString Name(int floor, int table) { return QStringLiteral("T%1-%2").arg(floor).arg(table); }
    // A fixed time handed to the readers, so results do not depend on the clock.
    const QDateTime now_{QDate(2026, 12, 16), QTime(13, 5)};
};

// A printer chosen on the line wins over the item's own, and printer 1 is used when neither gives
// a number above 0. The four dishes go through these cases in turn and end at printers 2, 5, 1 and
// 1.
TEST_P(KitchenTicketTest, BillLinesAreRoutedAndCarryTheirMemosAndCookType)
{
    Head(1, 4, 0);
    Dish(1, "A01", 0, {{"COOKTYPE", "001"}});           // the item's printer 2, a cook type
    // CPCHON switches the line's own choice on and CPNODE holds it, so 5 replaces the 2 configured
    // for A01.
    Dish(2, "A01", 0, {{"CPCHON", true}, {"CPNODE", 5}});   // chosen printer 5
    Dish(3, "ZZZ", 0);                                   // unknown item: printer 1
    Dish(4, "A02", 0);                                   // the item's printer 0: printer 1
    Memo(1, QStringLiteral("소스 따로"));
    Memo(0, QStringLiteral("빨리 주세요"));

    const TKitchenOrder order = KitchenOrderFromBill(*DM, 0, &Name, now_);
    // An ASSERT, because the checks below index into the lines and must not run on a shorter
    // vector.
    ASSERT_EQ(order.lines.size(), 4u);
    EXPECT_EQ(order.tableName, QStringLiteral("T1-4"));
    EXPECT_EQ(order.bell, QStringLiteral("12"));
    EXPECT_TRUE(order.firstRound);
    EXPECT_EQ(order.men, 1);
    EXPECT_EQ(order.women, 2);
    EXPECT_EQ(order.guests, 3);
    EXPECT_EQ(order.lines[0].Printer(), 2);
    EXPECT_EQ(order.lines[0].cookType, QStringLiteral("덜 익힘"));
    EXPECT_EQ(order.lines[0].memos, QStringList{QStringLiteral("소스 따로")});
    EXPECT_EQ(order.lines[1].Printer(), 5);
    EXPECT_EQ(order.lines[2].Printer(), 1);
    // The configured value stays 0 in the line; the fallback to 1 is made by Printer(), not
    // written back.
    EXPECT_EQ(order.lines[3].configuredPrinter, 0);
    EXPECT_EQ(order.lines[3].Printer(), 1);
    EXPECT_EQ(order.tableMemos, QStringList{QStringLiteral("빨리 주세요")});
}

TEST_P(KitchenTicketTest, OptionsChooseTheBillsLines)
{
    // Two rounds are closed, so every option below must report that this is not the first round.
    Head(2, 1, 2);
    Dish(1, "A01", 1);
    Dish(2, "A01", 2);
    Dish(3, "A01", 0);
    // Leaves only dish 1 visible. Dishes 2 and 3 are expected below all the same, so the reader
    // has to look past the filter and then put it back.
    DM->vtb_DTL.SetFilter([](const TRecordView& r) { return r.AsInteger("ITEM_IDX") == 1; });
    DM->vtb_DTL.SetFiltered(true);

    // With rounds 1, 2 and 0 on the lines, options 0 and 4 take just the unsent dish 3, while 1,
    // 3, 5 and 6 take the whole bill.
    const std::pair<int, QList<int>> cases[] = {{0, {3}}, {4, {3}}, {1, {1, 2, 3}}, {5, {1, 2, 3}}, {3, {1, 2, 3}},
                                                {6, {1, 2, 3}}};
    for (const auto& [option, lines] : cases) {
        const TKitchenOrder order = KitchenOrderFromBill(*DM, option, &Name, now_);
        EXPECT_EQ(Indexes(order), lines) << option;
        EXPECT_FALSE(order.firstRound);
    }
    EXPECT_TRUE(DM->vtb_DTL.Filtered()) << "the bill's filter is as it was";
    // One visible row proves that the filter's condition survived, not just its on/off switch.
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
}

TEST_P(KitchenTicketTest, TheSaleWindowsOwnBillIsTheSaleWindow)
{
    // Floor 0 with the POS number as table. The Name callback would give T0-99, so the expected
    // text shows that this case is settled without it.
    Head(0, 99, 0);
    Dish(1, "A01", 0);
    EXPECT_EQ(KitchenOrderFromBill(*DM, 0, &Name, now_).tableName, QStringLiteral("판매창"));
}

// Two rounds are saved one after the other: dishes 1 and 2, then dish 3. Unlike the same options
// on a bill in memory, options 1 and 5 here take only the newest round, and 6 takes all of them.
TEST_P(KitchenTicketTest, SavedOrderResendTakesTheLastRoundOnly)
{
    Head(1, 7, 0);
    Dish(1, "A01", 0);
    Dish(2, "A02", 0);
    Memo(2, QStringLiteral("맵게"));
    // Saving closes the round: the dishes added with CLOSE_NO 0 are stored as the table's first
    // round.
    ASSERT_TRUE(DM->CloseSales()) << Home().Log().toStdString();

    TKitchenOrder first = KitchenOrderFromSaved(*DM, 1, 7, 5, &Name, now_);
    EXPECT_EQ(Indexes(first), (QList<int>{1, 2}));
    EXPECT_TRUE(first.firstRound) << "one round closed: the lines are new";
    EXPECT_EQ(first.bell, QStringLiteral("12")) << "the table's own bell, kept with its order";
    EXPECT_EQ(first.lines[1].memos, QStringList{QStringLiteral("맵게")});
    EXPECT_EQ(first.lines[0].Printer(), 2);

    // The saved table is brought back into memory so that dish 3 joins dishes 1 and 2 as a second
    // round instead of starting a new order.
    ASSERT_TRUE(DM->LoadSales(1, 7, 0)) << Home().Log().toStdString();
    DM->vtb_DTL.SetFiltered(false);
    Dish(3, "A01", 0);
    ASSERT_TRUE(DM->CloseSales()) << Home().Log().toStdString();

    // Changed in memory and not saved. The resend must still show bell 12, which proves that it
    // reads the stored order rather than the current bill.
    DM->vtb_MST.Edit();
    DM->vtb_MST.FieldByName("vibrationbell").SetAsString(QStringLiteral("99"));   // another bill in memory
    DM->vtb_MST.Post();
    const TKitchenOrder resend = KitchenOrderFromSaved(*DM, 1, 7, 1, &Name, now_);
    EXPECT_EQ(resend.bell, QStringLiteral("12"));
    EXPECT_EQ(Indexes(resend), QList<int>{3});
    EXPECT_FALSE(resend.firstRound);
    EXPECT_EQ(resend.guests, 3);
    EXPECT_EQ(Indexes(KitchenOrderFromSaved(*DM, 1, 7, 6, &Name, now_)), (QList<int>{1, 2, 3}));
    // Option 0 on a bill means lines not sent yet, but a saved order has had its round closed, so
    // the newest round takes their place.
    const TKitchenOrder fresh = KitchenOrderFromSaved(*DM, 1, 7, 0, &Name, now_);
    EXPECT_EQ(Indexes(fresh), QList<int>{3}) << "a sub terminal's new round: the round just saved";
    EXPECT_FALSE(fresh.firstRound);
    // No order was saved for table 3-3; the reader answers with an empty order, and the caller has
    // to check for that.
    EXPECT_TRUE(KitchenOrderFromSaved(*DM, 3, 3, 6, &Name, now_).lines.empty()) << "a free table";
}

// A seat move saves the table once more, raising its round counter past the
// rounds its lines carry: the resend still prints the newest of them, and a
// table with nothing to print is a failure, never a silent success.
TEST_P(KitchenTicketTest, AResendAfterASeatMovePrintsTheLastRoundAndNothingIsAFailure)
{
    Head(1, 7, 0);
    Dish(1, "A01", 0);
    ASSERT_TRUE(DM->CloseSales()) << Home().Log().toStdString();
    QSqlQuery q(DM->LocalConnection());
    // Imitates the extra save of a seat move. The counter now stands one above the round on the
    // dish, so a search for lines whose round equals LAST_OCNT would find nothing.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TBLMST SET LAST_OCNT = LAST_OCNT + 1 WHERE FL_NO = 1 AND TBL_NO = 7")))
        << q.lastError().text().toStdString();

    const TKitchenOrder moved = KitchenOrderFromSaved(*DM, 1, 7, 5, &Name, now_);
    EXPECT_EQ(Indexes(moved), QList<int>{1});
    EXPECT_TRUE(moved.firstRound) << "still the table's first round";
    EXPECT_TRUE(PrintKitchenFromSaved(*DM, QChar(u'0'), 1, 7, 5, &Name)) << Home().Log().toStdString();
    EXPECT_FALSE(PrintKitchenFromSaved(*DM, QChar(u'0'), 3, 3, 5, &Name)) << "nothing to print";
    // The log entry names floor and table, which lets a failed print be traced to its table.
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("nothing to print for table 3-3"))) << Home().Log().toStdString();
}

TEST_P(KitchenTicketTest, TableBillNamesTheOrdererWhenTheStaffListsHaveThem)
{
    Head(1, 8, 0);
    // The price includes the tax, so the tax is one eleventh of it: 11000 / 11 = 1000, the amount
    // expected on the printed bill.
    Dish(1, "A01", 0, {{"ITEM_PRICE", 11000}, {"VAT_ON", true}, {"INCVAT_ON", true}, {"CASHER", "0007"}});
    ASSERT_TRUE(DM->CloseSales()) << Home().Log().toStdString();
    // The staff lists are globals shared with other tests. They are put back before the first
    // check, so a failing ASSERT cannot leave the test's values behind.
    const QStringList savedIds = pslAdnb, savedNames = pslName;
    // Two parallel lists: the position of a number in pslAdnb is the position of its name in
    // pslName, so 0007 leads to the second name.
    pslAdnb = QStringList{QStringLiteral("0001"), QStringLiteral("0007")};
    pslName = QStringList{QStringLiteral("가"), QStringLiteral("나직원")};
    const TTableBill known = TableBillFromSaved(*DM, 1, 8, QStringLiteral("8번"), now_);
    pslAdnb = QStringList{QStringLiteral("0001")};
    pslName = QStringList{QStringLiteral("가")};
    const TTableBill added = TableBillFromSaved(*DM, 1, 8, QStringLiteral("8번"), now_);
    pslAdnb = savedIds;
    pslName = savedNames;

    EXPECT_EQ(known.orderer, QStringLiteral("나직원"));
    EXPECT_TRUE(added.orderer.isEmpty()) << "staff added since start-up: no name, the bill still prints";
    ASSERT_EQ(known.lines.size(), 1u);
    EXPECT_EQ(known.lines[0].price, Currency(11000));
    EXPECT_TRUE(TableBillLines(known).join(u'\n').contains(QStringLiteral("부 가 세        1,000")));
}

// Staff the lists do not hold (no guest window opened since the start) are
// named from the store's staff table.
TEST_P(KitchenTicketTest, TableBillNamesTheOrdererFromTheStaffTableOtherwise)
{
    Head(1, 8, 0);
    Dish(1, "A01", 0, {{"ITEM_PRICE", 11000}, {"CASHER", "00000777"}});
    ASSERT_TRUE(DM->CloseSales()) << Home().Log().toStdString();
    QSqlQuery q(DM->LocalConnection());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIPUSR, ABNAME) "
                                      "VALUES ('9999', '00000777', '9999', '777', '박직원')")))
        << q.lastError().text().toStdString();
    const QStringList savedIds = pslAdnb, savedNames = pslName;
    // Emptied so that the name can come only from the F0050 row inserted above, whose UIADNB
    // equals the dish's CASHER.
    pslAdnb.clear();
    pslName.clear();
    const TTableBill bill = TableBillFromSaved(*DM, 1, 8, QStringLiteral("8번"), now_);
    pslAdnb = savedIds;
    pslName = savedNames;
    EXPECT_EQ(bill.orderer, QStringLiteral("박직원"));
}

// The item-flag ticket's flags: each line's own item in the local item master
// of this company and store; an item without a row there has none.
TEST_P(KitchenTicketTest, ItemFlagsComeFromTheLocalItemMaster)
{
    QSqlQuery q(DM->LocalConnection());
    // IMCOUNTFL becomes counterItem and IMJUFL becomes kitchenItem. A01 to A03 cover the
    // combinations 10, 01 and 11; A04 has both flags set but under company 8888, so it must read
    // as 00.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMCOUNTFL, IMJUFL) VALUES "
                                      "('9999', '9999', 'A01', 1, 0), ('9999', '9999', 'A02', 0, 1), "
                                      "('9999', '9999', 'A03', 1, 1), ('8888', '9999', 'A04', 1, 1)")))
        << q.lastError().text().toStdString();
    Head(0, 99, 0);
    // The row count plus one numbers the dishes 1 to 6. A01 comes twice to show that a repeated
    // item gets its flags on both lines.
    for (const char* code : {"A01", "A02", "A03", "A04", "A05", "A01"})
        Dish(DM->vtb_DTL.RecordCount() + 1, code, 0);
    TKitchenOrder order = KitchenOrderFromBill(*DM, 0, &Name, now_);
    // A separate step that fills the flags into the existing lines, so it needs the finished order
    // and a non-const object.
    ReadItemFlags(*DM, order);
    QStringList flags;
    for (const TKitchenLine& line : order.lines)
        flags << QStringLiteral("%1%2").arg(int(line.counterItem)).arg(int(line.kitchenItem));
    EXPECT_EQ(flags, (QStringList{"10", "01", "11", "00", "00", "10"})) << "A04 is another company's, A05 unknown";
}

// The system printers: each drawn ticket as its position, font and text.
class TDrawnPages : public IKitchenPagePrinter {
public:
    // Puts position, font family and size on a first line of their own, so a test can check the
    // drawing target with startsWith and the ticket's text with contains.
    void PrintPage(int position, const TKitchenPageFont& font, const QStringList& lines) override
    {
        pages << QStringLiteral("%1 %2 %3\n").arg(position).arg(font.family).arg(font.points) + lines.join(u'\n');
    }
    QStringList pages;
};

// A sub terminal's request (the link's CKPRC, option 5): the saved order's
// last round on this terminal's printers; in layouts 3 and 4 drawn on the
// system printer that the kitchen printer's port setting names.
TEST_P(KitchenTicketTest, ASubTerminalsRequestIsDrawnInLayoutsThreeAndFour)
{
    Head(1, 7, 0);
    Dish(1, "A01", 0);   // kitchen printer 2
    ASSERT_TRUE(DM->CloseSales()) << Home().Log().toStdString();
    TDrawnPages drawn;
    // The printing code is handed a pointer to this local object, so it is taken out again at the
    // end of the test, before the object goes out of scope.
    InstallKitchenPagePrinter(&drawn);
    // The ports are counted from 0, so index 1 belongs to kitchen printer 2, the one A01 is routed
    // to. COM5 then selects system printer position 5, the leading 5 in both expected pages.
    gConfig.PeCookeryPort[1] = QStringLiteral("COM5");
    const std::pair<char, const char*> cases[] = {{'3', "5 Korean1x2 13"}, {'4', "5 Korean2x2 19"}};
    for (const auto& [mode, page] : cases) {
        SCOPED_TRACE(mode);
        drawn.pages.clear();
        EXPECT_TRUE(PrintSubTerminalOrder(*DM, QChar::fromLatin1(mode), 1, 7, 5, &Name)) << Home().Log().toStdString();
        ASSERT_EQ(drawn.pages.size(), 1);
        EXPECT_TRUE(drawn.pages[0].startsWith(QString::fromLatin1(page))) << drawn.pages[0].toStdString();
        EXPECT_TRUE(drawn.pages[0].contains(QStringLiteral("dish 1")));
    }
    drawn.pages.clear();
    // The call succeeds although no page is drawn, so the return value alone does not tell which
    // way the ticket went.
    EXPECT_TRUE(PrintSubTerminalOrder(*DM, QChar(u'7'), 1, 7, 5, &Name)) << "the default layout for any other mode";
    EXPECT_TRUE(drawn.pages.isEmpty()) << "the default layout goes to the printer's port";
    InstallKitchenPagePrinter(nullptr);
}

// Supplies the database engines as parameters; the TEST_P bodies above run once for each of them.
KV_DATABASE_TEST_SUITE(KitchenTicketTest);

} // namespace
