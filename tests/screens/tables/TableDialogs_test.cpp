// The table map's dialogs: the order list and the restore dialog, the
// settled bills and the sales state, reached from the map and its pop-up.
#include "TableMapTest.h"

#include "screens/tables/TableSettleFigures.h"
#include "screens/tables/u604_PopupMenu.h"
#include "screens/tables/u604_TableRestore.h"
#include "screens/tables/u618_TblOrdList.h"
#include "screens/tables/u622_TblSettInfo.h"
#include "screens/tables/u623_TblSettState.h"

#include <QLabel>
#include <QTableWidget>
#include <QTimer>

namespace {

// Fixture that writes orders, their backup copies and settled bills straight into the tables, as
// if other terminals had left them, and then opens the dialogs. The clock stands at 13:20 and the
// seeded orders date from 12:05, so elapsed times are fixed. Most of the dialogs close before the
// test's checks run, so their handlers copy out what they showed.
class TableDialogs : public TableMapTest {
protected:
    void SetUp() override
    {
        TableMapTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Home().clock.time = QDateTime(QDate(2026, 12, 16), QTime(13, 20));
    }

    // Lines of a table as another terminal leaves them, into the open-order
    // table or its backup copy.
    void Lines(const QString& table, int floor, int tableNo, int count, int firstIndex = 1, double qty = 1)
    {
        // Lines are numbered on from firstIndex, and the name carries the same number, so a
        // restored line can be recognised. The amount is 1500 whatever the quantity is. The
        // table's name is put into the text because SQL cannot bind a name as a parameter.
        for (int k = 0; k < count; ++k)
            Local(QStringLiteral("INSERT INTO %1 (FL_NO, TBL_NO, POS_NO, ITEM_IDX, ITEM_SEQ, ITEM_CODE, ITEM_NAME, "
                                 "ITEM_QTY, ITEM_PRICE, TTAMT, CASHER, COOKTYPE, ORD_DT, CLOSE_NO, CANCEL_ON) "
                                 "VALUES (?, ?, '99', ?, ?, '000006', ?, ?, 1500, 1500, '', '', ?, 1, 0)")
                      .arg(table),
                  {floor, tableNo, firstIndex + k, firstIndex + k, QStringLiteral("줄%1").arg(firstIndex + k), qty,
                   QDateTime(QDate(2026, 12, 16), QTime(12, 5))});
    }

    void Header(const QString& table, int floor, int tableNo)
    {
        Local(QStringLiteral("INSERT INTO %1 (FL_NO, TBL_NO, POS_NO, SALE_SDT, TBL_TYPE, CUST_CNT, BILL_AMT, JOIN_ON, "
                             "JOIN_NB) VALUES (?, ?, '99', ?, 0, 1, 1500, 0, 0)")
                  .arg(table),
              {floor, tableNo, QDateTime(QDate(2026, 12, 16), QTime(12, 5))});
    }

    // A settled bill of the day: its header and one cash payment.
    void SettledBill(int number, int amount, int guests, const QString& time, int floor = 1, int table = 3,
                     const QString& kind = QStringLiteral("001"))
    {
        // A negative amount makes the bill a return, stored with type 010 instead of 001.
        Local(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHAMT, SHDAMT, "
                             "SHSAMT, SHCUAT, SHKAMT, SHBAMT, SHCCNT, SHFLR, SHTANB, SHENTM, SHPNTY) "
                             "VALUES ('9999', '9999', '99', '20261216', ?, ?, ?, 0, 0, 0, ?, 0, ?, ?, ?, '120500', ?)"),
              {number, time, amount, amount, guests, floor, table,
               amount < 0 ? QStringLiteral("010") : QStringLiteral("001")});
        // One payment covers the whole bill, so the payment and the header always carry the same
        // amount, negative for a return.
        Local(QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                             "VALUES ('9999', '9999', '99', '20261216', ?, 1, ?, ?)"),
              {number, kind, amount});
    }
};

