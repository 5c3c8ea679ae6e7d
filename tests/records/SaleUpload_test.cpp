// Sales, gift certificates and event coupons stored on the terminal while the
// head office could not be reached go up to it when the terminal is online
// again: each once, each sale whole.
#include "SaleBatchTextBill.h"

#include "support/LocalTerminalTest.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleReturn.h"
#include "records/SaleStore.h"
#include "platform/uKV_Common.h"

#include <memory>

namespace {

class SaleUploadTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSaleBatchReceiver();
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>();
        CM = cm_.get();
        gConfig.StartDate = Home().clock.time;
        gConfig.CnUserID = QStringLiteral("1001");
        gConfig.localyn = QStringLiteral("0");
        gConfig.CnChkSerIn = false;
        FillSmallBill(*DM);
        MakePatternPlain(*DM);
        // The bill of the business day.
        EditRow(DM->vtb_MST,
                {{"SALE_SDT", gConfig.StartDate.addSecs(60)}, {"SALE_EDT", gConfig.StartDate.addSecs(600)}});
        ASSERT_TRUE(DM->vtb_SST.Locate("SEQ", 2));
        EditRow(DM->vtb_SST, {{"CARD_NO", "9410123456789012"}});
    }

    void TearDown() override
    {
        CM = savedCM_;
        cm_.reset();
        LocalTerminalTest::TearDown();
    }

    // The bill in memory stored as the n-th sale of the day (its own start).
    // Each a bill of its own: no barcode reserved or stored for it yet.
    void StoreSale(int n)
    {
        EditRow(DM->vtb_MST, {{"SALE_SDT", Home().clock.time.addSecs(-600 * n)}, {"RESV_NO", ""}, {"STORED_NO", ""}});
        ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    }

    int HeadOfficeCount(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        try {
            return DM->ServerQuery(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(table, where), {})
                .FieldByName("N")
                .AsInteger();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return -1;
        }
    }

    QStringList HeadOfficeBarcodes()
    {
        return Column(DM->ServerQuery(QStringLiteral("SELECT SHYBAR FROM F4100 ORDER BY SHNUMB"), {}), "SHYBAR");
    }

    static QStringList Column(const TRowSet& rows, const char* column)
    {
        QStringList out;
        for (int i = 0; i < rows.RowCount(); ++i)
            out << rows.Value(i, QLatin1String(column)).toString();
        return out;
    }

    QString Day() const { return gConfig.StartDate.toString(QStringLiteral("yyMMdd")); }

    bool UploadFailed() { return Home().Log().contains(QStringLiteral("TDM.localToServerDataMove Error:")); }

private:
    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
};

TEST_P(SaleUploadTest, ThreeOfflineSalesReachTheHeadOfficeWholeAndOnce)
{
    for (int n = 1; n <= 3; ++n)
        StoreSale(n);
    EXPECT_EQ(Column(LocalRows("SELECT SHNUMB FROM F4100 ORDER BY SHNUMB"), "SHNUMB"),
              (QStringList{"5001", "5002", "5003"}));
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK IS NULL"), 3);

    StartOnline();
    DM->localToServerDataMove();
    EXPECT_FALSE(UploadFailed()) << Home().Log().toStdString();
    const QString prefix = "999999" + Day();
    EXPECT_EQ(HeadOfficeBarcodes(), (QStringList{prefix + "5001", prefix + "5002", prefix + "5003"}));
    // Every line, payment (not the order deposit), share, memo and order of each.
    EXPECT_EQ(HeadOfficeCount("F4101"), 6);
    EXPECT_EQ(HeadOfficeCount("F4102"), 9);
    EXPECT_EQ(HeadOfficeCount("F4105"), 3);
    EXPECT_EQ(HeadOfficeCount("F4106"), 6);
    EXPECT_EQ(HeadOfficeCount("F4104"), 3);
    EXPECT_EQ(HeadOfficeCount("F4101", "SDNUMB = 5002"), 2);
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK = 1"), 3);

    // A second upload has nothing to send: it does not even need the head office.
    Home().headOffice.reset();
    DM->localToServerDataMove();
    EXPECT_FALSE(UploadFailed()) << Home().Log().toStdString();
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK = 1"), 3);
}

