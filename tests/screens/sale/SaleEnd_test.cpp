// The end of a sale on the sale screen: the complete button and DoSale store
// the bill, kick the drawer, release the table and clear the screen; a
// failure keeps the bill whole; the prepayment deposit is stored as a sale
// of its own; the self-issued cash receipt covers each cash payment once.
#include "SaleEndFixture.h"

#include "platform/ProcedureRunner.h"
#include "platform/SystemClock.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleBatchTextBill.h"
#include "platform/ModalAnswers.h"
#include "platform/uKV_Common.h"

#include <QPlainTextEdit>
#include <QSqlQuery>

namespace {

class SaleEndFlow : public SaleEndTest {
protected:
    // A bill of `codes` with the cash page showing to-pay and received.
    void Bill(std::initializer_list<const char*> codes, int received)
    {
        Sell(codes);
        const int due = int(Header("BILL_AMT").wholeWon());
        ShowCashPage(due, received);
    }

    QStringList Asked() { return ModalAnswers::AskedMessages(); }
};

TEST_P(SaleEndFlow, ACounterSalePaidInCashIsStoredWithTheTotalsOfTheScreen)
{
    Bill({"000001", "000001", "000006"}, 20000);
    ASSERT_EQ(Header("BILL_AMT"), Currency(10000));
    const qint64 net = Header("TTAMT").wholeWon();
    const qint64 vat = Header("VTAMT").wholeWon();

    Complete();

    EXPECT_EQ(Sales(), QStringList{QStringLiteral("001 10000 %1 %2").arg(net).arg(vat)}) << Home().Log().toStdString();
    const int number = Stored("SELECT SHNUMB FROM F4100").FieldByName("SHNUMB").AsInteger();
    EXPECT_EQ(StoredPayments(), (QStringList{QStringLiteral("%1 001 10000").arg(number),
                                             QStringLiteral("%1 016 10000").arg(number)}));
    EXPECT_EQ(StoredLines(), 2);
    EXPECT_EQ(Printed(kDrawerPulse.size()), kDrawerPulse);
    // Cleared for the next customer, the counter's open order gone.
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
    EXPECT_TRUE(DM->vtb_SST.IsEmpty());
    EXPECT_EQ(LocalCount("TBLMST"), 0);
    EXPECT_TRUE(Sale().edt_RecvAmt->text().isEmpty());
    EXPECT_EQ(Sale().END_DOBCHK, 0);
    EXPECT_FALSE(Sale().pbOnSst);
    EXPECT_TRUE(Trail(QStringLiteral("F601_Sale:완  료")) == 1);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TDM.PrintReceipt 001")));
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("받은금액 : 20,000\r\r거스름돈 : 10,000")}) << Asked().join(u'|').toStdString();
}

TEST_P(SaleEndFlow, OnlineTheSaleReachesTheHeadOffice)
{
    GoOnline();
    Bill({"000006"}, 4000);
    Complete();
    EXPECT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    EXPECT_EQ(StoredLines(), 1);
    EXPECT_EQ(LocalCount("F4100"), 0);
    EXPECT_EQ(Printed(kDrawerPulse.size()), kDrawerPulse);
}

// Exact cash, cash with change, and a cash receipt that the network refuses
// while the terminal works offline: the third is paid in cash all the same.
TEST_P(SaleEndFlow, ThreeSalesInARow)
{
    Sell({"000001"});
    Sale().lf_showwindow_cash();
    Complete();

    Sell({"000006"});
    Sale().lf_showwindow_cash();
    Sale().edt_RecvAmt->setText(QStringLiteral("5,000"));
    Complete();

    Sell({"000001", "000006"});
    Sale().lf_showwindow_cash();
    Sale().edt_RecvAmt->setText(QStringLiteral("10,000"));
    Sale().edt_CashCust->setText(QStringLiteral("01012345678"));
    const QStringList before = Rows();
    Sale().CashReceiptRequest();
    EXPECT_FALSE(Sale().mmo_Cash->toPlainText().isEmpty());
    EXPECT_EQ(Rows(), before);   // a refused receipt books nothing
    EXPECT_EQ(Sale().Bill_dbchk, 0);
    Complete();

    EXPECT_EQ(Sales().size(), 3) << Home().Log().toStdString();
    QStringList amounts;
    for (const QString& sale : Sales())
        amounts << sale.section(u' ', 0, 1);
    EXPECT_EQ(amounts, (QStringList{"001 3000", "001 4000", "001 7000"}));
    TRowSet numbers = Stored("SELECT SHNUMB FROM F4100 ORDER BY SHNUMB");
    QStringList n;
    for (numbers.First(); !numbers.Eof(); numbers.Next())
        n << numbers.FieldByName("SHNUMB").AsString();
    ASSERT_EQ(n.size(), 3);
    // The change row is kept aside from the totals.
    EXPECT_EQ(StoredPayments(), (QStringList{n[0] + " 001 3000", n[1] + " 001 4000", n[1] + " 016 1000",
                                             n[2] + " 001 7000", n[2] + " 016 3000"}))
        << StoredPayments().join(u'|').toStdString();
    EXPECT_EQ(StoredLines(), 4);
    EXPECT_EQ(Printed(3 * kDrawerPulse.size()), kDrawerPulse + kDrawerPulse + kDrawerPulse);
}