TEST_P(TableDialogs, TheOrderListPagesTenRowsAtATime)
{
    Header(QStringLiteral("TBLMST"), 1, 2);
    Lines(QStringLiteral("TBLDTL"), 1, 2, 25, 1, 0.5);
    TF618_TblOrdList list;
    // Floor and table have to be set before FormShow, which loads the lines for them.
    list.gi_FlNo = 1;
    list.gi_TbNo = 2;
    list.FormShow();
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 25);
    EXPECT_EQ(list.grid->item(0, 1)->text(), QStringLiteral("1-2"));
    // Ordered at 12:05 and looked at 13:20, so the line has been open for 1 hour 15 minutes.
    EXPECT_EQ(list.grid->item(0, 2)->text(), QStringLiteral("12:05(01:15)"));
    EXPECT_EQ(list.grid->item(0, 4)->text(), QStringLiteral("0.5")) << "a fraction shows in the order list";
    // 25 lines of 1,500 each. The total adds the stored amounts and does not multiply by the
    // quantity of 0.5.
    EXPECT_EQ(list.lb_Total->text(), QStringLiteral("37,500"));
    EXPECT_FALSE(list.btn_Action->isVisibleTo(&list)) << "결제 하기 is kept hidden";
    // Each step moves ten rows. From row 20 it would reach 30, so it stops at the last row, 24.
    for (const int expected : {10, 20, 24}) {
        Tap(list.btn_Down);
        EXPECT_EQ(list.grid->currentRow(), expected);
    }
    // Going up subtracts ten from the current row, 24 to 14, and does not return to the start of a
    // page.
    Tap(list.btn_Up);
    EXPECT_EQ(list.grid->currentRow(), 14);
    EXPECT_TRUE(LogLines().join('\n').contains(QStringLiteral("TF618_TblOrdList:▼")));
}

TEST_P(TableDialogs, TheRestoreDialogBringsBackTheTablesBackedUpLinesOnly)
{
    Header(QStringLiteral("TBLMST"), 1, 2);
    Header(QStringLiteral("TBLMST_BACKUP"), 1, 2);
    Header(QStringLiteral("TBLMST_BACKUP"), 1, 5);
    Lines(QStringLiteral("TBLDTL"), 1, 2, 1);
    Lines(QStringLiteral("TBLDTL_BACKUP"), 1, 2, 3);
    Lines(QStringLiteral("TBLDTL_BACKUP"), 1, 5, 1);

    ModalAnswers::Script script;
    // The dialog may be gone when the touch returns, so afterwards the pointer is only compared
    // with null and not followed.
    TF604_TableRestore* shown = nullptr;
    ModalAnswers::Push("TF604_POPUPMENU", mrOk, [](QObject* w) {
        auto* popup = static_cast<TF604_POPUPMENU*>(w);
        EXPECT_TRUE(popup->BTN_TableRestore->isVisibleTo(popup)) << "staff reach the restore";
        popup->BTN_TableRestore->OnClick(popup->BTN_TableRestore);
    });
    ModalAnswers::Push("TF604_TableRestore", mrCancel, [&shown](QObject* w) {
        shown = static_cast<TF604_TableRestore*>(w);
        EXPECT_EQ(shown->grid->rowCount(), 3);
        EXPECT_EQ(shown->grid->item(2, 3)->text(), QStringLiteral("줄3"));
        EXPECT_EQ(shown->lb_Total->text(), QStringLiteral("4,500"));
        shown->btn_Action->OnClick(shown->btn_Action);
    });
    // The rows were written behind the map's back. It has to load them before the touch, or it
    // would treat the table as free.
    ASSERT_TRUE(Map().LoadTableState());
    Touch(1, 2);
    EXPECT_NE(shown, nullptr);
    // The open line stays once; the two it lacked come back beside it.
    EXPECT_EQ(StoredLines(1, 2), (QStringList{"줄1 1", "줄2 1", "줄3 1"}));
    EXPECT_EQ(LocalCount("TBLDTL", "FL_NO = 1 AND TBL_NO = 5"), 0) << "only the one table";
    EXPECT_EQ(LocalCount("TBLMST", "FL_NO = 1 AND TBL_NO = 5"), 0);
    // The seeded header says 1,500. After the restore it must be three lines of 1,500, so the sum
    // is worked out anew.
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 2"))
                  .FieldByName("BILL_AMT")
                  .AsInteger(),
              4500)
        << "the header sums its lines";
    EXPECT_EQ(Tile(1, 2)->BillAmount(), Currency(4500)) << "the tile shows the restored order";
    EXPECT_TRUE(LogLines().join('\n').contains(QStringLiteral("TF604_TableRestore 복구:복구하기")));
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 0) << "the bill in memory is left empty";

    // Again: every line is open now, so nothing is copied and the staff are told.
    ModalAnswers::Push("TF604_POPUPMENU", mrOk, [](QObject* w) {
        auto* popup = static_cast<TF604_POPUPMENU*>(w);
        popup->BTN_TableRestore->OnClick(popup->BTN_TableRestore);
    });
    ModalAnswers::Push("TF604_TableRestore", mrCancel, [](QObject* w) {
        auto* restore = static_cast<TF604_TableRestore*>(w);
        restore->btn_Action->OnClick(restore->btn_Action);
    });
    ModalAnswers::Push("PosDialog", mrOk);
    Touch(1, 2);
    EXPECT_EQ(LocalCount("TBLDTL", "FL_NO = 1 AND TBL_NO = 2"), 3);
    // Missing lists windows that opened without a queued answer. An empty list means that the flow
    // asked for nothing unexpected.
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(u'|').toStdString();
    ASSERT_FALSE(ModalAnswers::AskedMessages().isEmpty());
    EXPECT_TRUE(ModalAnswers::AskedMessages().last().startsWith(QStringLiteral("복구할 주문 내역이 없습니다")))
        << ModalAnswers::AskedMessages().join(u'|').toStdString();
}

