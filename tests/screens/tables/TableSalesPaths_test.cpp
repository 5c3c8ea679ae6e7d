// The table map's sales state and settled-bills list on each engine and on
// both paths: the settled bills are read where the terminal stores its
// sales (the head office while online, else the local database), the open
// tables from the local open orders, and an open bill's VAT is taken once.
#include "screens/tables/u622_TblSettInfo.h"
#include "screens/tables/u623_TblSettState.h"
#include "shell/BusinessDayTest.h"

#include <QLabel>
#include <QTableWidget>

namespace {

// Checks the sums that the sales state and the settled-bills list show against rows written
// straight into the tables. SettledDay puts one settled bill, its payment and the opening float
// into a chosen database, OpenTable puts an open bill into the local one, and UsePath decides
// where the windows should look. The windows are built anew for each case and filled by FormShow,
// so the rows and the path must be in place before that call.
class TableSalesPaths : public BusinessDayTest {
protected:
    // A settled cash bill of table 1-3 at 12:45, and the terminal's opening float.
    static void SettledDay(QSqlDatabase db)
    {
        // The bill is 5500 after a discount of 500, so the expected gross is 6000. Its time 124500
        // is what the list shows as 12:45:00.
        Exec(db,
             QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHAMT, SHDAMT, SHSAMT, "
                            "SHCUAT, SHKAMT, SHBAMT, SHCCNT, SHFLR, SHTANB, SHENTM, SHPNTY) "
                            "VALUES ('9999', '9999', '99', ?, 1, '124500', 5500, 500, 0, 0, 5500, 0, 2, 1, 3, "
                            "'120500', '001')"),
             {DayText()});
        // One payment of kind 001 over the full 5500, shown as cash in both windows.
        Exec(db,
             QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                            "VALUES ('9999', '9999', '99', ?, 1, 1, '001', 5500)"),
             {DayText()});
        Exec(db,
             QStringLiteral("INSERT INTO F4600 (PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLYEAR, PLMONTH, PLMAGU, PLYAMT) "
                            "VALUES ('9999', '9999', '99', ?, 1, '2013', '201305', '1', 100000)"),
             {DayText()});
    }

    // The bill is the amount after the discount: 9000 with a discount of 1000 has a gross of
    // 10,000.
    static void OpenTable(int table, int bill, int discount)
    {
        Exec(LocalDb(),
             QStringLiteral("INSERT INTO TBLMST (FL_NO, TBL_NO, POS_NO, TBL_TYPE, CUST_CNT, BILL_AMT, DCAMT, SVAMT, "
                            "PTNSUM, JOIN_ON, JOIN_NB) VALUES (1, ?, '99', 0, 1, ?, ?, 0, 0, 0, 0)"),
             {table, bill, discount});
    }

    // The column comes first: 0 for settled bills, 1 for open ones, 2 for both together.
    static QString Grid(TF623_TblSettState& s, int column, int row)
    {
        return s.lb_Grid[size_t(column)][size_t(row)]->text();
    }
};

TEST_P(TableSalesPaths, AnOpenBillsVatIsTakenOnce)
{
    using S = TF623_TblSettState;
    struct Case {
        int bill, discount;
        const char *gross, *taxable, *vat, *net;
    };
    // VAT is one eleventh of an amount that includes it. For 9000 with 1000 off, the gross 10,000
    // splits into 9,091 and 909, and the net is 9000 / 1.1 = 8,182. Taking the VAT off a second
    // time would push the net below that.
    const Case cases[] = {
        {24000, 0, "24,000", "21,818", "2,182", "21,818"},
        {9000, 1000, "10,000", "9,091", "909", "8,182"},
        {1000, 0, "1,000", "909", "91", "909"},
    };
    UsePath(TPath::Local);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bill);
        // The window adds up all open tables, so the bill of the case before has to go first.
        Exec(LocalDb(), QStringLiteral("DELETE FROM TBLMST"));
        OpenTable(2, c.bill, c.discount);
        TF623_TblSettState state;
        state.FormShow();
        EXPECT_EQ(Grid(state, 1, S::rGross), QLatin1String(c.gross));
        EXPECT_EQ(Grid(state, 1, S::rTaxable), QLatin1String(c.taxable));
        EXPECT_EQ(Grid(state, 1, S::rVat), QLatin1String(c.vat));
        EXPECT_EQ(Grid(state, 1, S::rNet), QLatin1String(c.net));
    }
}

