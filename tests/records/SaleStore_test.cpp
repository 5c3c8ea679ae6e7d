// Storing a finished sale from the till: the end stamp, the batch text sent
// to the local twin or the head office and read back from the stored sale
// tables, the choice of the row-by-row store, failures, and the gift
// certificates sold with the sale.
#include "SaleBatchTextBill.h"

#include "support/LocalTerminalTest.h"
#include "localdb/ProgressRecorder.h"
#include "platform/ProcedureRunner.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleStore.h"
#include "shell/ModalAnswers.h"
#include "shell/uKV_Common.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>
#include <memory>

namespace {

const QString kStoreFailed = QStringLiteral("네트워크가 불안정하여 데이터를 기록하지 못했습니다. 다시 작업이 진행됩니다.");

TEST(EndSale, StampsTheEndAndAStartThatWasNeverSet)
{
    ChannelTestHome home;
    OpenBillTables(*DM);
    const QDateTime now = home.clock.time;
    const struct {
        QVariant start;
        QDateTime expected;
    } cases[] = {
        {At(1900, 1, 1, 0, 0, 0), now},
        {At(1989, 12, 31, 23, 59, 59), now},
        {QVariant(), now},
        {At(1990, 1, 1, 0, 0, 0), At(1990, 1, 1, 0, 0, 0)},
        {At(2013, 5, 2, 9, 0, 0), At(2013, 5, 2, 9, 0, 0)},
    };
    for (const auto& c : cases) {
        EditRow(DM->vtb_MST, {{"SALE_SDT", c.start}, {"SALE_EDT", At(1900, 1, 1, 0, 0, 0)}});
        ASSERT_TRUE(DM->EndSale());
        EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_SDT").AsDateTime(), c.expected) << c.start.toString().toStdString();
        EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_EDT").AsDateTime(), now);
    }
}

TEST(GiftCertificateRow, ThirteenValuesAfterACaret)
{
    TGiftCertificateRow r;
    r.companyCode = "9999";
    r.storeCode = "9999";
    r.rowNo = 2;
    r.certificate = "GC'01";
    r.memberKey = "";
    r.amount = 10000;
    r.saleBarcode = "9999992405010001";
    r.posId = "99";
    r.saleDate = "20240501";
    r.saleNumber = 12;
    r.uid = "1001";
    EXPECT_EQ(GiftCertificateRowText(r),
              "^'9999','9999',2,'GC''01','',10000,'9999992405010001','99','20240501',12,'1001','F601_Sale','004'");
}

class SaleStoreTest : public LocalTerminalTest {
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
        gConfig.StartDate = At(2024, 5, 1, 0, 0, 0);
        gConfig.CnUserID = QStringLiteral("1001");
        gConfig.localyn = QStringLiteral("0");
        gConfig.CnChkSerIn = false;
        InstallSaleScreenEnabler([this] { ++screenEnabled; });
    }

    void TearDown() override
    {
        InstallSaleScreenEnabler(nullptr);
        CM = savedCM_;
        cm_.reset();
        headOffice_.reset();
        LocalTerminalTest::TearDown();
    }

    // The small bill with a plain card number (no track to encipher).
    void SmallBill()
    {
        FillSmallBill(*DM);
        ASSERT_TRUE(DM->vtb_SST.Locate("SEQ", 2));
        EditRow(DM->vtb_SST, {{"CARD_NO", "9410123456789012"}});
    }

    QString SaleNo() { return DM->vtb_MST.FieldByName("SALE_NO").AsString(); }

    bool LogHas(const QString& line) { return LogLines().contains(line); }

    // Replaces (or adds) a local procedure's script; the table keeps names
    // in their normalised form.
    void SetLocalProcedure(const QString& name, const QString& script)
    {
        RemoveLocalProcedure(name);
        Local(QStringLiteral("INSERT INTO KV_PROCEDURE (PROC_NAME, PROC_TEXT) VALUES (?, ?)"),
              {ProcedureRunner::NormaliseName(name), script});
    }

