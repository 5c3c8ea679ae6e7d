// Payment rows booked after the sale (a cash receipt, points saved) written
// into the stored payment rows F4102 of the sale, locally and at the head office.
#include "support/LocalTerminalTest.h"

#include "engine/uKV_DataModule.h"
#include "platform/uKV_Common.h"

#include <memory>

namespace {

// Sets up a bill in memory that stands for a sale already stored, sale 17 of terminal 98. A test
// puts rows into F4102 with StoredRow, adds the matching and the new payments to the bill with
// BillRow or CashReceiptRow, calls UpStoreSST and compares what the table then holds through
// Summary and ExpectReceiptRow.
class PaymentRowsStoreTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be asked for here. Leaving early keeps cm_ null, which TearDown relies on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // CM is a global plain pointer. The former value is kept for TearDown, and cm_ owns the
        // object CM points to during the test.
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>(Home().Home());
        CM = cm_.get();
        // The rows go to the local database unless a test goes online and sets this back to 0.
        gConfig.localyn = QStringLiteral("1");
        // The bill restored from sale 17 of terminal 98, marked as a cash
        // receipt issued after the sale.
        TVirtualTable& mst = DM->vtb_MST;
        mst.Append();
        mst.FieldByName("FL_NO").SetAsInteger(103);
        mst.FieldByName("TBL_NO").SetAsInteger(99);
        // The OG_ fields are the key of the stored sale and must agree with the values StoredRow
        // writes; otherwise the bill would point to a sale that has no rows.
        mst.FieldByName("OG_CMCD").SetAsString("9999");
        mst.FieldByName("OG_BUUT").SetAsString("9999");
        mst.FieldByName("OG_POID").SetAsString("98");
        mst.FieldByName("OG_DATE").SetAsString("20240305");
        mst.FieldByName("OG_NUMB").SetAsInteger(17);
        mst.Post();
    }
    void TearDown() override
    {
        // Null when SetUp left early, and then CM was never changed. Otherwise CM gets its old
        // value before the object is destroyed, so that the global doesn't point to freed memory
        // while the base class tears down.
        if (cm_) {
            CM = savedCM_;
            cm_.reset();
        }
        LocalTerminalTest::TearDown();
    }

    static QString StoredRow(int seq, const char* type, int amount, const char* approval)
    {
        // SSWORK is 0001 here while the tests call UpStoreSST with 0042, so the last word of a
        // Summary line tells whether a row was written by the call or left as it was. The approval
        // brings its own quotes, because a missing one has to be NULL and not the text 'NULL'.
        return QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT, "
                              "SSYINB, SSWORK) VALUES ('9999', '9999', '98', '20240305', 17, %1, '%2', %3, %4, "
                              "'0001')")
            .arg(seq)
            .arg(QLatin1String(type))
            .arg(amount)
            .arg(approval ? QStringLiteral("'%1'").arg(QLatin1String(approval)) : QStringLiteral("NULL"));
    }

    // A payment row as the receipt list and the approvals leave it in the bill.
    void BillRow(const char* type, int amount, int ogSeq, const char* approval)
    {
        TVirtualTable& sst = DM->vtb_SST;
        // Continues the numbering of the bill: the first row gets 1. This SEQ is the place in the
        // bill; the place in the stored sale is OG_SEQ.
        const int seq = sst.RecordCount() + 1;
        sst.Append();
        sst.FieldByName("SEQ").SetAsInteger(seq);
        sst.FieldByName("TYPE").SetAsString(QString::fromLatin1(type));
        sst.FieldByName("AMOUNT").SetAsInteger(amount);
        sst.FieldByName("COMPUT_ON").SetAsBoolean(true);
        sst.FieldByName("SSTYPE").SetAsString("1");
        // 0 leaves OG_SEQ null, which means the payment has no stored row yet and needs a new one.
        if (ogSeq)
            sst.FieldByName("OG_SEQ").SetAsInteger(ogSeq);
        sst.FieldByName("APPROVAL_NO").SetAsString(QString::fromLatin1(approval));
        sst.Post();
    }

    // The cash receipt issued afterwards for the stored cash row 1.
    void CashReceiptRow()
    {
        // OG_SEQ 1 ties the receipt to the stored cash row of the same 10000, which makes it a
        // replacement and not a second payment.
        BillRow("002", 10000, 1, "R7001");
        TVirtualTable& sst = DM->vtb_SST;
        sst.Last();
        // The row was posted by BillRow, so it is opened again for the remaining fields. Their
        // values differ from one another where the types allow (3, 4, 5, 6 in the last four), so
        // that two columns swapped in the store show up in ExpectReceiptRow.
        sst.Edit();
        sst.FieldByName("CASHTYPE").SetAsString("0");
        sst.FieldByName("CARD_NO").SetAsString("010-1234-5678");
        sst.FieldByName("SSTDATE").SetAsString("20240310");
        sst.FieldByName("MDC_CODE").SetAsString("11");
        sst.FieldByName("MDC_NAME").SetAsString("국세청");
        sst.FieldByName("RTC_CODE").SetAsString("22");
        sst.FieldByName("RTC_NAME").SetAsString("현금영수증");
        sst.FieldByName("VANNM").SetAsString("KSVAN");
        sst.FieldByName("ADNB").SetAsString("0042");
        sst.FieldByName("DCRATIO").SetAsFloat(1.5);
        sst.FieldByName("DVDT").SetAsInteger(2);
        sst.FieldByName("QTY").SetAsInteger(1);
        sst.FieldByName("BARCODE").SetAsString("BC");
        sst.FieldByName("OK_SAVED").SetAsInteger(3);
        sst.FieldByName("OK_USED").SetAsInteger(4);
        sst.FieldByName("OK_CURR").SetAsInteger(5);
        sst.FieldByName("PTNSEQ").SetAsInteger(6);
        sst.Post();
    }

    // One column list serves the local and the head-office query, so that Summary and
    // ExpectReceiptRow can read either result. A column they check has to be named here.
    static constexpr const char* Columns =
        "SSSEQ, SSKYTY, SSAMT, SSYINB, SSSIFL, SSGUBN, SSSYTY, SSCARD1, SSCARD2, SSDCRT, SSSYDT, SSHAKI, SSBACD, "
        "SSMECD, SSMENM, SSBANM, SSDANB, SSADNB, SSMESU, SSBAR, SSOKJU, SSOKSA, SSOKJA, SSSEQ1, SSWORK, SSPGID";
    static QString Select()
    {
        // The order by SSSEQ gives Summary a fixed order to compare.
        return QStringLiteral("SELECT %1 FROM F4102 WHERE SSCMCD = :A_CMCD AND SSPOID = :A_POID AND SSNUMB = "
                              ":A_NUMB ORDER BY SSSEQ")
            .arg(QLatin1String(Columns));
    }
    static TProcParams SaleKey() { return {Param("A_CMCD", "9999"), Param("A_POID", "98"), Param("A_NUMB", 17)}; }

    // "SEQ TYPE AMOUNT APPROVAL WORK" of each stored row.
    static QStringList Summary(TRowSet rows)
    {
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next())
            out << QStringList{rows.FieldByName("SSSEQ").AsString(), rows.FieldByName("SSKYTY").AsString(),
                               rows.FieldByName("SSAMT").AsString(), rows.FieldByName("SSYINB").AsString(),
                               rows.FieldByName("SSWORK").AsString()}
                       .join(u' ');
        return out;
    }

    static void ExpectReceiptRow(TRowSet rows)
    {
        rows.First();
        while (!rows.Eof() && rows.FieldByName("SSKYTY").AsString() != u"002")
            rows.Next();
        // Ends this helper when there is no receipt row, before fields are read past the end. The
        // calling test goes on, but is marked as failed.
        ASSERT_FALSE(rows.Eof());
        EXPECT_EQ(rows.FieldByName("SSSIFL").AsInteger(), 1);
        EXPECT_EQ(rows.FieldByName("SSGUBN").AsString(), "0");
        EXPECT_EQ(rows.FieldByName("SSSYTY").AsString(), "1");
        EXPECT_EQ(rows.FieldByName("SSCARD1").AsString(), "010-1234-****");   // masked, never the clear number
        EXPECT_EQ(rows.FieldByName("SSCARD2").AsString(), "");
        EXPECT_DOUBLE_EQ(rows.FieldByName("SSDCRT").AsFloat(), 1.5);
        EXPECT_EQ(rows.FieldByName("SSSYDT").AsString(), "20240310");
        EXPECT_EQ(rows.FieldByName("SSHAKI").AsInteger(), 2);
        // Codes and names cross over in the stored columns: MDC_CODE 11 goes to SSBACD but
        // MDC_NAME to SSMENM, while RTC_CODE 22 goes to SSMECD and RTC_NAME to SSBANM.
        EXPECT_EQ(rows.FieldByName("SSBACD").AsString(), "11");
        EXPECT_EQ(rows.FieldByName("SSMECD").AsString(), "22");
        EXPECT_EQ(rows.FieldByName("SSMENM").AsString(), "국세청");
        EXPECT_EQ(rows.FieldByName("SSBANM").AsString(), "현금영수증");
        EXPECT_EQ(rows.FieldByName("SSDANB").AsString(), "KSVAN");
        EXPECT_EQ(rows.FieldByName("SSADNB").AsString(), "0042");
        EXPECT_EQ(rows.FieldByName("SSMESU").AsInteger(), 1);
        EXPECT_EQ(rows.FieldByName("SSBAR").AsString(), "BC");
        EXPECT_EQ(rows.FieldByName("SSOKJU").AsInteger(), 3);
        EXPECT_EQ(rows.FieldByName("SSOKSA").AsInteger(), 4);
        EXPECT_EQ(rows.FieldByName("SSOKJA").AsInteger(), 5);
        EXPECT_EQ(rows.FieldByName("SSSEQ1").AsInteger(), 6);
        // The bill row has no value for this; the store fills it in itself.
        EXPECT_EQ(rows.FieldByName("SSPGID").AsString(), "F601_Sale");
    }