// A close of the store empties the open orders and keeps their copies: a
// touch on the free table offers its order back, header and all.
TEST_P(TableDialogs, AFreeTableWithAnOrderTakenByTheCloseOffersItBack)
{
    // The backup alone has rows, with no open header or lines, so the map sees the table as free.
    Header(QStringLiteral("TBLMST_BACKUP"), 1, 4);
    Lines(QStringLiteral("TBLDTL_BACKUP"), 1, 4, 2);
    ASSERT_TRUE(Map().LoadTableState());

    ModalAnswers::Script script;
    // On a free table the offer comes first as a question, and the restore dialog opens after a
    // Yes.
    ModalAnswers::Push("PosDialog", mrYes);   // 복구하시겠습니까?
    ModalAnswers::Push("TF604_TableRestore", mrCancel, [](QObject* w) {
        auto* restore = static_cast<TF604_TableRestore*>(w);
        EXPECT_EQ(restore->grid->rowCount(), 2);
        restore->btn_Action->OnClick(restore->btn_Action);
    });
    Touch(1, 4);
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join(u'|').toStdString();
    // No answer is left over, so both the question and the dialog really appeared.
    EXPECT_EQ(ModalAnswers::Pending(), 0);
    EXPECT_EQ(StoredLines(1, 4), (QStringList{"줄1 1", "줄2 1"}));
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 4"))
                  .FieldByName("BILL_AMT")
                  .AsInteger(),
              3000);
    EXPECT_EQ(Tile(1, 4)->BillAmount(), Currency(3000));

    // Declined, the table is seated as any free table.
    Header(QStringLiteral("TBLMST_BACKUP"), 1, 6);
    Lines(QStringLiteral("TBLDTL_BACKUP"), 1, 6, 1);
    ModalAnswers::Push("PosDialog", mrNo);
    // Being asked for the guests is the normal path of a free table. Cancelling there leaves table
    // 1-6 without lines, and its backup has not been copied.
    ModalAnswers::Push("TF621_TblCustInfo", mrCancel);
    Touch(1, 6);
    EXPECT_EQ(ModalAnswers::Pending(), 0);
    EXPECT_EQ(LocalCount("TBLDTL", "FL_NO = 1 AND TBL_NO = 6"), 0);
}

TEST(TableSettleFigures, SettledBillsGiveTheFourFigures)
{
    TSettledBillFigures f;
    EXPECT_TRUE(f.Add(Currency(30000), 2));
    EXPECT_TRUE(f.Add(Currency(12000), 0));
    // Add tells whether a bill was counted. Zero amounts and returns are refused together with
    // their guests, so the 3 and the 1 here do not reach the guest figure.
    EXPECT_FALSE(f.Add(Currency(0), 3)) << "a bill of 0 is not counted";
    EXPECT_FALSE(f.Add(Currency(-5000), 1)) << "nor a return";
    EXPECT_EQ(f.OrderText(), QStringLiteral("2건 <42,000원>"));
    // 42,000 over two bills gives 21,000 a bill. The guests are 2 + 0, which makes 21,000 a guest
    // as well.
    EXPECT_EQ(f.PerBillText(), QStringLiteral("21,000원"));
    EXPECT_EQ(f.GuestText(), QStringLiteral("2명"));
    EXPECT_EQ(f.PerGuestText(), QStringLiteral("21,000원"));

    TSettledBillFigures firstWithoutGuests;
    firstWithoutGuests.Add(Currency(10000), 0);
    // A first bill without guests counts as one guest, so the per-guest figure has something to
    // divide by. The 0 of a later bill adds nothing, as with f above, and here 1 + 3 makes 4.
    EXPECT_EQ(firstWithoutGuests.Guests(), 1);
    firstWithoutGuests.Add(Currency(10000), 3);
    EXPECT_EQ(firstWithoutGuests.Guests(), 4);
}