TEST_P(SaleUploadTest, AnUploadWhoseMarksWereLostStoresNothingTwice)
{
    StoreSale(1);
    StoreSale(2);
    StartOnline();
    DM->localToServerDataMove();
    Local("UPDATE TBLSALELOG SET TLOK = NULL");
    DM->localToServerDataMove();
    EXPECT_FALSE(UploadFailed()) << Home().Log().toStdString();
    EXPECT_EQ(HeadOfficeCount("F4100"), 2);
    EXPECT_EQ(HeadOfficeCount("F4101"), 4);
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK = 1"), 2);
}

TEST_P(SaleUploadTest, CertificatesAndEventCouponsRecordedLocallyGoUpWithTheirSale)
{
    if (!DM->VTB_F4400.Active())
        DM->VTB_F4400.Open();
    AddRow(DM->VTB_F4400, {{"TIBAR", "GC0001"}, {"TIAMT", 10000}, {"TIMESU", 1}});
    AddRow(DM->VTB_F4400, {{"TIBAR", "GC0002"}, {"TIAMT", 20000}, {"TIMESU", 1}});
    StoreSale(1);
    const QString barcode = DM->vtb_MST.FieldByName("SALE_NO").AsString();
    // An event coupon given with the sale, recorded locally as the head office is away.
    DM->LocalProc(QStringLiteral("GP_INSERT_F4400_POS_GiftCardDelivery_ALL_local"),
                  {Param("@a_para", "^'9999','9999','','EV0001','',3000,'" + barcode + "','99','" +
                                        gConfig.StartDate.toString("yyyyMMdd") +
                                        "',5001,'1001','F601_Sale','005',20240101,20241231"),
                   Param("@A_UPLOAD", "1")});
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK IS NULL"), 4);

    StartOnline();
    DM->localToServerDataMove();
    EXPECT_FALSE(UploadFailed()) << Home().Log().toStdString();
    EXPECT_EQ(HeadOfficeCount("F4400", "TIHATY = '004' AND TIYBAR = '" + barcode + "' AND TIMENUMB = 5001"), 2);
    EXPECT_EQ(HeadOfficeCount("F4400", "TIHATY = '005' AND TIBAR = 'EV0001' AND TIYBAR = '" + barcode + "'"), 1);
    EXPECT_EQ(HeadOfficeCount("F4100"), 1);
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK IS NULL"), 0);
}

TEST_P(SaleUploadTest, ARefusedRowIsSetAsideAndTheRowsAfterItGoOn)
{
    StoreSale(1);
    Local("INSERT INTO TBLSALELOG (TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB, TLDATA) VALUES ('9999', '9999', ?, '99', 0, 'x')",
          {gConfig.StartDate.toString("yyyyMMdd")});
    StartOnline();
    DM->localToServerDataMove();
    EXPECT_TRUE(UploadFailed()) << Home().Log().toStdString();   // the refusal is logged, and the staff told
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK = 2 AND TLNUMB = 0"), 1);
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK = 1"), 1);
    EXPECT_EQ(HeadOfficeCount("F4100"), 1);
}

TEST_P(SaleUploadTest, AFailureThatARetryMayMendStopsTheRunAndEveryRowWaits)
{
    StoreSale(1);
    StoreSale(2);
    StartOnline();
    Home().headOffice.reset();   // the head office does not answer
    DM->localToServerDataMove();
    EXPECT_TRUE(UploadFailed());
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK IS NULL"), 2);
}

// The return of a sale, the way the past receipts screen stores it.
int ReturnSale(int number, const QString& date)
{
    return StorePastSaleReturn(*DM, {gConfig.CompanyCode, gConfig.StoreCode, gConfig.PosID, date, number,
                                     QStringLiteral("1001"), date});
}

