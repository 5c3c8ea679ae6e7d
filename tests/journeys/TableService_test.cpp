// A waiter's table at the demo store's restaurant till (terminal 11): open a
// free table for two guests, order two dishes, leave the order saved, come
// back to it, and take the money; what the shop keeps at each step. The
// order rounds print on the kitchen printer (COM2, a pseudo-terminal).
#include "Journey.h"

#include "platform/CodePage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class TableService : public Journey {
protected:
    void SetUp() override
    {
        Journey::SetUp();
        if (HasFatalFailure())
            return;
        till.Install(office.Port(), office.TerminalKey(), office.UpdatePublicKey(), QStringLiteral("11"));
        ASSERT_TRUE(kitchen.valid());
        till.AssignPort(QStringLiteral("COM2"), kitchen.slave());
        // As scripts/run sets it up: the restaurant's till is its shop's main terminal.
        QFile install(till.Home() + QStringLiteral("/install.ini"));
        ASSERT_TRUE(install.open(QIODevice::Append));
        install.write("LinkRole=2\n");
    }

    // The kitchen printer's next ticket, up to and including its paper cut;
    // empty when none comes in time.
    QByteArray KitchenTicket(int timeoutMs = 20000)
    {
        static const QByteArray cut("\x1bi\r\n");
        const QDeadlineTimer deadline(timeoutMs);
        qsizetype at = -1;
        while ((at = kitchen.received().indexOf(cut, kitchenRead_)) < 0 && !deadline.hasExpired()) {
            kitchen.readAvailable();
            QThread::msleep(20);
        }
        if (at < 0)
            return {};
        const QByteArray ticket = kitchen.received().mid(kitchenRead_, at + cut.size() - kitchenRead_);
        kitchenRead_ = at + cut.size();
        return ticket;
    }

    // The sale screen left with "인쇄하고저장": the round is saved and printed.
    void SendRound()
    {
        till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
        till.Press(QStringLiteral("F610_PRINTOPTION/BTN_YES"));
        ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
    }

    // A dish of the meals (식사, 찌개/덮밥: its button is the menu's place);
    // meals go to the kitchen.
    void Meal(const QString& caption)
    {
        till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=식사"));
        till.Press(QStringLiteral("F601_Sale/pnl_TypeB/btn_MenuB1"));
        Ring(caption);
    }

    Pty kitchen;
    qsizetype kitchenRead_ = 0;

    void OpenMap()
    {
        StartTill();
        LogIn();
        OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    }

    // The open order of floor 1, table 3, as the till keeps it.
    TRows Header() const
    {
        return till.Rows(QStringLiteral("SELECT CUST_CNT, BILL_AMT, LAST_OCNT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3"));
    }
    TRows Lines() const
    {
        return till.Rows(QStringLiteral(
            "SELECT ITEM_NAME, ITEM_QTY, CLOSE_NO FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3 ORDER BY ITEM_SEQ"));
    }
};