TEST_P(TableSalesPaths, TheSettledBillsAreReadWhereTheSalesAreStored)
{
    using S = TF623_TblSettState;
    // Written once, before the loop: open orders are read from the local database on either path,
    // so both passes find this bill.
    OpenTable(2, 24000, 0);
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        // Both databases are emptied and only the one under test is filled, so a read from the
        // wrong side shows up as missing sales.
        for (TPath db : {TPath::HeadOffice, TPath::Local}) {
            Exec(PathDb(db), QStringLiteral("DELETE FROM F4100"));
            Exec(PathDb(db), QStringLiteral("DELETE FROM F4102"));
            Exec(PathDb(db), QStringLiteral("DELETE FROM F4600"));
        }
        SettledDay(PathDb(path));
        UsePath(path);

        TF623_TblSettState state;
        state.FormShow();
        // One settled bill beside one open bill, hence half of the two.
        EXPECT_EQ(Grid(state, 0, S::rCount), QStringLiteral("1 / 50%"));
        EXPECT_EQ(Grid(state, 0, S::rGross), QStringLiteral("6,000")) << "the bill with its discount";
        // 5500 / 1.1 = 5000, the paid amount without its VAT.
        EXPECT_EQ(Grid(state, 0, S::rNet), QStringLiteral("5,000"));
        // The settled 6,000 and the open 24,000 together.
        EXPECT_EQ(Grid(state, 2, S::rGross), QStringLiteral("30,000"));
        EXPECT_EQ(state.lb_Pay[S::pCash]->text(), QStringLiteral("5,500"));
        EXPECT_EQ(state.lb_Sales[S::sPaid]->text(), QStringLiteral("5,500"));
        EXPECT_EQ(state.lb_Sales[S::sOpenCash]->text(), QStringLiteral("100,000"));
        EXPECT_EQ(state.lb_Sales[S::sPosOpenCash]->text(), QStringLiteral("100,000"));

        TF622_TblSettInfo info;
        info.FormShow();
        EXPECT_EQ(info.lb_Order->text(), QStringLiteral("1건 <5,500원>"));
        ASSERT_EQ(info.grid->rowCount(), 1);
        EXPECT_EQ(info.grid->item(0, 0)->text(), QStringLiteral("12:45:00"));
        EXPECT_EQ(info.grid->item(0, 4)->text(), QStringLiteral("5,500"));
        EXPECT_EQ(info.grid->item(0, 5)->text(), QStringLiteral("현금"));
    }
}

// After midnight the business day goes on: the list shows the bills of the
// business date, not of the clock's date.
TEST_P(TableSalesPaths, TheSettledBillsAreTheBusinessDaysAfterMidnight)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        for (TPath db : {TPath::HeadOffice, TPath::Local})
            Exec(PathDb(db), QStringLiteral("DELETE FROM F4100"));
        SettledDay(PathDb(path));
        UsePath(path);
        // The clock moves to 00:40 of the next day while the business date set by the fixture
        // stays, so a list that went by the clock would come out empty.
        Home().clock.time = QDateTime(Day().addDays(1), QTime(0, 40));
        TF622_TblSettInfo info;
        info.FormShow();
        EXPECT_EQ(info.lb_Order->text(), QStringLiteral("1건 <5,500원>"));
        EXPECT_EQ(info.grid->rowCount(), 1);
    }
}

}  // namespace

KV_DATABASE_TEST_SUITE(TableSalesPaths);