private:
    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
};

// The receipt issued for the stored cash row takes that row's place: the
// cash is booked once; sending the rows again adds nothing.
TEST_P(PaymentRowsStoreTest, ACashReceiptAfterTheSaleReplacesTheCashRowOfTheLocalSale)
{
    Local(StoredRow(1, "001", 10000, nullptr));
    Local(StoredRow(2, "003", 5000, "C5001"));
    // The cash row is still in the bill beside its receipt, and both carry OG_SEQ 1. Just one of
    // them may end up in stored row 1, and it has to be the receipt.
    BillRow("001", 10000, 1, "");
    CashReceiptRow();

    ASSERT_TRUE(DM->UpStoreSST("0042")) << Home().Log().toStdString();
    // Row 1 changed its type, approval and SSWORK but kept its number and amount, so the sale
    // still adds up to 15000. The card row, which isn't in the bill, keeps 0001: the store must
    // not remove stored rows the bill doesn't mention.
    const QStringList expected{"1 002 10000 R7001 0042", "2 003 5000 C5001 0001"};
    EXPECT_EQ(Summary(LocalRows(Select(), SaleKey())), expected);
    ExpectReceiptRow(LocalRows(Select(), SaleKey()));

    ASSERT_TRUE(DM->UpStoreSST("0042"));
    EXPECT_EQ(Summary(LocalRows(Select(), SaleKey())), expected);
}