TEST_P(SaleEndFlow, ACardPaidBillIsCompletedWithoutACashRow)
{
    Sell({"000006"});
    ASSERT_TRUE(DM->UpsertSST("003", "1", "", "카드", "", "", "12345678", "", "", "", "", "", "0001", "", Currency(4000),
                              Currency(), 0, 1, 0, 0, 0, 0, 0, true, false));
    Complete();
    EXPECT_EQ(Sales().size(), 1);
    const QString number = Stored("SELECT SHNUMB FROM F4100").FieldByName("SHNUMB").AsString();
    EXPECT_EQ(StoredPayments(), QStringList{number + " 003 4000"});
    EXPECT_EQ(PrintedSoFar(), QByteArray());   // no cash row: the drawer stays shut
}

// A store that fails leaves the bill on the screen as it was: the counters
// are not moved, the section's lines stay, and the complete button works
// again for the next attempt.
TEST_P(SaleEndFlow, AFailedStoreKeepsTheBillAndTheButtonWorksAgain)
{
    gConfig.DispCountStock = true;
    gConfig.SectionOn = true;
    gConfig.CurrSection = 0;
    Local(QStringLiteral("INSERT INTO TBLSTC (ITMCD, ATYPE, ACOUNT) VALUES ('000001', 0, 10)"));
    Local(QStringLiteral("ALTER TABLE F4101 RENAME TO F4101_AWAY"));   // the store cannot write its lines
    Bill({"000001", "000001"}, 6000);

    Complete();
    EXPECT_TRUE(Sales().isEmpty());
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_EQ(Header("BILL_AMT"), Currency(6000));
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT ACOUNT FROM TBLSTC WHERE ITMCD = '000001'")).toInt(), 10);
    EXPECT_EQ(Sale().END_DOBCHK, 0);
    EXPECT_FALSE(Sale().pbOnSst);
    EXPECT_TRUE(gConfig.SectionOn);

    Local(QStringLiteral("ALTER TABLE F4101_AWAY RENAME TO F4101"));
    ShowCashPage(6000, 6000);
    Complete();
    EXPECT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT ACOUNT FROM TBLSTC WHERE ITMCD = '000001'")).toInt(), 8);
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
}

TEST_P(SaleEndFlow, APressWhileAPaymentRunsDoesNothing)
{
    Bill({"000006"}, 4000);
    Sale().pbOnSst = true;
    Complete();
    EXPECT_TRUE(Sales().isEmpty());
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_TRUE(Sale().pbOnSst);   // it belongs to the payment that runs
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:완  료")), 1);
}

TEST_P(SaleEndFlow, ARefusedRightEndsThePaymentAndFreesTheButton)
{
    gConfig.PmsKAUG = false;
    Bill({"000006"}, 4000);
    Complete();
    EXPECT_TRUE(Sales().isEmpty());
    EXPECT_FALSE(Sale().pbOnSst);
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("권한이 없습니다12.")});
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:완  료")), 0);

    gConfig.PmsKAUG = true;
    Complete();
    EXPECT_EQ(Sales().size(), 1);
}

TEST_P(SaleEndFlow, AnEmptyBillIsRefused)
{
    Complete();
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("메뉴를 먼저 골라주세요")});
    EXPECT_FALSE(Sale().pbOnSst);
    EXPECT_TRUE(Sales().isEmpty());
}

