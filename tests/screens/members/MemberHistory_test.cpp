// The member's history pages from the head office and from the local
// database alike: purchases and their lines, coupons and their forced use,
// prepayment and receivable movements, the slip on the receipt printer and
// the reprint of a purchase by its own key.
#include "MemberDeskFixture.h"

#include "controls/TavroTrnBtn.h"
#include "devices/PrintSpool.h"
#include "devices/SerialTestDevices.h"
#include "platform/CodePage.h"
#include "receipts/ReceiptFromBill.h"
#include "support/TestPaths.h"

#include <QDateEdit>
#include <QFile>
#include <QtTest/QTest>

namespace {

class MemberHistoryTest : public MemberDeskTest {
protected:
    // Movements of the test member on both sides: a purchase with a line, a
    // prepayment deposit and a use of 100,000, a sale on account and a part
    // paid in, an unused and a used coupon.
    void AddHistory(TPath path)
    {
        // The five sales carry running balances that the tests read back. The deposit leaves
        // 150,000 prepaid and the use of 100,000 leaves 50,000, which sales 4 and 5 repeat. Sale 4
        // puts 4,500 on account, and the 3,000 paid in with sale 5 leaves 1,500 owed.
        AddMemberSale(path, 1, QStringLiteral("20130501"), QStringLiteral("001"), 9000, 0, 0);
        AddPayment(path, 1, QStringLiteral("20130501"), 1, QStringLiteral("001"), 9000);
        Exec(PathDb(path), QStringLiteral("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, "
                                          "SDPRC1, SDSAMT) VALUES ('9999', '9999', '99', '20130501', 1, 1, '1001', 2, "
                                          "4500, 9000)"));
        AddMemberSale(path, 2, QStringLiteral("20130501"), QStringLiteral("002"), 150000, 150000, 0);
        AddMemberSale(path, 3, QStringLiteral("20130502"), QStringLiteral("001"), 100000, 50000, 0);
        AddPayment(path, 3, QStringLiteral("20130502"), 1, QStringLiteral("008"), 100000);
        AddMemberSale(path, 4, QStringLiteral("20130502"), QStringLiteral("001"), 4500, 50000, 4500);
        AddPayment(path, 4, QStringLiteral("20130502"), 1, QStringLiteral("009"), 4500);
        AddMemberSale(path, 5, QStringLiteral("20130502"), QStringLiteral("001"), 0, 50000, 1500);
        AddPayment(path, 5, QStringLiteral("20130502"), 1, QStringLiteral("014"), 3000);
        // Coupon 1 takes 10 percent off and is unused (TIEDFL 0); coupon 2 takes off an amount of
        // 3,000 and is already used (TIEDFL 1).
        Exec(PathDb(path), QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIHPSQ, TIADNB, TIAMT, "
                                          "TIDCRT, TIMESU, TIBIGO, TIEDFL) VALUES "
                                          "('9999', '9999', '20130501', '003', 1, 1, '00000077', 0, 10, 1, '할인', 0), "
                                          "('9999', '9999', '20130501', '003', 2, 1, '00000077', 3000, 0, 1, '할인', 1)"));
    }

    // Reads one field from all rows in their present order and then goes back to the first row. A
    // test that needs another row as the current one has to move there after this call.
    static QStringList Column(TVirtualTable& table, const char* field)
    {
        QStringList values;
        for (table.First(); !table.Eof(); table.Next())
            values << table.FieldByName(QString::fromLatin1(field)).AsString();
        table.First();
        return values;
    }
};