TEST_P(PaymentRowsStoreTest, PointsSavedAfterTheSaleGoToTheHeadOfficeWhenOnline)
{
    StartOnline();
    // Being online isn't enough, since SetUp chose local work.
    gConfig.localyn = QStringLiteral("0");
    Home().OnHeadOffice(StoredRow(1, "001", 10000, nullptr));
    DM->vtb_MST.Edit();
    // 104 is the second floor number that marks a bill for this store; SetUp uses 103.
    DM->vtb_MST.FieldByName("FL_NO").SetAsInteger(104);
    DM->vtb_MST.Post();
    BillRow("001", 10000, 1, "");
    // Without an OG_SEQ the points get the next free number, 2, although the receipt comes after
    // them in the bill. The receipt takes row 1 because of its own OG_SEQ.
    BillRow("013", 300, 0, "P3001");
    CashReceiptRow();

    ASSERT_TRUE(DM->UpStoreSST("0042")) << Home().Log().toStdString();
    const TRowSet stored = DM->ServerQuery(Select(), SaleKey());
    EXPECT_EQ(Summary(stored), (QStringList{"1 002 10000 R7001 0042", "2 013 300 P3001 0042"}));
    ExpectReceiptRow(stored);
    // The head office gets the rows instead of the local database, not as well.
    EXPECT_EQ(LocalCount("F4102"), 0);
}

TEST_P(PaymentRowsStoreTest, OnlyABillMarkedAfterTheSaleIsWritten)
{
    // 101 and 102 lie right below the accepted 103. The bill has a payment row to write on each
    // round, so it is the floor number that makes the call return false.
    for (int floor : {0, 1, 101, 102}) {
        DM->vtb_MST.Edit();
        DM->vtb_MST.FieldByName("FL_NO").SetAsInteger(floor);
        DM->vtb_MST.Post();
        BillRow("002", 10000, 1, "R1");
        EXPECT_FALSE(DM->UpStoreSST("0042")) << floor;
    }
    EXPECT_EQ(LocalCount("F4102"), 0);
}

TEST_P(PaymentRowsStoreTest, AFailedWriteIsReported)
{
    Local(QStringLiteral("DROP VIEW IF EXISTS V_SETTLE_DAY"));   // the settlement view reads the table
    Local(QStringLiteral("DROP TABLE F4102"));
    // Gives the call a row to write, so that it reaches the missing table.
    CashReceiptRow();
    // The failure comes back as false with an entry in the log and doesn't leave UpStoreSST as an
    // exception, so a caller has to look at the result.
    EXPECT_FALSE(DM->UpStoreSST("0042"));
    EXPECT_TRUE(Home().Log().contains("TDM.UpStoreSST Error:")) << Home().Log().toStdString();
}

KV_DATABASE_TEST_SUITE(PaymentRowsStoreTest);

} // namespace