    void RemoveLocalProcedure(const QString& name)
    {
        Local(QStringLiteral("DELETE FROM KV_PROCEDURE WHERE UPPER(PROC_NAME) = ?"), {ProcedureRunner::NormaliseName(name)});
    }

    // The local twin of the gift-certificate procedure, recording what it receives.
    void RecordLocalGiftRows()
    {
        Local(QStringLiteral("CREATE TABLE GIFT_SEEN (N INTEGER, P VARCHAR(8000))"));
        SetLocalProcedure(QStringLiteral("GP_INSERT_F4400_POS_GiftCardDelivery_ALL_local"),
                          QStringLiteral("INSERT INTO GIFT_SEEN (N, P) "
                                         "SELECT COUNT(*) + 1, :A_PARA FROM GIFT_SEEN"));
    }

    QStringList Column(const TRowSet& rows, const QString& column)
    {
        QStringList out;
        for (int i = 0; i < rows.RowCount(); ++i)
            out << rows.Value(i, column).toString();
        return out;
    }

    void AddGifts(int count)
    {
        if (!DM->VTB_F4400.Active())
            DM->VTB_F4400.Open();
        for (int i = 1; i <= count; ++i)
            AddRow(DM->VTB_F4400, {{"TIBAR", QStringLiteral("GC%1").arg(i, 4, 10, QChar(u'0'))},
                                   {"TIAMT", 10000 * i}, {"TIMESU", 1}});
    }