TEST_P(SaleUploadTest, AReturnMadeOfflineReachesTheHeadOfficeOnceAndTheSaleIsNotReturnedTwice)
{
    const QString date = gConfig.StartDate.toString("yyyyMMdd");
    StoreSale(1);
    EXPECT_EQ(ReturnSale(5001, date), 5002);
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK IS NULL"), 2);
    EXPECT_THROW(ReturnSale(5001, date), std::exception);   // offline, a second time

    StartOnline();
    DM->localToServerDataMove();
    EXPECT_FALSE(UploadFailed()) << Home().Log().toStdString();
    EXPECT_EQ(HeadOfficeCount("F4100", "SHNUMB = 5002 AND SHMENUMB = 5001 AND SHAMT < 0"), 1);
    EXPECT_EQ(HeadOfficeCount("F4101", "SDNUMB = 5002 AND SDQTY < 0"), 2);
    EXPECT_THROW(ReturnSale(5001, date), std::exception);   // online, a second time
    EXPECT_EQ(HeadOfficeCount("F4100"), 2);

    Local("UPDATE TBLSALELOG SET TLOK = NULL");   // the marks lost: nothing twice
    DM->localToServerDataMove();
    EXPECT_FALSE(UploadFailed()) << Home().Log().toStdString();
    EXPECT_EQ(HeadOfficeCount("F4100"), 2);
}

TEST_P(SaleUploadTest, AnOnlineReturnKeepsOutOfTheNumbersOfTheOfflineSales)
{
    const QString date = gConfig.StartDate.toString("yyyyMMdd");
    StoreSale(1);   // offline 5001
    StartOnline();
    DM->localToServerDataMove();
    StoreSale(2);   // online 1
    EXPECT_EQ(ReturnSale(1, date), 2);
    gConfig.CnChkSerIn = false;
    StoreSale(3);   // offline 5002
    gConfig.CnChkSerIn = true;
    DM->localToServerDataMove();
    EXPECT_FALSE(UploadFailed()) << Home().Log().toStdString();
    EXPECT_EQ(HeadOfficeBarcodes(), (QStringList{"999999" + Day() + "0001", "999999" + Day() + "0002",
                                                 "999999" + Day() + "5001", "999999" + Day() + "5002"}));
}

TEST_P(SaleUploadTest, TheClockSendsWhenTheTerminalComesBackOnline)
{
    DM->SendLocalSalesWhenOnline();   // offline: nothing, and the clock notes it
    StoreSale(1);
    StartOnline();
    DM->SendLocalSalesWhenOnline();
    EXPECT_EQ(HeadOfficeCount("F4100"), 1);
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK = 1"), 1);

    // Still online: the next sale stored at the head office, nothing to send.
    Local("UPDATE TBLSALELOG SET TLOK = NULL");
    DM->SendLocalSalesWhenOnline();
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK IS NULL"), 1);

    gConfig.CnChkSerIn = false;
    DM->SendLocalSalesWhenOnline();
    gConfig.CnChkSerIn = true;
    DM->SendLocalSalesWhenOnline();
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK IS NULL"), 0);
    EXPECT_EQ(HeadOfficeCount("F4100"), 1);
}