// A past sale charged again ends its recalculation when it is stored, not
// before.
TEST_P(SaleEndFlow, AStoredSaleLowersTheRecalculationFlag)
{
    gb_recompute = true;
    Sell({"000006"});
    gConfig.cashbillyn = true;   // stops DoSale at the missing self-issue number
    gConfig.cashbillno.clear();
    ModalAnswers::Push("PosDialog", mrOk);
    Complete();
    EXPECT_TRUE(Sales().isEmpty());
    EXPECT_TRUE(gb_recompute) << "a sale not stored is still being recalculated";
    gConfig.cashbillyn = false;
    Complete();
    EXPECT_EQ(Sales().size(), 1);
    EXPECT_FALSE(gb_recompute);
}

// The order terminals take no money: their blank complete key ends no sale.
TEST_P(SaleEndFlow, OnAnOrderTerminalTheBlankCompleteKeyOnlyLogs)
{
    gConfig.PosMode = u'1';
    ASSERT_TRUE(Sale().SpreadMenuBtns());
    ASSERT_EQ(Sale().tib_Sst2->Tag, 0);
    ASSERT_TRUE(Sale().tib_Sst2->Caption().isEmpty());
    Sell({"000001", "000006"});
    Tap(Sale().tib_Sst2);
    EXPECT_TRUE(Sales().isEmpty());
    EXPECT_TRUE(Rows().isEmpty()) << Rows().join(u'|').toStdString();
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 2) << "the order stays on the screen";
    EXPECT_TRUE(Asked().isEmpty());
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:")), 1) << "the press is logged";
}

TEST_P(SaleEndFlow, ABillOf30000With50000ReceivedGetsItsCashAndChangeRows)
{
    for (int n = 0; n < 10; ++n)
        Sell({"000001"});
    ASSERT_EQ(Header("BILL_AMT"), Currency(30000));
    ShowCashPage(30000, 50000);
    ModalAnswers::Push("PosDialog", mrCancel);
    // The rows as the button writes them, before the sale is ended.
    gConfig.cashbillyn = true;   // stops DoSale at the missing self-issue number
    gConfig.cashbillno.clear();
    Complete();
    EXPECT_EQ(Rows(), (QStringList{"001 1 현금 30000 counted", "016 1 거스름돈 20000 aside"}));
    EXPECT_EQ(Asked(), QStringList{QStringLiteral(
                           "현금영수증 자진 신고 전화번호가 존재하지 않습니다. 환경설정에서 입력바랍니다.")});
    EXPECT_TRUE(Sales().isEmpty());
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
}

TEST_P(SaleEndFlow, DoSaleWithoutArgumentsEndsAnUntypedBillAsCash)
{
    Sell({"000006"});
    ASSERT_TRUE(DM->UpsertSST("001", "1", "", "현금", "", "", "", "", "", "", "", "", "0001", "", Currency(4000),
                              Currency(), 0, 1, 0, 0, 0, 0, 0, true, false));
    ASSERT_TRUE(DM->vtb_MST.FieldByName("SALETYPE").AsString().isEmpty());
    EXPECT_TRUE(Sale().DoSale());
    EXPECT_EQ(Sales().value(0).section(u' ', 0, 1), QStringLiteral("001 4000"));
    EXPECT_EQ(Printed(kDrawerPulse.size()), kDrawerPulse);
}

TEST_P(SaleEndFlow, TheDrawerOpensOnceForACashAndAChangeRow)
{
    Bill({"000006"}, 5000);
    Complete();
    EXPECT_EQ(Printed(2 * kDrawerPulse.size()), kDrawerPulse);
}

TEST_P(SaleEndFlow, APrepaymentDepositIsStoredFirstAsASaleOfItsOwn)
{
    Bill({"000006"}, 4000);
    Sale().edt_Pryamt = Currency(11000);
    gConfig.IncludeVat = false;
    gConfig.Weather = QChar();
    Complete();
    const QStringList sales = Sales();
    ASSERT_EQ(sales.size(), 2) << Home().Log().toStdString();
    EXPECT_EQ(sales[0], QStringLiteral("002 11000 10000 1000"));
    EXPECT_EQ(sales[1].section(u' ', 0, 1), QStringLiteral("001 4000"));
    EXPECT_TRUE(Sale().edt_Pryamt == Currency());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TDM.PrintReceipt_pryin 002")));
    const QString batch = LogLines().filter(QStringLiteral("MS|$'002'")).value(0);
    EXPECT_TRUE(batch.startsWith(QStringLiteral("MS|$'002','','',10000,1000,11000,11000,0,0,0,0,0,0,11000,0,0,'',"
                                                "'1','','',0,0,0,0,0,99,0,0,1,")))
        << batch.toStdString();
}