TEST_P(MemberHistoryTest, ListsLoadFromTheStoreInUse)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        // The history goes into the store about to be used, so each round reads rows of its own.
        AddHistory(path);
        UsePath(path);
        Open();
        Attach(QStringLiteral("00000077"));

        Page(TF626_Member::pgSaleStatus);
        // Newest first: sale 5 heads the list and sale 1 ends it, so value(2) below is sale 3 and
        // value(4) is sale 1.
        EXPECT_EQ(Column(desk->DS_SALESTATUS, "numb"),
                  (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                               QStringLiteral("1")}));
        EXPECT_EQ(Column(desk->DS_SALESTATUS, "kyty_name").value(2), QStringLiteral("선입금"));
        // SHDATE 20130501 and SHTIME 101500 are shown as one text, without the seconds.
        EXPECT_EQ(Column(desk->DS_SALESTATUS, "sale_date").value(4), QStringLiteral("2013-05-01 10:15"));
        // Column left the table on its first row. Purchase 1 is the last row and the one sale with
        // a line in F4101, so the cursor has to stand there before the lines are loaded.
        desk->DS_SALESTATUS.Last();
        desk->LoadSaleDtl();
        EXPECT_EQ(Column(desk->DS_DETAIL, "TOT_MECHUL"), QStringList{QStringLiteral("9000")});

        Page(TF626_Member::pgCoupon);
        // An amount is shown in won and a rate in percent, the later coupon first.
        EXPECT_EQ(Column(desk->ds_coupon, "DCRATE"), (QStringList{QStringLiteral("3000원"), QStringLiteral("10%")}));

        // The period has to reach back to the deposit of 1 May before the page loads, or the first
        // row would be missing.
        desk->dtp_PrepaySt->setDate(QDate(2013, 5, 1));
        Page(TF626_Member::pgPrepay);
        EXPECT_EQ(Column(desk->ds_PrePay, "gubun"), (QStringList{QStringLiteral("입금"), QStringLiteral("사용")}));
        EXPECT_EQ(Column(desk->ds_PrePay, "OUTAMT").value(1), QStringLiteral("100000"));
        // Starting on 2 May drops the deposit and leaves the one use. Changing the date is
        // followed by a click, which loads the list for the new period.
        desk->dtp_PrepaySt->setDate(QDate(2013, 5, 2));
        Click(desk->TavroImgBtn15);   // 조 회 with the new period
        EXPECT_EQ(desk->ds_PrePay.RecordCount(), 1);

        Page(TF626_Member::pgStock);
        EXPECT_EQ(Column(desk->ds_Stock, "CMT"), (QStringList{QStringLiteral("미수처리"), QStringLiteral("미수입금")}));
        // The balance after each movement: 4,500 once the sale is on account, then 4,500 - 3,000 =
        // 1,500.
        EXPECT_EQ(Column(desk->ds_Stock, "SHMJAN"), (QStringList{QStringLiteral("4500"), QStringLiteral("1500")}));
        Close();
        // Takes the member off the bill, so the next round's desk does not open with the one
        // attached here.
        DM->ClearCustomer();
    }
}

// Without a member on the bill a history page loads nothing.
TEST_P(MemberHistoryTest, NoMemberNoHistory)
{
    // The store does hold history, so a list that stays closed is due to the missing member and
    // not to empty tables.
    AddHistory(TPath::HeadOffice);
    Open();
    Page(TF626_Member::pgSaleStatus);
    EXPECT_FALSE(desk->DS_SALESTATUS.Active());
    ModalAnswers::Script script;
    Page(TF626_Member::pgPrepay);
    // Opening the page asked nothing; the one message comes from the explicit search.
    Click(desk->TavroImgBtn15);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("내역을 검색할 고객을 먼저 선택해주세요.")});
}

TEST_P(MemberHistoryTest, ForcedUseOfACoupon)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        AddHistory(path);
        UsePath(path);
        gConfig.CbPoint = false;
        gConfig.PmsSAUG = true;   // right 7
        Open();
        Attach(QStringLiteral("00000077"));
        Page(TF626_Member::pgCoupon);
        // One script spans all three attempts, so the messages add up and are read by position:
        // the used coupon, the success, the missing right.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        desk->TavroTrnBtn1Click(desk->TavroTrnBtn2);   // the newest first: the used one
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("이미 사용한 쿠폰입니다.")});
        // Moves to coupon 1, the unused one, which the newest-first order puts last.
        desk->ds_coupon.Last();
        ModalAnswers::Push("PosDialog", mrOk);
        desk->TavroTrnBtn1Click(desk->TavroTrnBtn2);
        EXPECT_EQ(ModalAnswers::AskedMessages().value(1), QStringLiteral("강제사용이 정상적으로 처리되었습니다."));
        // TIEDFL has gone from 0 to 1, and the row now names the screen and KIM01 as well. The
        // three are joined with ||, so a NULL in one of them would make the whole result NULL and
        // fail the comparison.
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT TIEDFL || '/' || TIPGID || '/' || TIWORK FROM F4400 "
                                                      "WHERE TISEQ = 1 AND TIADNB = '00000077'"))
                      .toString(),
                  QStringLiteral("1/F626_Member/KIM01"));
        // By now both coupons are used, yet the answer is about the right: the right is checked
        // before the coupon's state.
        gConfig.PmsSAUG = false;
        ModalAnswers::Push("PosDialog", mrOk);
        desk->TavroTrnBtn1Click(desk->TavroTrnBtn2);
        EXPECT_TRUE(ModalAnswers::AskedMessages().value(2).startsWith(QStringLiteral("권한이 없습니다")));
        Close();
        DM->ClearCustomer();
    }
}