// A sale taken back and returned offline whose return passes one batch text
// is stored row by row in the local database; it goes up once all the same.
TEST_P(SaleUploadTest, AReturnStoredRowByRowOfflineReachesTheHeadOfficeOnce)
{
    const QString date = gConfig.StartDate.toString("yyyyMMdd");
    StoreSale(1);
    // Taken back as a restore does it: a new bill, with no barcode reserved or stored.
    EditRow(DM->vtb_MST, {{"OG_CMCD", "9999"}, {"OG_BUUT", "9999"}, {"OG_POID", "99"}, {"OG_DATE", date},
                          {"OG_NUMB", 5001}, {"RT_ON", true}, {"SALE_SDT", Home().clock.time}, {"RESV_NO", ""},
                          {"STORED_NO", ""}});
    // Lines given away (no amounts) make the text long without changing the sums.
    constexpr int kGiven = 120;
    for (int n = 0; n < kGiven; ++n)
        AddRow(DM->vtb_DTL, {{"ITEM_IDX", 130000001 + n}, {"ITEM_SEQ", 3 + n}, {"ITEM_CODE", "000303"},
                             {"ITEM_QTY", 1.0}, {"ITEM_PRICE", "0"}, {"SLAMT", "0"}, {"VTAMT", "0"}, {"TTAMT", "0"},
                             {"DC_AMT", "0"}, {"VAT_ON", true}, {"CANCEL_ON", true}});
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("010"), QStringLiteral("1001"), true)) << Home().Log().toStdString();
    ASSERT_GT(DM->psSQL.size(), 8000) << "the return is to pass one batch text";
    EXPECT_EQ(LocalCount("F4100", "SHNUMB = 5002 AND SHMENUMB = 5001 AND SHAMT < 0"), 1);
    EXPECT_EQ(LocalCount("F4101", "SDNUMB = 5002"), kGiven + 2);
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK IS NULL"), 2);

    StartOnline();
    DM->localToServerDataMove();
    EXPECT_FALSE(UploadFailed()) << Home().Log().toStdString();
    EXPECT_EQ(HeadOfficeBarcodes(), (QStringList{"999999" + Day() + "5001", "999999" + Day() + "5002"}));
    EXPECT_EQ(HeadOfficeCount("F4100", "SHNUMB = 5002 AND SHMENUMB = 5001 AND SHAMT < 0"), 1);
    EXPECT_EQ(HeadOfficeCount("F4101", "SDNUMB = 5002"), kGiven + 2);
    EXPECT_EQ(HeadOfficeCount("F4102", "SSNUMB = 5002"), LocalCount("F4102", "SSNUMB = 5002"));

    Local("UPDATE TBLSALELOG SET TLOK = NULL");   // the marks lost: nothing twice
    DM->localToServerDataMove();
    EXPECT_FALSE(UploadFailed()) << Home().Log().toStdString();
    EXPECT_EQ(HeadOfficeCount("F4100"), 2);
    EXPECT_EQ(HeadOfficeCount("F4101", "SDNUMB = 5002"), kGiven + 2);
}

// A sale taken back and stored again offline (a payment added to it) is
// written row by row under its own number; the head office then holds the
// bill as the till stored it, each row once, also when the upload marks were
// lost.
TEST_P(SaleUploadTest, ARestoredSaleStoredAgainOfflineIsWrittenAgainAtTheHeadOffice)
{
    const QString date = gConfig.StartDate.toString("yyyyMMdd");
    StoreSale(1);
    // Taken back as a restore does it: a new bill, with no barcode reserved or stored.
    EditRow(DM->vtb_MST, {{"OG_CMCD", "9999"}, {"OG_BUUT", "9999"}, {"OG_POID", "99"}, {"OG_DATE", date},
                          {"OG_NUMB", 5001}, {"RESV_NO", ""}, {"STORED_NO", ""}});
    AddRow(DM->vtb_SST, {{"SEQ", 5}, {"TYPE", "001"}, {"COMPUT_ON", true}, {"SSTYPE", "1"}, {"AMOUNT", 2000},
                         {"DCRATIO", 0.0}, {"ADNB", "1001"}, {"APPROVAL_NO", "C5"}});
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    EXPECT_EQ(LocalCount("F4100"), 1);
    EXPECT_EQ(LocalCount("TBLSALELOG", "TLOK IS NULL"), 2);
    EXPECT_EQ(LocalCount("F4102", "SSNUMB = 5001 AND SSYINB = 'C5'"), 1);

    StartOnline();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run == 1)
            Local("UPDATE TBLSALELOG SET TLOK = NULL");   // the marks lost: the same rows again
        DM->localToServerDataMove();
        EXPECT_FALSE(UploadFailed()) << Home().Log().toStdString();
        EXPECT_EQ(HeadOfficeBarcodes(), QStringList{"999999" + Day() + "5001"});
        EXPECT_EQ(HeadOfficeCount("F4100", "SHNUMB = 5001 AND SHPNTY = '006'"), 1);
        // The bill's payments (not the order deposit) with the one added, its lines and memos, once each.
        EXPECT_EQ(HeadOfficeCount("F4102", "SSNUMB = 5001"), 4);
        EXPECT_EQ(HeadOfficeCount("F4102", "SSNUMB = 5001 AND SSYINB = 'C5'"), 1);
        EXPECT_EQ(HeadOfficeCount("F4101", "SDNUMB = 5001"), 2);
        EXPECT_EQ(HeadOfficeCount("F4106", "KMNUMB = 5001"), 2);
        EXPECT_EQ(HeadOfficeCount("F4104", "OBNUMB = 5001"), 1);
    }
}

KV_DATABASE_TEST_SUITE(SaleUploadTest);

} // namespace