TEST(TableSettleFigures, NetOfVatRoundsToTheNearestWon)
{
    struct Case {
        int amount, net, vat;
    };
    // Amounts include 10% tax, so the net is the amount divided by 1.1. For 1,000 that is 909.09,
    // rounded to 909, and the tax is the remaining 91, so the two add up to the amount again. A
    // return mirrors this with its sign.
    for (const Case c : {Case{11000, 10000, 1000}, Case{5500, 5000, 500}, Case{1000, 909, 91}, Case{0, 0, 0},
                         Case{-1100, -1000, -100}}) {
        EXPECT_EQ(NetOfVat(Currency(c.amount)), Currency(c.net)) << c.amount;
        EXPECT_EQ(VatOf(Currency(c.amount)), Currency(c.vat)) << c.amount;
    }
    // 66.7 rounds up to 67 and 33.3 down to 33. A total of 0 gives 0 instead of a division by
    // zero.
    EXPECT_EQ(RatioPercent(2, 3), 67);
    EXPECT_EQ(RatioPercent(1, 3), 33);
    EXPECT_EQ(RatioPercent(0, 0), 0);
}

TEST_P(TableDialogs, TheSettledBillsListShowsTodaysBillsOfThisTerminal)
{
    // Bill 2 is stored before bill 1, yet the first row shown below is the one from 12:45. The
    // list therefore does not simply follow the order of storing.
    SettledBill(2, 12000, 0, QStringLiteral("131000"), 1, 4);
    // Payment kind 003 is what appears as the card text in the list; the default 001 is cash.
    SettledBill(1, 30000, 2, QStringLiteral("124500"), 1, 3, QStringLiteral("003"));
    SettledBill(3, -7000, 1, QStringLiteral("131500"));
    Local(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHAMT) "
                         "VALUES ('9999', '9999', '98', '20261216', 1, '120000', 9000)"));

    ModalAnswers::Script script;
    QStringList figures, first;
    int rows = 0;
    ModalAnswers::Push("TF622_TblSettInfo", mrCancel, [&](QObject* w) {
        auto* info = static_cast<TF622_TblSettInfo*>(w);
        // The texts are copied while the window is open, because they are compared after it has
        // closed.
        figures = {info->lb_Order->text(), info->lb_PerTable->text(), info->lb_Guests->text(),
                   info->lb_PerGuest->text()};
        rows = info->grid->rowCount();
        // The row count guards the item lookup: in an empty grid item() returns null.
        for (int c = 0; c < info->grid->columnCount() && rows > 0; ++c)
            first << info->grid->item(0, c)->text();
    });
    Tap(Map().BTN_SETTINFO);
    EXPECT_EQ(figures, (QStringList{"2건 <42,000원>", "21,000원", "2명", "21,000원"}));
    EXPECT_EQ(rows, 2) << "the return and the other terminal's bill are left out";
    EXPECT_EQ(first, (QStringList{"12:45:00", "1-3", "", "12:05~12:45", "30,000", "카드", ""}));
    EXPECT_TRUE(Map().tmr_Table->isActive()) << "the refresh runs again afterwards";
}

// 담당자 names the staff member the sale was stored under.
TEST_P(TableDialogs, TheSettledBillsListNamesEachBillsStaffMember)
{
    SettledBill(1, 30000, 2, QStringLiteral("124500"));
    // The bill holds just the staff number. The list has to look the name up in F0050, where the
    // same number stands in UIADNB.
    Local(QStringLiteral("UPDATE F4100 SET SHWORK = '00000777' WHERE SHNUMB = 1"));
    Local(QStringLiteral("INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, UIPUSR, ABNAME) "
                         "VALUES ('9999', '00000777', '9999', '777', '박직원')"));
    ModalAnswers::Script script;
    QString staff;
    ModalAnswers::Push("TF622_TblSettInfo", mrCancel, [&](QObject* w) {
        auto* info = static_cast<TF622_TblSettInfo*>(w);
        if (info->grid->rowCount() > 0)
            staff = info->grid->item(0, 6)->text();
    });
    Tap(Map().BTN_SETTINFO);
    EXPECT_EQ(staff, QStringLiteral("박직원"));
}