    // The head-office stand-in with the repository's procedures plus a
    // recorder of the gift-certificate rows, the terminal online.
    void StartHeadOfficeRecordingGifts()
    {
        const QString folder = headOfficeFiles_.path() + '/';
        QDir(folder).mkpath(QStringLiteral("procedures"));
        QDir(folder).mkpath(QStringLiteral("site"));
        const QDir source(QStringLiteral(KV_TEST_SOURCE_DIR "/headoffice/procedures"));
        for (const QString& file : source.entryList({QStringLiteral("*.sql")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(file), folder + "procedures/" + file));
        QFile recorder(folder + "procedures/GP_INSERT_F4400_POS_GiftCardDelivery_ALL_LOCAL.sql");
        ASSERT_TRUE(recorder.open(QIODevice::WriteOnly));
        recorder.write("CREATE TABLE IF NOT EXISTS GIFT_SEEN (P VARCHAR(8000));\n"
                       "INSERT INTO GIFT_SEEN (P) VALUES (:A_PARA);\n");
        recorder.close();
        QFile key(folder + "terminal.key");
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(kTestTerminalKey.toUtf8());
        key.close();

        HeadOfficeOptions o;
        o.database.databaseName = QStringLiteral("headoffice");
        o.sqliteFolder = folder;
        o.proceduresFolder = folder + "procedures";
        o.schemaFolder = QStringLiteral(KV_TEST_SOURCE_DIR "/headoffice/schema");
        o.siteFolder = folder + "site";
        o.secretFile = folder + "server.secret";
        o.demoTerminalKeyFile = key.fileName();
        o.workerThreads = 2;
        headOffice_ = std::make_unique<HeadOfficeServer>(o);
        ASSERT_NO_THROW(headOffice_->Start());
        gConfig.CnServerPort = QString::number(headOffice_->Port());
        ASSERT_TRUE(DM->SDB_Open()) << Home().Log().toStdString();
        gConfig.CnChkSerIn = true;
    }

    TRowSet HeadOfficeRows(const QString& sql)
    {
        try {
            return DM->ServerQuery(sql, {});
        } catch (const std::exception& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.what();
            return {};
        }
    }

    static qsizetype ReturnTextLength()
    {
        DM->psSQL.clear();
        DM->StoreSaleMstND(QStringLiteral("002"), QStringLiteral("1001"), QStringLiteral("20240501"), true);
        return DM->psSQL.size();
    }

    // Adds memos of the whole bill until the text of a return is exactly
    // `length` characters long.
    void ReturnTextOfLength(qsizetype length)
    {
        auto measure = &ReturnTextLength;
        // Each such memo adds 130 characters, the last one at most 150.
        while (measure() < length - 180)
            AddRow(DM->vtb_MMO, {{"MMO", QString(100, u'x')}, {"ITEM_IDX", 0}});
        AddRow(DM->vtb_MMO, {{"MMO", "x"}, {"ITEM_IDX", 0}});
        const qsizetype missing = length - measure();
        ASSERT_GE(missing, 0);
        DM->vtb_MMO.Last();
        EditRow(DM->vtb_MMO, {{"MMO", QString(1 + missing, u'x')}});
        ASSERT_EQ(measure(), length);
    }

    ModalAnswers::Script answers;
    ProgressRecorder progress;
    int screenEnabled = 0;

private:
    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
    QTemporaryDir headOfficeFiles_;
    std::unique_ptr<HeadOfficeServer> headOffice_;
};

TEST_P(SaleStoreTest, ANewSaleIsStoredLocallyAndItsNumberReadBack)
{
    SmallBill();
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();

    const TRowSet header = LocalRows(QStringLiteral("SELECT SHYBAR, SHNUMB, SHPNTY, SHAMT, SHGAMT, SHTAX, SHWORK FROM F4100"));
    ASSERT_EQ(header.RowCount(), 1);
    EXPECT_FALSE(SaleNo().isEmpty());
    EXPECT_EQ(header.FieldByName("SHYBAR").AsString(), SaleNo());
    EXPECT_EQ(header.FieldByName("SHPNTY").AsString(), "001");
    EXPECT_EQ(header.FieldByName("SHWORK").AsString(), "1001");
    const Currency supply = DM->vtb_MST.FieldByName("TTAMT").AsCurrency();
    const Currency vat = DM->vtb_MST.FieldByName("VTAMT").AsCurrency();
    EXPECT_EQ(header.FieldByName("SHGAMT").AsCurrency(), supply.roundWon());
    EXPECT_EQ(header.FieldByName("SHTAX").AsCurrency(), vat.roundWon());
    EXPECT_EQ(header.FieldByName("SHAMT").AsCurrency(), (supply + vat).roundWon());

    // Every line, payment (not the order deposit), share and memo arrived.
    const TRowSet lines = LocalRows(QStringLiteral("SELECT SDITNB, SDQTY, SDAMT FROM F4101 ORDER BY SDITNB"));
    EXPECT_EQ(Column(lines, "SDITNB"), (QStringList{"000101", "000202"}));
    ASSERT_EQ(lines.RowCount(), 2);
    EXPECT_DOUBLE_EQ(lines.Value(1, "SDQTY").toDouble(), 1.5);
    Currency lineTotal;
    for (DM->vtb_DTL.First(); !DM->vtb_DTL.Eof(); DM->vtb_DTL.Next())
        lineTotal += DM->vtb_DTL.FieldByName("TTAMT").AsCurrency().roundWon();
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT SUM(SDAMT) AS T FROM F4101")).FieldByName("T").AsCurrency(), lineTotal);
    EXPECT_EQ(Column(LocalRows(QStringLiteral("SELECT SSKYTY FROM F4102 ORDER BY SSKYTY")), "SSKYTY"),
              (QStringList{"001", "003", "007"}));
    EXPECT_EQ(LocalCount("F4105"), 1);
    EXPECT_EQ(LocalCount("F4106"), 2);
    EXPECT_EQ(LocalCount("F4104"), 1);
    // The applied pattern carries the sale's number and barcode in place of the placeholders.
    const TRowSet pattern = LocalRows(QStringLiteral("SELECT TIYBAR, TIMENUMB FROM F4400"));
    ASSERT_EQ(pattern.RowCount(), 1);
    EXPECT_EQ(pattern.FieldByName("TIYBAR").AsString(), SaleNo());
    EXPECT_EQ(pattern.FieldByName("TIMENUMB").AsInteger(), header.FieldByName("SHNUMB").AsInteger());

    EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("길이%1").arg(DM->psSQL.size()), "중복확인5", "중복확인True",
                                       "중복확인7-1", SaleNo(), "중복확인9"}));
    EXPECT_EQ(progress.calls, (QStringList{"Show", "SetTitle 매출 데이터 기록중", "SetBigStat 인터넷 상태 확인중... 100",
                                           "SetBigPos 1 5", "SetBigStat 매출 내역 기록중... 100", "SetBigPos 25 75",
                                           "SetBigStat 매출 내역 기록 완료... 100", "SetBigPos 25 75", "Hide"}));
    EXPECT_EQ(screenEnabled, 1);
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
    // The duplicate check sees the last payment row the walk ended on.
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVTYPE").AsString(), "998");
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVDATE").AsString(), "20240501");
}