// The printed slip, byte for byte as the receipt printer's port receives it.
TEST_P(MemberHistoryTest, PrintsThePrepaymentSlip)
{
    Pty printer;
    ASSERT_TRUE(printer.valid());
    // COM7 leads to one end of a pseudo-terminal, and the test reads at the other end what the
    // print thread writes.
    PortAssignment port(QStringLiteral("COM7"), printer.slave());
    TMyPrintThread thread(QStringLiteral("COM7"), 9600, true);
    // The global is borrowed for this test and put back below, because the thread is a local
    // object and must not stay reachable after the test.
    TMyPrintThread* const saved = gReceiptThread;
    gReceiptThread = &thread;
    gConfig.CompanyName = QStringLiteral("데모 본사");
    gConfig.StoreName = QStringLiteral("데모 한식당");
    gConfig.BranchName = QStringLiteral("본점");
    gConfig.RegNo = QStringLiteral("1234567890");
    AddHistory(TPath::HeadOffice);
    Open();
    Attach(QStringLiteral("00000077"));
    Page(TF626_Member::pgPrepay);
    Click(desk->TavroImgBtn13);
    // ESC i is the cutter command that ends the slip. Printing runs on its own thread, so the test
    // keeps reading until these bytes arrive, for up to ten seconds, before it compares anything.
    const QByteArray cut("\x1bi\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { printer.readAvailable(); return printer.received().contains(cut); }, 10000));
    // The global goes back first, so that nothing can hand a job to the thread while it stops.
    gReceiptThread = saved;
    thread.Stop();

    // Headed with the store as the receipts name it, not the company.
    const QByteArray store = CodePage::toCp949(ReceiptStoreLines(ConfiguredReceiptStore()).join(QStringLiteral("\r\n")));
    // The comparison is made in code page 949, the bytes on the port; a failure message is decoded
    // again to be readable.
    EXPECT_TRUE(printer.received().contains(store)) << CodePage::fromCp949(printer.received()).toStdString();
    EXPECT_FALSE(printer.received().contains(CodePage::toCp949(QStringLiteral("데모 본사"))));

    QFile golden(SourcePath("/tests/screens/members/golden/prepay_slip.prn"));
    // With the variable set, the received bytes become the golden file and the test ends before
    // the comparison. A run without it is what checks the slip.
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(printer.received());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "KV_UPDATE_GOLDEN=1 writes it";
    EXPECT_EQ(printer.received(), golden.readAll());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF626_Member:출 력")));
}

// A purchase of another day and terminal is read back by its own key.
TEST_P(MemberHistoryTest, ReprintReadsThePurchaseByItsOwnKey)
{
    // Terminal 98 and a March date differ from the helper's default terminal and from the other
    // history, so a lookup that took either from elsewhere would miss this sale.
    AddMemberSale(TPath::HeadOffice, 7, QStringLiteral("20130320"), QStringLiteral("001"), 12000, 0, 0,
                  QStringLiteral("98"));
    Open();
    Attach(QStringLiteral("00000077"));
    Page(TF626_Member::pgSaleStatus);
    // With a single purchase listed, the current row is sure to be the one reprinted.
    ASSERT_EQ(desk->DS_SALESTATUS.RecordCount(), 1);
    desk->TavroImgBtn18Click();
    TVirtualTable& sale = DM->PastSaleSet(TDM::TPastSaleRole::Mst);
    ASSERT_TRUE(sale.Active());
    // Date, terminal and number together identify the sale, so all three are compared.
    EXPECT_EQ(sale.FieldByName(QStringLiteral("SHDATE")).AsString(), QStringLiteral("20130320"));
    EXPECT_EQ(sale.FieldByName(QStringLiteral("SHPOID")).AsString(), QStringLiteral("98"));
    EXPECT_EQ(sale.FieldByName(QStringLiteral("SHNUMB")).AsInteger(), 7);
}

KV_DATABASE_TEST_SUITE(MemberHistoryTest);

} // namespace