TEST_F(TableService, ATableIsOpenedOrderedLeftReopenedAndPaid)
{
    OpenMap();
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_Table/tile_1_12"))) << "the store's floor of twelve tables";
    EXPECT_EQ(till.Count(QStringLiteral("TBLCNF")), 12);

    // A free table: how many guests, then the sale screen on its order page.
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F621_TblCustInfo/edt_People")));
    till.Press(QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Type(QStringLiteral("2"), QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale"))) << till.Windows().join(u',').toStdString();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/pnn_BILL_AMT"), QStringLiteral("9,000")));

    // Leaving the sale screen saves the round without printing; the main
    // terminal asks no other terminal to print.
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    till.Press(QStringLiteral("F610_PRINTOPTION/BTN_NO"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
    const TRows header = Eventually([this] { return Header(); });
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header.first().value(QStringLiteral("CUST_CNT")).toInt(), 2);
    EXPECT_EQ(header.first().value(QStringLiteral("BILL_AMT")).toDouble(), 9000);
    EXPECT_EQ(header.first().value(QStringLiteral("LAST_OCNT")).toInt(), 1);
    const TRows lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value(QStringLiteral("ITEM_NAME")).toString(), QStringLiteral("에스프레소"));
    EXPECT_EQ(lines[1].value(QStringLiteral("ITEM_NAME")).toString(), QStringLiteral("콜드브루"));
    EXPECT_EQ(lines[1].value(QStringLiteral("CLOSE_NO")).toInt(), 1);

    // Back at the table: its pop-up, the order as it was; left unchanged.
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_ADD"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/pnn_BILL_AMT"), QStringLiteral("9,000")));
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    till.Press(QStringLiteral("F610_PRINTOPTION/BTN_IGNORE"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
    EXPECT_EQ(Lines().size(), 2);

    // The table's order list: its two lines and their total.
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_ORDERCONTENT"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F618_TblOrdList/grid")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F618_TblOrdList/lb_Total"), QStringLiteral("9,000")));
    till.Press(QStringLiteral("F618_TblOrdList/TavroTrnBtn1"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F618_TblOrdList")));
    EXPECT_FALSE(till.Shows(QStringLiteral("TF401_Dialog/lb_Message"), 500)) << "no kitchen-link message on the main terminal";

    // Paid in cash from the pop-up: the sale is stored and the table is free.
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_END"));
    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT SHAMT FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 9000);
    EXPECT_EQ(office.Count(QStringLiteral("F4101")), 2);
    const TRows freed = Eventually([this] {
        return Header().isEmpty() ? TRows{QVariantMap{{QStringLiteral("free"), true}}} : TRows{};
    });
    EXPECT_FALSE(freed.isEmpty()) << "the paid table's open order stays";
    EXPECT_EQ(Lines().size(), 0);
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF604_Table:3번")));
}

TEST_F(TableService, OrderRoundsPrintTheirKitchenTickets)
{
    OpenMap();
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Type(QStringLiteral("2"), QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    Meal(QStringLiteral("김치찌개"));
    Meal(QStringLiteral("비빔밥"));
    SendRound();

    // The first round: both dishes, new, in the kitchen; at the counter the
    // round's bill with the tickets, then the table's bill from its saved
    // order (the terminal prints the bill with every round).
    const QByteArray first = KitchenTicket();
    ASSERT_FALSE(first.isEmpty()) << "no kitchen ticket; the till's log:\n" << till.Log().toStdString();
    ExpectGolden(first, QStringLiteral("table_kitchen_first_round"));
    ExpectGolden(PrintedUntilCut(), QStringLiteral("table_round_bill_first_round"));
    const QByteArray tableBill = PrintedUntilCut();
    ExpectGolden(tableBill, QStringLiteral("table_bill_first_round"));
    EXPECT_TRUE(tableBill.contains(CodePage::toCp949(QStringLiteral("                     부 가 세        1,545"))))
        << "VAT of 17,000 won VAT included";
    EXPECT_EQ(Eventually([this] { return Lines(); }).size(), 2);

    // A second round at the same table: only the added dish, marked so.
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_ADD"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    Meal(QStringLiteral("된장찌개"));
    SendRound();
    const QByteArray second = KitchenTicket();
    ASSERT_FALSE(second.isEmpty()) << "no kitchen ticket for the second round";
    ExpectGolden(second, QStringLiteral("table_kitchen_second_round"));
    PrintedUntilCut();   // the round's own bill
    EXPECT_TRUE(PrintedUntilCut().contains(CodePage::toCp949(QStringLiteral("                     주문금액       25,000"))))
        << "the table's bill holds all three dishes";
    EXPECT_EQ(Lines().size(), 3);
    EXPECT_EQ(Header().first().value(QStringLiteral("LAST_OCNT")).toInt(), 2);
    EXPECT_TRUE(KitchenTicket(1000).isEmpty()) << "one ticket per round";
}

// With the print preview on, a round's tickets are shown first: the store
// copy and the kitchen ticket side by side; 주방 출력 prints the kitchen's
// alone, and the table's order is saved all the same.
TEST_F(TableService, TheKitchenPreviewShowsTheRoundAndPrintsTheKitchensCopy)
{
    office.Write(QStringLiteral("UPDATE F0000 SET PRPreview = 1, PROrdRcpt = 0 WHERE SCPOID = '11'"));
    OpenMap();
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Type(QStringLiteral("2"), QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    Meal(QStringLiteral("김치찌개"));
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    till.Press(QStringLiteral("F610_PRINTOPTION/BTN_YES"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F615_Preview/Memo2"))) << till.Windows().join(u',').toStdString();
    EXPECT_TRUE(till.Text(QStringLiteral("F615_Preview/Memo2")).contains(QStringLiteral("김치찌개")))
        << till.Text(QStringLiteral("F615_Preview/Memo2")).toStdString();
    EXPECT_TRUE(till.Text(QStringLiteral("F615_Preview/Memo1")).contains(QStringLiteral("김치찌개")));
    EXPECT_TRUE(KitchenTicket(500).isEmpty()) << "nothing prints while the preview is open";
    till.Press(QStringLiteral("F615_Preview/btn_Kitchen"));   // 주방 출력
    ASSERT_TRUE(till.Gone(QStringLiteral("F615_Preview")));

    const QByteArray ticket = KitchenTicket();
    EXPECT_TRUE(ticket.contains(CodePage::toCp949(QStringLiteral("김치찌개")))) << "the kitchen's copy";
    EXPECT_EQ(Eventually([this] { return Lines(); }).size(), 1);
    EXPECT_TRUE(till.Log().contains(QStringLiteral("주방 출력")));
}

// A dish whose ticket went to the kitchen is taken back at the table: it
// stays on the order cancelled, the kitchen gets a cancel ticket, and the paid
// sale keeps it as a kitchen cancellation (the report's "주방취소조회").
TEST_F(TableService, ADishTakenBackAfterItsTicketIsStoredAsAKitchenCancellation)
{
    OpenMap();
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Type(QStringLiteral("2"), QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    Meal(QStringLiteral("김치찌개"));
    Meal(QStringLiteral("비빔밥"));
    SendRound();
    ASSERT_FALSE(KitchenTicket().isEmpty()) << "no kitchen ticket; the till's log:\n" << till.Log().toStdString();

    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_ADD"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    till.Press(QStringLiteral("F601_Sale/BTN_DELETE"));   // 삭제 on the current line
    SendRound();
    const QByteArray cancelTicket = KitchenTicket();
    EXPECT_TRUE(cancelTicket.contains(CodePage::toCp949(QStringLiteral("취소")))) << "the kitchen hears of it";
    const TRows kept = Eventually([this] {
        return till.Rows(QStringLiteral("SELECT ITEM_QTY FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3 AND ITEM_QTY < 0"));
    });
    ASSERT_EQ(kept.size(), 1) << "the taken-back dish stays on the order";

    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_END"));
    const TRows lines = Eventually([this] {
        return office.Rows(QStringLiteral("SELECT SDITNB, SDQTY, SDAMT, SDOCFL FROM F4101 ORDER BY SDOCFL"));
    });
    ASSERT_EQ(lines.size(), 2) << till.Log().toStdString();
    EXPECT_EQ(lines[0].value(QStringLiteral("SDOCFL")).toInt(), 0);
    EXPECT_EQ(lines[0].value(QStringLiteral("SDQTY")).toDouble(), 1.0);
    EXPECT_EQ(lines[1].value(QStringLiteral("SDOCFL")).toInt(), 1) << "stored as taken back after the kitchen";
    EXPECT_EQ(lines[1].value(QStringLiteral("SDQTY")).toDouble(), -1.0);
    EXPECT_EQ(lines[1].value(QStringLiteral("SDAMT")).toDouble(), 0.0);
    const TRows sale = office.Rows(QStringLiteral("SELECT SHAMT FROM F4100"));
    ASSERT_EQ(sale.size(), 1);
    EXPECT_EQ(sale.first().value(QStringLiteral("SHAMT")).toDouble(), lines[0].value(QStringLiteral("SDAMT")).toDouble())
        << "only the dish served is paid";
}

// A restaurant serving in courses (kitchen-ticket layout 7): the kitchen
// tickets are drawn on the system printer that kitchen printer 1's port
// (COM2: position 2) names, here a folder of PDF files; the store copies and
// the table's bill print on the receipt printer.
TEST_F(TableService, ACourseIsFiredAndTheTableBilled)
{
    office.Write(QStringLiteral("UPDATE F0000 SET SCKMTY = '7', PROrdRcpt = 0, CountCookOD = 1, CountKitchenOD = 1 "
                                "WHERE SCPOID = '11'"));
    QTemporaryDir pages;
    ASSERT_TRUE(pages.isValid());
    till.AssignPagePrinter(2, pages.path());
    auto drawn = [&pages](int count) {
        return Eventually([&] {
            TRows files;
            for (const QString& name : QDir(pages.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files))
                files.append(QVariantMap{{QStringLiteral("name"), name}});
            return files.size() >= count ? files : TRows{};
        });
    };
    OpenMap();
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Type(QStringLiteral("2"), QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    Meal(QStringLiteral("김치찌개"));
    Meal(QStringLiteral("비빔밥"));
    // The first dish fired at once: a double tap on its bill line marks it.
    till.DoublePress(QStringLiteral("F601_Sale/tgd_SaleItems"), QPoint(100, 40));
    SendRound();

    // The round's store copy with its order number large and reversed, then
    // the fire ticket's; the kitchen's two tickets drawn as pages.
    const QByteArray round = PrintedUntilCut();
    ExpectGolden(round, QStringLiteral("table_course_round_store"));
    EXPECT_TRUE(round.contains(QByteArray("\x1b!0\x1d" "B\x01")));
    const QByteArray fire = PrintedUntilCut();
    ExpectGolden(fire, QStringLiteral("table_course_fire_store"));
    const TRows marked = Eventually([this] {
        return till.Rows(QStringLiteral("SELECT ITEM_NAME FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3 AND RES_KC_CHK = ?"),
                         {QStringLiteral("√")});
    });
    ASSERT_EQ(marked.size(), 1) << "the fire mark is kept with the order";
    EXPECT_EQ(marked.first().value(QStringLiteral("ITEM_NAME")).toString(), QStringLiteral("김치찌개"));
    EXPECT_TRUE(fire.contains(CodePage::toCp949(QStringLiteral("김치찌개"))));
    EXPECT_FALSE(fire.contains(CodePage::toCp949(QStringLiteral("비빔밥")))) << "only the fired dish";
    EXPECT_EQ(drawn(2).size(), 2) << "the round's ticket and the fire ticket";
    QFile first(pages.filePath(QStringLiteral("ticket-1.pdf")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_TRUE(first.read(5) == "%PDF-");
    EXPECT_TRUE(KitchenTicket(1000).isEmpty()) << "nothing goes to the kitchen printer's port in this layout";

    // The pop-up's bill: the table's saved order with its VAT lines.
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/btn_Bill"));
    const QByteArray bill = PrintedUntilCut();
    ExpectGolden(bill, QStringLiteral("table_course_bill"));
    EXPECT_TRUE(bill.contains(CodePage::toCp949(QStringLiteral("계  산  서"))));
    EXPECT_TRUE(bill.contains(CodePage::toCp949(QStringLiteral("부 가 세"))));

    // The pop-up's resend: the last round again, its store copy headed so,
    // its ticket drawn once more.
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/tib_Resend"));
    const QByteArray resend = PrintedUntilCut();
    ExpectGolden(resend, QStringLiteral("table_course_resend_store"));
    EXPECT_TRUE(resend.contains(CodePage::toCp949(QStringLiteral("매장 주문서(재전송)"))));
    EXPECT_EQ(drawn(3).size(), 3);
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF604_POPUPMENU:주방 재전송")));
}

TEST_F(TableService, AGuestReservesTwoTablesForTheEvening)
{
    OpenMap();
    till.Press(QStringLiteral("F604_Table/BTN_BOOKLIST"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F620_BookList/btn_Book")));
    till.Press(QStringLiteral("F620_BookList/btn_Book"));
    till.Press(QStringLiteral("F620_BookList/edt_Customername"));
    till.Type(QStringLiteral("홍길동"), QStringLiteral("F620_BookList/edt_Customername"));
    till.Press(QStringLiteral("F620_BookList/edt_Contact"));
    till.Type(QStringLiteral("01012345678"), QStringLiteral("F620_BookList/edt_Contact"));
    till.Press(QStringLiteral("F620_BookList/edt_Number"));
    till.Type(QStringLiteral("4"), QStringLiteral("F620_BookList/edt_Number"));
    till.Type(QStringLiteral("3"), QStringLiteral("F620_BookList/combo_Alum"));

    // The picker: tables 3 and 5 of the floor.
    till.Press(QStringLiteral("F620_BookList/btn_Tables"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_Table2/Pnl_0_2")));
    till.Press(QStringLiteral("F604_Table2/Pnl_0_2"));
    till.Press(QStringLiteral("F604_Table2/Pnl_0_4"));
    till.Press(QStringLiteral("F604_Table2/btn_Input"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F604_Table2")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F620_BookList/edt_Reservation"), QStringLiteral("1\\3|1\\5")));

    till.Press(QStringLiteral("F620_BookList/btn_Regist"));
    const TRows booked = Eventually([this] {
        return till.Rows(QStringLiteral("SELECT OBJUMU, OBTEL, OBCNT, OBYTNB, OBYMSG, OBPOID FROM F4104"));
    });
    ASSERT_EQ(booked.size(), 1) << till.Log().toStdString();
    EXPECT_EQ(booked.first().value(QStringLiteral("OBJUMU")).toString(), QStringLiteral("홍길동"));
    EXPECT_EQ(booked.first().value(QStringLiteral("OBTEL")).toString(), QStringLiteral("01012345678"));
    EXPECT_EQ(booked.first().value(QStringLiteral("OBCNT")).toInt(), 4);
    EXPECT_EQ(booked.first().value(QStringLiteral("OBYTNB")).toString(), QStringLiteral("1\\3|1\\5"));
    EXPECT_EQ(booked.first().value(QStringLiteral("OBYMSG")).toInt(), 30);
    EXPECT_EQ(booked.first().value(QStringLiteral("OBPOID")).toString(), QStringLiteral("11"));
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF620_BookList:등 록")));
}

} // namespace