TEST_P(SaleStoreTest, TwoSalesGetTwoNumbers)
{
    SmallBill();
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    const QString first = SaleNo();
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    EXPECT_NE(SaleNo(), first);
    EXPECT_EQ(LocalCount("F4100"), 2);
    EXPECT_EQ(LocalCount("F4101"), 4);
}

TEST_P(SaleStoreTest, OnlineTheSaleGoesToTheHeadOffice)
{
    StartOnline();
    SmallBill();
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();

    const TRowSet header = HeadOfficeRows(QStringLiteral("SELECT SHYBAR, SHAMT FROM F4100"));
    ASSERT_EQ(header.RowCount(), 1);
    EXPECT_EQ(header.FieldByName("SHYBAR").AsString(), SaleNo());
    EXPECT_EQ(HeadOfficeRows(QStringLiteral("SELECT COUNT(*) AS N FROM F4101")).FieldByName("N").AsInteger(), 2);
    EXPECT_EQ(HeadOfficeRows(QStringLiteral("SELECT COUNT(*) AS N FROM F4102")).FieldByName("N").AsInteger(), 3);
    EXPECT_EQ(LocalCount("F4100"), 0);
    for (const char* line : {"중복확인6", "중복확인6-1", "중복확인6-2", "중복확인7-1", "중복확인8True"})
        EXPECT_TRUE(LogHas(QString::fromUtf8(line))) << line;
}

TEST_P(SaleStoreTest, LocalynOneUsesTheLocalTwinEvenOnline)
{
    StartOnline();
    gConfig.localyn = QStringLiteral("1");
    SmallBill();
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    EXPECT_EQ(LocalCount("F4100"), 1);
    EXPECT_EQ(HeadOfficeRows(QStringLiteral("SELECT COUNT(*) AS N FROM F4100")).FieldByName("N").AsInteger(), 0);
}

TEST_P(SaleStoreTest, ANewSaleLongerThanTheParameterWidthIsSentWhole)
{
    OpenBillTables(*DM);
    for (int i = 1; i <= 60; ++i) {
        AddRow(DM->vtb_DTL, {{"ITEM_IDX", i}, {"ITEM_SEQ", i}, {"ITEM_CODE", QStringLiteral("%1").arg(i, 6, 10, QChar(u'0'))},
                             {"ITEM_QTY", 1.0}, {"ITEM_PRICE", "1000"}, {"TTAMT", "1000"}});
        AddRow(DM->vtb_MMO, {{"MMO", QString(100, u'm')}, {"ITEM_IDX", i}});
    }
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    EXPECT_GT(DM->psSQL.size(), 9000);
    EXPECT_EQ(LocalCount("F4101"), 60);
    EXPECT_EQ(LocalCount("F4106"), 60);
    EXPECT_TRUE(LogHas(QStringLiteral("길이%1").arg(DM->psSQL.size())));
}