// The deposit is stored but its answer is lost: the retry stores it no second time.
TEST_P(SaleEndFlow, APrepaymentDepositRetriedAfterALostAnswerIsStoredOnce)
{
    const QString readBack = QStringLiteral("UPPER(PROC_NAME) = UPPER('GP_SELECT_SALES_DATA_new1_local')");
    const QString text = LocalScalar("SELECT PROC_TEXT FROM KV_PROCEDURE WHERE " + readBack).toString();
    ASSERT_FALSE(text.isEmpty());
    Local("UPDATE KV_PROCEDURE SET PROC_TEXT = 'SELECT X FROM NO_SUCH_TABLE' WHERE " + readBack);
    Bill({"000006"}, 4000);
    Sale().edt_Pryamt = Currency(11000);
    Complete();
    EXPECT_EQ(Sales().filter(QStringLiteral("002 ")).size(), 1) << Home().Log().toStdString();
    EXPECT_TRUE(Sale().edt_Pryamt == Currency(11000)) << "kept for the retry";

    Local("UPDATE KV_PROCEDURE SET PROC_TEXT = ? WHERE " + readBack, {text});
    ShowCashPage(4000, 4000);
    Complete();
    const QStringList sales = Sales();
    EXPECT_EQ(sales.filter(QStringLiteral("002 ")).size(), 1) << sales.join(u'|').toStdString();
    EXPECT_EQ(sales.filter(QStringLiteral("001 ")).size(), 1) << Home().Log().toStdString();
}

// Online, the head office commits the deposit and then its answer is lost:
// the retry carries the same barcode and the head office stores it no second time.
TEST_P(SaleEndFlow, OnlineAPrepaymentDepositRetriedAfterALostAnswerIsStoredOnce)
{
    GoOnline();
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleBatchProcedure),
                                    [](QSqlDatabase& db, const TProcParams& p) -> TRowSet {
                                        SaleBatchProcedureCall(db, p);
                                        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
                                        RegisterSaleBatchReceiver();   // the next call is answered
                                        throw ProcedureError("the connection dropped");
                                    });
    Bill({"000006"}, 4000);
    Sale().edt_Pryamt = Currency(11000);
    Complete();
    EXPECT_EQ(Sales().filter(QStringLiteral("002 ")).size(), 1) << Home().Log().toStdString();
    EXPECT_TRUE(Sale().edt_Pryamt == Currency(11000)) << "kept for the retry";

    ShowCashPage(4000, 4000);
    Complete();
    const QStringList sales = Sales();
    EXPECT_EQ(sales.filter(QStringLiteral("002 ")).size(), 1) << sales.join(u'|').toStdString();
    EXPECT_EQ(sales.filter(QStringLiteral("001 ")).size(), 1) << Home().Log().toStdString();
}

TEST_P(SaleEndFlow, AMissingSelfIssueNumberStoresNothing)
{
    gConfig.cashbillyn = true;
    gConfig.cashbillno.clear();
    Sell({"000006"});
    EXPECT_FALSE(Sale().DoSale(QStringLiteral("001"), QStringLiteral("0001")));
    EXPECT_TRUE(Sales().isEmpty());
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 1);
    EXPECT_EQ(Asked(), QStringList{QStringLiteral(
                           "현금영수증 자진 신고 전화번호가 존재하지 않습니다. 환경설정에서 입력바랍니다.")});
}

// The self-issued cash receipt: no VAN link exists here, so every request is
// refused; a cash payment already covered by an approved receipt is not
// requested again, nor is a zero cash row.
TEST_P(SaleEndFlow, TheSelfIssuedReceiptSkipsCashAlreadyCovered)
{
    gConfig.cashbillyn = true;
    gConfig.cashbillno = QStringLiteral("0100001234");
    Sell({"000006"});
    auto book = [](const char* type, int amount, const char* approval) {
        ASSERT_TRUE(DM->UpsertSST(type, "1", "", "현금", "", "", approval, "", "", "", "", "", "0001", "",
                                  Currency(amount), Currency(), 0, 1, 0, 0, 0, 0, 0, true, false));
    };
    book("001", 0, "");
    book("001", 4000, "");
    book("002", 4000, "87654321");
    EXPECT_TRUE(Sale().lf_process_CashBill());
    EXPECT_TRUE(Sale().mmo_Cash->toPlainText().isEmpty());

    book("001", 1000, "");
    EXPECT_FALSE(Sale().lf_process_CashBill());
    EXPECT_FALSE(Sale().mmo_Cash->toPlainText().isEmpty());
    EXPECT_EQ(Sale().edt_CashTTamt->text(), QStringLiteral("1,000"));
    EXPECT_FALSE(Sale().DoSale(QStringLiteral("001"), QStringLiteral("0001"))) << Home().Log().toStdString();
    EXPECT_TRUE(Sales().isEmpty());
}