TEST_P(TableDialogs, TheSalesStateSetsTheSettledAgainstTheOpenTables)
{
    gConfig.StartDate = QDateTime(QDate(2026, 12, 16), QTime(9, 0));
    SettledBill(1, 5500, 1, QStringLiteral("100000"));
    // The return of 1,100 belongs to the cancelled figure and must not lower the settled one.
    SettledBill(2, -1100, 1, QStringLiteral("110000"));
    // Two open tables of 11,000 and 22,000 make 33,000 with tax.
    OpenOrder(1, 2, 11000, 2);
    OpenOrder(2, 3, 22000, 2);
    OpenOrder(100, 1, 50000, 1);   // not a table: left out
    // The first line is cancelled, two at 1,500, and supplies the 3,000 of the open tables'
    // cancelled figure. The second is a live line and must not be added to it.
    Local(QStringLiteral("INSERT INTO TBLDTL (FL_NO, TBL_NO, POS_NO, ITEM_IDX, ITEM_QTY, ITEM_PRICE, CANCEL_ON) "
                         "VALUES (1, 2, '99', 1, 2, 1500, 1), (1, 2, '99', 2, 1, 9000, 0)"));

    ModalAnswers::Script script;
    QMap<QString, QString> shown;
    // Labels are collected by object name, so the checks depend on the names and not on the
    // layout. Labels without a name are left out.
    ModalAnswers::Push("TF623_TblSettState", mrCancel, [&](QObject* w) {
        for (QLabel* label : w->findChildren<QLabel*>())
            if (!label->objectName().isEmpty())
                shown.insert(label->objectName(), label->text());
    });
    Tap(Map().BTN_SETTSTATE);
    using S = TF623_TblSettState;
    // A cell's label is named by its column and row number, for instance lb_Open followed by the
    // value of rNet.
    auto grid = [&](const char* column, int row) { return shown.value(QStringLiteral("lb_%1%2").arg(column).arg(row)); };
    EXPECT_EQ(shown.value("lb_Period"), QStringLiteral("2026-12-16 09:00:00 ~ 13:20:00"));
    // One settled bill against two open tables: 1 of 3 is 33% and 2 of 3 is 67%. The return and
    // the order on floor 100 are not counted.
    EXPECT_EQ(grid("Settled", S::rCount), QStringLiteral("1 / 33%"));
    EXPECT_EQ(grid("Open", S::rCount), QStringLiteral("2 / 67%"));
    EXPECT_EQ(grid("Total", S::rCount), QStringLiteral("3 / 100%"));
    // 5,500 with tax is 5,000 net. The cancelled figure next to it keeps the tax and is shown as a
    // positive amount.
    EXPECT_EQ(grid("Settled", S::rNet), QStringLiteral("5,000"));
    EXPECT_EQ(grid("Settled", S::rCancelled), QStringLiteral("1,100"));
    // 33,000 with tax divided by 1.1 gives 30,000, which together with the settled 5,000 makes the
    // total of 35,000.
    EXPECT_EQ(grid("Open", S::rNet), QStringLiteral("30,000"));
    EXPECT_EQ(grid("Open", S::rCancelled), QStringLiteral("3,000"));
    EXPECT_EQ(grid("Total", S::rNet), QStringLiteral("35,000"));
    // The cash figure stays at the 5,500 of the sale. The return of 1,100 is not taken off it.
    EXPECT_EQ(shown.value(QStringLiteral("lb_Pay%1").arg(S::pCash)), QStringLiteral("5,500"));
    // The expected sales are net of tax, 5,000 settled plus 30,000 still open, whereas the paid
    // figure below is the amount taken with tax.
    EXPECT_EQ(shown.value(QStringLiteral("lb_Sales%1").arg(S::sExpected)), QStringLiteral("35,000"));
    EXPECT_EQ(shown.value(QStringLiteral("lb_Sales%1").arg(S::sPaid)), QStringLiteral("5,500"));
}

} // namespace

KV_DATABASE_TEST_SUITE(TableDialogs);