TEST_P(SaleStoreTest, ARestoredSaleStoredAsASaleGoesRowByRow)
{
    SmallBill();
    EditRow(DM->vtb_MST, {{"OG_CMCD", "9999"}, {"OG_BUUT", "9999"}, {"OG_POID", "99"}, {"OG_DATE", "20240430"},
                          {"OG_NUMB", 3}});
    DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false);
    EXPECT_LT(DM->psSQL.size(), 8000);
    EXPECT_FALSE(LogHas("중복확인5"));
    EXPECT_TRUE(LogLines().value(0).startsWith("길이"));
}

TEST_P(SaleStoreTest, AReturnOfARestoredSaleGoesAsOneTextUpTo8000Characters)
{
    SmallBill();
    EditRow(DM->vtb_MST, {{"OG_CMCD", "9999"}, {"OG_BUUT", "9999"}, {"OG_POID", "99"}, {"OG_DATE", "20240430"},
                          {"OG_NUMB", 3}});
    ReturnTextOfLength(8000);
    QFile::remove(gsLogFile);
    EXPECT_TRUE(DM->StoreSaleMst(QStringLiteral("002"), QStringLiteral("1001"), true)) << Home().Log().toStdString();
    EXPECT_TRUE(LogHas("길이8000"));
    EXPECT_TRUE(LogHas("중복확인5"));
    EXPECT_EQ(LocalCount("F4100"), 1);

    // One more character in the last memo.
    DM->vtb_MMO.Last();
    EditRow(DM->vtb_MMO, {{"MMO", DM->vtb_MMO.FieldByName("MMO").AsString() + 'x'}});
    ASSERT_EQ(ReturnTextLength(), 8001);
    QFile::remove(gsLogFile);
    DM->StoreSaleMst(QStringLiteral("002"), QStringLiteral("1001"), true);
    EXPECT_TRUE(LogHas("길이8001"));
    EXPECT_FALSE(LogHas("중복확인5"));
}

TEST_P(SaleStoreTest, AnUnreachableHeadOfficeKeepsTheBillAndAsksToRetry)
{
    gConfig.CnChkSerIn = true;   // online, but the channel was never opened
    SmallBill();
    EditRow(DM->vtb_MST, {{"SALE_NO", "before"}});
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));

    ASSERT_EQ(ModalAnswers::AskedDialogs().size(), 1);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].message, kStoreFailed);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].kind, dtok1);
    EXPECT_EQ(SaleNo(), "before");
    EXPECT_EQ(LocalCount("F4100"), 0);
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleMstA Error:"));
    EXPECT_FALSE(LogHas("중복확인6-2"));
    EXPECT_EQ(progress.calls.value(progress.calls.size() - 1), "Hide");
    EXPECT_EQ(screenEnabled, 1);
}

TEST_P(SaleStoreTest, AReadBackWithoutARowIsAFailure)
{
    SetLocalProcedure(QStringLiteral("GP_SELECT_SALES_DATA_new1_local"),
                      QStringLiteral("SELECT SHYBAR AS barcode, SHNUMB AS sqno FROM F4100 WHERE 1 = 0"));
    SmallBill();
    EditRow(DM->vtb_MST, {{"SALE_NO", "before"}});
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    EXPECT_EQ(SaleNo(), "");
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{kStoreFailed});
    EXPECT_EQ(screenEnabled, 1);
}

TEST_P(SaleStoreTest, AFailedReadBackAfterTheHandOverCountsAsStored)
{
    SetLocalProcedure(QStringLiteral("GP_SELECT_SALES_DATA_new1_local"),
                      QStringLiteral("SELECT NOTHING FROM NO_SUCH_TABLE"));
    SmallBill();
    EditRow(DM->vtb_MST, {{"SALE_NO", "before"}});
    EXPECT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    EXPECT_EQ(SaleNo(), "before");
    EXPECT_EQ(LocalCount("F4100"), 1);
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleMstA Error:"));
    EXPECT_EQ(progress.calls.value(progress.calls.size() - 1), "Hide");
    EXPECT_EQ(screenEnabled, 1);
}