TEST_P(SaleEndFlow, InRestaurantModeASaleClosesTheScreenWithSix)
{
    gConfig.PosMode = u'4';
    Bill({"000006"}, 4000);
    Complete();
    EXPECT_EQ(Sales().size(), 1);
    EXPECT_EQ(Sale().result(), 6);
    EXPECT_FALSE(Sale().isVisible());
}

TEST_P(SaleEndFlow, InBakeryModeTheScreenStaysOpen)
{
    Bill({"000006"}, 4000);
    Complete();
    EXPECT_TRUE(Sale().isVisible());
}

// A table's bill opened before midnight and paid after it is marked paid in
// the day's bill list, which numbers it within the day it was opened.
TEST_P(SaleEndFlow, ABillOpenedBeforeMidnightIsMarkedPaidInTheBillList)
{
    gConfig.CompanyCode = QStringLiteral("1003");
    gConfig.PosMode = u'2';
    Home().clock.time = QDateTime(QDate(2026, 12, 16), QTime(23, 50));
    EditRow(DM->vtb_MST, {{"FL_NO", 1}, {"TBL_NO", 3}});
    Sell({"000006"});
    ASSERT_TRUE(DM->SaveSales());
    ASSERT_TRUE(DM->SaveSaleList());
    ASSERT_EQ(LocalCount("TBLSALELIST", "SALE_DATE = '20261216' AND SALEGBN = '0'"), 1);

    Home().clock.time = QDateTime(QDate(2026, 12, 17), QTime(0, 10));
    ShowCashPage(4000, 4000);
    Complete();
    ASSERT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    const QString barcode = Stored("SELECT SHYBAR FROM F4100").FieldByName("SHYBAR").AsString();
    const TRowSet list = LocalRows(QStringLiteral("SELECT SALEGBN, BARNO, SALE_DT FROM TBLSALELIST"));
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.FieldByName("SALEGBN").AsString(), "1");
    EXPECT_EQ(list.FieldByName("BARNO").AsString(), barcode);
    EXPECT_EQ(list.FieldByName("SALE_DT").AsDateTime(), QDateTime(QDate(2026, 12, 17), QTime(0, 10)));
    EXPECT_EQ(LocalCount("TBLMST", "FL_NO = 1 AND TBL_NO = 3"), 0);
}

// A table paid in part: the lines still set aside stay the table's open
// order (without the paid part's payments) and nothing is left set aside.
TEST_P(SaleEndFlow, ATablePaidInPartKeepsTheRestAsItsOpenOrder)
{
    gConfig.PosMode = u'4';
    EditRow(DM->vtb_MST, {{"FL_NO", 1}, {"TBL_NO", 3}});
    Sell({"000006", "000001"});   // 4,000 + 3,000
    ASSERT_TRUE(DM->SaveSales());
    ASSERT_TRUE(DM->vtb_DTL.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000001")));
    ASSERT_TRUE(DM->DtlToPart(0));
    ASSERT_TRUE(DM->SaveSalePrt());
    ShowCashPage(4000, 4000);
    Complete();
    ASSERT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    EXPECT_EQ(StoredLines(), 1);
    EXPECT_EQ(Sale().result(), 6);

    const TRowSet rest = LocalRows(QStringLiteral("SELECT BILL_AMT, RECVAMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3"));
    ASSERT_EQ(rest.RowCount(), 1);
    EXPECT_EQ(rest.FieldByName("BILL_AMT").AsCurrency(), Currency(3000));
    EXPECT_EQ(rest.FieldByName("RECVAMT").AsCurrency(), Currency());
    const TRowSet lines = LocalRows(QStringLiteral("SELECT ITEM_CODE FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3"));
    ASSERT_EQ(lines.RowCount(), 1);
    EXPECT_EQ(lines.FieldByName("ITEM_CODE").AsString(), QStringLiteral("000001"));
    EXPECT_EQ(LocalCount("TBLSST", "FL_NO = 1 AND TBL_NO = 3"), 0);
    EXPECT_EQ(LocalCount("TBLDTL", "FL_NO = 102"), 0);
    EXPECT_TRUE(DM->vtb_PRT.IsEmpty());
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());
}

KV_DATABASE_TEST_SUITE(SaleEndFlow);

} // namespace