TEST_P(SaleStoreTest, ATextTheBuilderCouldNotFinishIsNotSent)
{
    SmallBill();
    DM->vtb_SST.First();
    EditRow(DM->vtb_SST, {{"DCRATIO", std::numeric_limits<double>::quiet_NaN()}});
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    EXPECT_EQ(LocalCount("F4100"), 0);
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleSstND Error:"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{kStoreFailed});
    // What was written before the failure stays; nothing after it.
    EXPECT_EQ(BatchTags(DM->psSQL), "MS");
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVDATE").AsString(), "20240501");
    EXPECT_EQ(screenEnabled, 1);
}

TEST_P(SaleStoreTest, OfflineNoGiftCertificateIsRecorded)
{
    RecordLocalGiftRows();
    SmallBill();
    AddGifts(2);
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    EXPECT_FALSE(SaleNo().isEmpty());
    EXPECT_EQ(LocalCount("GIFT_SEEN"), 0);
    EXPECT_TRUE(LogHas("중복확인10True"));
    EXPECT_TRUE(LogHas("중복확인11"));
    EXPECT_FALSE(LogHas("중복확인12"));
}

TEST_P(SaleStoreTest, OnlineWithTheLocalTwinEachCertificateIsOneCall)
{
    RecordLocalGiftRows();
    gConfig.localyn = QStringLiteral("1");
    gConfig.CnChkSerIn = true;
    SmallBill();
    AddGifts(2);
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();

    const QString number = LocalRows(QStringLiteral("SELECT SHNUMB FROM F4100")).FieldByName("SHNUMB").AsString();
    const QString row = QStringLiteral("^'9999','9999',%1,'GC000%1','M0000001',%2,'%3','99','20240501',%4,'1001',"
                                       "'F601_Sale','004'");
    EXPECT_EQ(Column(LocalRows(QStringLiteral("SELECT P FROM GIFT_SEEN ORDER BY N")), "P"),
              (QStringList{row.arg(1).arg(10000).arg(SaleNo(), number), row.arg(2).arg(20000).arg(SaleNo(), number)}));
}

TEST_P(SaleStoreTest, AtTheHeadOfficeAllCertificatesGoInOneCall)
{
    StartHeadOfficeRecordingGifts();
    SmallBill();
    AddGifts(3);
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();

    const TRowSet seen = HeadOfficeRows(QStringLiteral("SELECT P FROM GIFT_SEEN"));
    ASSERT_EQ(seen.RowCount(), 1);
    const QStringList rows = seen.FieldByName("P").AsString().split(u'^', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(rows[i].startsWith(QStringLiteral("'9999','9999',%1,'GC000%1'").arg(i + 1))) << rows[i].toStdString();
    for (const char* line : {"중복확인10True", "중복확인11", "중복확인12", "중복확인13"})
        EXPECT_TRUE(LogHas(QString::fromUtf8(line))) << line;
}

TEST_P(SaleStoreTest, AFailureWhileRecordingCertificatesLeavesTheSaleStored)
{
    gConfig.localyn = QStringLiteral("1");
    gConfig.CnChkSerIn = true;   // the local twin is called, and it is missing
    RemoveLocalProcedure(QStringLiteral("GP_INSERT_F4400_POS_GiftCardDelivery_ALL_local"));
    SmallBill();
    AddGifts(1);
    EXPECT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    EXPECT_FALSE(SaleNo().isEmpty());
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleMstA Error:"));
}

KV_DATABASE_TEST_SUITE(SaleStoreTest);

} // namespace
