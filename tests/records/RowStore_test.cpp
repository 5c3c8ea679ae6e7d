// The row-by-row store of a finished sale through the local twins, on each
// engine: a small bill written and read back, the keys and signs of a
// restored sale and of its return, and an operation that resumes after a
// failed attempt.
#include "support/LocalTerminalTest.h"

#include "engine/uKV_DataModule.h"
#include "records/RowStoreUpload.h"
#include "records/SaleBatchReceiver.h"
#include "platform/ModalAnswers.h"
#include "platform/uKV_Common.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

using TValues = std::initializer_list<std::pair<const char*, QVariant>>;

void Add(TVirtualTable& t, TValues values)
{
    t.Append();
    for (const auto& [name, value] : values)
        t.FieldByName(name).SetValue(value);
    t.Post();
}

constexpr int kIdx1 = 101010001;
constexpr int kIdx2 = 101010002;
const QString kCard = QStringLiteral("9410-1234-5678-9012");
const QString kFailed = QStringLiteral("네트워크가 불안정하여 데이터를 기록하지 못했습니다. 영수증 확인바랍니다(2)");

class RowStoreTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSaleBatchReceiver();   // the local upload queue of a return
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>(Home().Home());
        CM = cm_.get();
        gConfig.localyn = QStringLiteral("1");
        gConfig.IncludeVat = true;
        gConfig.Weather = u'3';
        gConfig.NextDayFlag = u'1';
        gConfig.StartDate = QDateTime(QDate(2026, 12, 16), QTime(0, 0));
        Home().clock.time = QDateTime(QDate(2026, 12, 17), QTime(0, 30));
        // The values set here are the values stored: no table events.
        for (TVirtualTable* t : {&DM->vtb_MST, &DM->vtb_DTL, &DM->vtb_SST, &DM->vtb_MMO, &DM->vtb_ORD,
                                 &DM->vtb_DCM, &DM->vtb_DCD}) {
            t->BeforePost = {};
            t->AfterPost = {};
            t->AfterDelete = {};
            t->OnNewRecord = {};
            t->EmptyTable();
        }
        FillBill();
    }

    void TearDown() override
    {
        ModalAnswers::Clear();
        if (cm_) {
            CM = savedCM_;
            cm_.reset();
        }
        LocalTerminalTest::TearDown();
    }

    // Sale 57 of 1 December taken back into the bill: two lines (the first
    // with a share and a memo), a memo of the bill, a cash payment and an
    // order deposit, a delivery order and one applied pattern.
    void FillBill()
    {
        Add(DM->vtb_MST, {{"FL_NO", 2}, {"TBL_NO", 7}, {"TTAMT", 13637}, {"VTAMT", 1363}, {"BILL_AMT", 15000},
                          {"NVAMT", 0}, {"DCAMT", 500}, {"RECVAMT", 15000}, {"ORAMT", 2000}, {"CHAMT", 0},
                          {"RTAMT", 0}, {"PTNSUM", 1000}, {"MBR_PK", "M0000001"}, {"PTSUM", 150}, {"PTEXT", 2150},
                          {"CUST_CNT", 0}, {"CUST_CNT2", 0}, {"CUST_CNT3", 0},
                          {"SALE_SDT", QDateTime(QDate(2026, 12, 16), QTime(23, 50, 1))},
                          {"SALE_EDT", QDateTime(QDate(2026, 12, 17), QTime(0, 29, 59))}, {"OG_CMCD", "9999"},
                          {"OG_BUUT", "9999"}, {"OG_POID", "98"}, {"OG_DATE", "20261201"}, {"OG_NUMB", 57}});
        Add(DM->vtb_DTL, {{"ITEM_IDX", kIdx1}, {"ITEM_SEQ", 1}, {"ITEM_CODE", "A00001"}, {"ITEM_QTY", 2.0},
                          {"ITEM_PRICE", 5000}, {"ITEM_PRICE1", 5000}, {"SLAMT", 10000}, {"VTAMT", 909},
                          {"TTAMT", 9091}, {"DC_AMT", 500}, {"PT_AMT", 2500}, {"PT_RATIO", 0.0},
                          {"VAT_ON", true}, {"SECTION", 1}, {"MEGU", "M1"}});
        Add(DM->vtb_DTL, {{"ITEM_IDX", kIdx2}, {"ITEM_SEQ", 2}, {"ITEM_CODE", "B00002"}, {"ITEM_QTY", 1.5},
                          {"ITEM_PRICE", 3000}, {"SLAMT", 4500}, {"VTAMT", 409}, {"TTAMT", 4091},
                          {"USE_PT", true}, {"SECTION", 2}, {"CANCEL_ON", true}});
        Add(DM->vtb_DCD, {{"DISEQ", 7}, {"DI_TTL", 500}, {"DIIDX", kIdx1}});
        Add(DM->vtb_MMO, {{"SEQ", 1}, {"CODE", "001"}, {"MMO", "no onion"}, {"ITEM_IDX", kIdx1}});
        Add(DM->vtb_MMO, {{"SEQ", 2}, {"CODE", "002"}, {"MMO", "O'Brien's table"}, {"ITEM_IDX", 0}});
        Add(DM->vtb_SST, {{"SEQ", 1}, {"TYPE", "001"}, {"SSTYPE", "1"}, {"CASHTYPE", "1"}, {"AMOUNT", 5000},
                          {"CARD_NO", kCard}, {"DCRATIO", -10.0}, {"QTY", 1}});
        Add(DM->vtb_SST, {{"SEQ", 2}, {"TYPE", "003"}, {"SSTYPE", "1"}, {"AMOUNT", -5000}, {"APPROVAL_NO", "A1"}});
        Add(DM->vtb_SST, {{"SEQ", 3}, {"TYPE", "998"}, {"SSTYPE", "1"}, {"AMOUNT", 2000}});
        Add(DM->vtb_ORD, {{"ONAME", "Kim"}, {"DNAME", "Lee"}, {"SETT_CP", true}, {"TYPE", "1"},
                          {"RCDT", QDateTime(QDate(2026, 12, 16), QTime(11, 0, 5))}, {"RCCNT", 4}, {"MMO", "gate"}});
        Add(DM->vtb_DCM, {{"SEQ", 1}, {"DPSEQ", 7}, {"DPBIGO", "Lunch"}, {"DPDAMT", 2000}, {"DPDCRT", 10.0},
                          {"DC_TOTAL", 1500}, {"DPCNT", 1}});
    }

    // The sale's stored rows as "a|b" lines.
    QStringList Rows(const QString& sql)
    {
        const TRowSet rows = LocalRows(sql);
        QStringList out;
        for (int r = 0; r < rows.RowCount(); ++r) {
            QStringList cells;
            for (const QString& c : rows.Columns()) {
                const QVariant v = rows.Value(r, c);
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }

    // Puts a procedure of its own in place of a local twin.
    void ReplaceProcedure(const QString& name, const QString& script)
    {
        Local(QStringLiteral("UPDATE KV_PROCEDURE SET PROC_TEXT = ? WHERE UPPER(PROC_NAME) = UPPER(?)"), {script, name});
    }

    QString Procedure(const QString& name)
    {
        return LocalRows("SELECT PROC_TEXT FROM KV_PROCEDURE WHERE UPPER(PROC_NAME) = UPPER(:A_NAME)", {Param("A_NAME", name)})
            .FieldByName("PROC_TEXT")
            .AsString();
    }

    void StoredSale57(const char* barcode)
    {
        Local(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYBAR, SHPNTY) "
                             "VALUES ('9999', '9999', '98', '20261201', 57, '%1', '004')")
                  .arg(QLatin1String(barcode)));
    }

    std::unique_ptr<TCM> cm_;
    TCM* savedCM_ = nullptr;
};

TEST_P(RowStoreTest, ARestoredSaleIsWrittenUnderItsStoredKey)
{
    StoredSale57("RESTORED57");
    ModalAnswers::Script script;
    ASSERT_TRUE(DM->StoreSaleMstn("001", "U01", false)) << Home().Log().toStdString();
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_NO").AsString(), "RESTORED57");
    EXPECT_EQ(DM->piSaleNo, 0);
    EXPECT_TRUE(DM->pslSst.isEmpty());
    EXPECT_TRUE(DM->pslDtl.isEmpty());

    const QString key = "CMCD = '9999' AND %1BUUT = '9999' AND %1POID = '98' AND %1DATE = '20261201' AND %1NUMB = 57";
    const auto where = [&key](const char* p) { return QStringLiteral(" WHERE %1").arg(QLatin1String(p)) + key.arg(QLatin1String(p)); };
    EXPECT_EQ(Rows("SELECT SHNUMB, SHYBAR, SHPNTY, SHWEAT, SHJUMU, SHGAMT, SHTAX, SHAMT, SHKAMT, SHDAMT, SHCUAT, "
                   "SHBMNY, SHADNB, SHTXGU, SHJPOI, SHPJAN, SHFLR, SHTANB, SHFCNT, SHMCNT, SHCCNT, SHENDT, SHENTM, "
                   "SHTODT, SHTOTM, SHMEBUUT, SHMENUMB, SHWORK, SHPGID FROM F4100" + where("SH")),
              QStringList{"57|RESTORED57|006|3||13637|1363|15000|15000|500|1000|17000|M0000001|2|150|2150|2|7|0|0|1|"
                          "20261216|235001|20261217|002959||0|U01|F601_Salex"});
    EXPECT_EQ(Rows("SELECT SDSEQ, SDITNB, SDUNIT, SDQTY, CAST(SDPRC AS INTEGER), SDGAMT, SDAMT, SDDAMT, SDKSGU, SDGUBN, SDPSRT, SDOCFL, "
                   "SDHERS FROM F4101" + where("SD") + " ORDER BY SDSEQ"),
              QStringList({"1|A00001||2|5000|10000|9091|500|001|1|0.25|0|M1",
                           "2|B00002||1.5|3000|4500|4091|0|003|2|0|1|"}));
    EXPECT_EQ(Rows("SELECT CMSEQ, CMHPSQ, CMCUAT FROM F4105" + where("CM")), QStringList{"1|7|500"});
    // The line's memo, then the bill's memo once, under the first line.
    EXPECT_EQ(Rows("SELECT KMSEQ, KMJUME, KMBIGO FROM F4106" + where("KM") + " ORDER BY KMSEQ, KMSEQ1"),
              QStringList({"1|001|no onion", "1|002|O'Brien's table"}));
    // The order deposit "998" is no payment of the sale.
    EXPECT_EQ(Rows("SELECT SSKYTY, SSAMT, SSDCRT, SSCARD1, SSYINB FROM F4102" + where("SS") + " ORDER BY SSSEQ"),
              QStringList({"001|5000|10|9410-1234-****-9012|", "003|-5000|0||A1"}));
    EXPECT_EQ(Rows("SELECT OBJUPE, OBRPER, OBEDFL, OBJBDT, OBJBTM, OBCNT, OBBIGO FROM F4104" + where("OB")),
              QStringList{"Kim|Lee|1|20261216|110005|4|gate"});
    // The pattern refers to this terminal's own sale date and the stored number.
    EXPECT_EQ(Rows("SELECT TIBUUT, TIDATE, TIHATY, TIAMT, TIDCRT, TIBIGO, TIEDFL, TIHPSQ, TIPOID, TIMEDATE, "
                   "TIMENUMB, TIADNB FROM F4400"),
              QStringList{"9999|20261216||1500|10|Lunch|1|7|99|20261216|57|M0000001"});
}

// A restored sale stored a second time (taken back again and finished
// again): its payment rows carry the stored rows they came from, and the
// local copy keeps one row per payment and per memo, so the day's cash the
// settlement counts stays as it was. Two equal cash rows of the sale both stay.
TEST_P(RowStoreTest, ARestoredSaleStoredAgainKeepsOneRowPerPaymentAndMemo)
{
    StoredSale57("RESTORED57");
    Local(QStringLiteral("INSERT INTO F4600 (PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLYEAR, PLMONTH, PLMAGU) "
                         "VALUES ('9999', '9999', '98', '20261201', 1, '2026', '202612', '1')"));
    Add(DM->vtb_SST, {{"SEQ", 4}, {"TYPE", "001"}, {"SSTYPE", "1"}, {"CASHTYPE", "1"}, {"AMOUNT", 5000}});
    // The stored rows the bill's payments came from (the order deposit is none).
    for (const auto& [seq, stored] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{4, 3}}) {
        ASSERT_TRUE(DM->vtb_SST.Locate("SEQ", seq));
        DM->vtb_SST.Edit();
        DM->vtb_SST.FieldByName("OG_SEQ").SetAsInteger(stored);
        DM->vtb_SST.Post();
    }
    const auto cash = [this] {
        const TRowSet days = DM->LocalProc("GP_SELECT_MiMagam_local",
                                           {Param("A_CMCD", "9999"), Param("A_BUUT", "9999"), Param("A_POID", "98"),
                                            Param("A_PLDATE", "20261202")});
        return days.FieldByName("CASH").AsInteger();
    };
    const QString where = " WHERE %1CMCD = '9999' AND %1BUUT = '9999' AND %1POID = '98' AND %1DATE = '20261201' "
                          "AND %1NUMB = 57";
    const QStringList payments{"001|5000|", "003|-5000|A1", "001|5000|"};
    const QStringList memos{"1|001|no onion", "1|002|O'Brien's table"};
    for (int pass = 1; pass <= 2; ++pass) {
        ModalAnswers::Script script;
        ASSERT_TRUE(DM->StoreSaleMstn("001", "U01", false)) << pass << Home().Log().toStdString();
        EXPECT_EQ(Rows("SELECT SSKYTY, SSAMT, SSYINB FROM F4102" + where.arg("SS") + " ORDER BY SSSEQ"), payments)
            << pass;
        EXPECT_EQ(Rows("SELECT KMSEQ, KMJUME, KMBIGO FROM F4106" + where.arg("KM") + " ORDER BY KMSEQ, KMSEQ1"),
                  memos)
            << pass;
        EXPECT_EQ(cash(), 10000) << pass;
    }
}

TEST_P(RowStoreTest, AReturnIsWrittenUnderTheOwnKeyWithItsSigns)
{
    ModalAnswers::Script script;
    ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true)) << Home().Log().toStdString();
    // NextDayFlag "1": the business date, not the day of the clock.
    const QString where = " WHERE %1CMCD = '9999' AND %1BUUT = '9999' AND %1POID = '99' AND %1DATE = '20261216' "
                          "AND %1NUMB = 5001";
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_NO").AsString(), "9999992612165001");
    EXPECT_EQ(Rows("SELECT SHPNTY, SHGAMT, SHAMT, SHBMNY, SHCCNT, SHJPOI, SHPJAN, SHMEBUUT, SHMEPOID, SHMEDATE, "
                   "SHMENUMB, SHWORK FROM F4100" + where.arg("SH")),
              QStringList{"002|-13637|-15000|-17000|-1|-150|2150|9999|98|20261201|57|U02"});
    EXPECT_EQ(Rows("SELECT SDSEQ, SDQTY, CAST(SDPRC AS INTEGER), SDAMT, SDDAMT FROM F4101" + where.arg("SD") + " ORDER BY SDSEQ"),
              QStringList({"1|-2|5000|-9091|-500", "2|-1.5|3000|-4091|0"}));
    // Minus the absolute value, whatever the row's sign.
    EXPECT_EQ(Rows("SELECT SSAMT, SSDCRT FROM F4102" + where.arg("SS") + " ORDER BY SSSEQ"),
              QStringList({"-5000|-10", "-5000|0"}));
    EXPECT_EQ(Rows("SELECT CMHPSQ, CMCUAT FROM F4105" + where.arg("CM")), QStringList{"-7|-500"});
    EXPECT_EQ(Rows("SELECT TIEDFL, TIMENUMB FROM F4400"), QStringList{"0|5001"});
    EXPECT_EQ(LocalCount("F4100"), 1);
}

TEST_P(RowStoreTest, WithoutNextDayTheSaleTakesTheClocksDate)
{
    gConfig.NextDayFlag = u'2';
    ModalAnswers::Script script;
    ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true));
    EXPECT_EQ(Rows("SELECT SHDATE, SHNUMB FROM F4100"), QStringList{"20261217|5001"});
    EXPECT_EQ(Rows("SELECT DISTINCT SDDATE FROM F4101"), QStringList{"20261217"});
}

// The card's full number never reaches a stored row in the clear.
TEST_P(RowStoreTest, ACardPaymentIsStoredMasked)
{
    ModalAnswers::Script script;
    ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true)) << Home().Log().toStdString();
    const TRowSet row = LocalRows("SELECT SSCARD1, SSCARD2 FROM F4102 WHERE SSKYTY = '001'");
    ASSERT_EQ(row.RowCount(), 1);
    const QString card1 = row.FieldByName("SSCARD1").AsString();
    const QString card2 = row.FieldByName("SSCARD2").AsString();
    EXPECT_EQ(card1, "9410-1234-****-9012");
    EXPECT_EQ(card2, "");   // no rest of the track to keep
    const QStringList everything = Rows("SELECT * FROM F4102");
    EXPECT_FALSE(everything.join(u'\n').contains("5678")) << everything.join(u'\n').toStdString();
}

TEST_P(RowStoreTest, OnlyTheCurrentSectionsLinesAreWrittenFollowedByTheBillMemos)
{
    gConfig.SectionOn = true;
    gConfig.CurrSection = 2;
    StoredSale57("RESTORED57");
    ModalAnswers::Script script;
    ASSERT_TRUE(DM->StoreSaleMstn("001", "U01", false));
    EXPECT_EQ(Rows("SELECT SDSEQ, SDITNB FROM F4101"), QStringList{"2|B00002"});
    EXPECT_EQ(Rows("SELECT KMSEQ, KMBIGO FROM F4106"), QStringList{"2|O'Brien's table"});
    EXPECT_EQ(LocalCount("F4105"), 0);
}

TEST_P(RowStoreTest, AFailedAttemptResumesWithoutWritingAnythingTwice)
{
    StoredSale57("RESTORED57");
    const QString shares = QStringLiteral("GP_INSERT_F4105_POS_SALE_CPNDTL_local");
    const QString good = Procedure(shares);
    ASSERT_FALSE(good.isEmpty());
    ReplaceProcedure(shares, "SELECT * FROM NO_SUCH_TABLE");
    ModalAnswers::Script script;
    // The message only queued (another one showing): the attempt is repeated at once.
    ModalAnswers::Push("PosDialog", mrNone, [&](QObject*) { ReplaceProcedure(shares, good); });
    ASSERT_TRUE(DM->StoreSaleMstn("001", "U01", false)) << Home().Log().toStdString();
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{kFailed});
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleDcd Error:"));
    EXPECT_EQ(LocalCount("F4101"), 2);
    EXPECT_EQ(LocalCount("F4102"), 2);
    EXPECT_EQ(LocalCount("F4105"), 1);
    EXPECT_EQ(Rows("SELECT KMSEQ, KMBIGO FROM F4106 ORDER BY KMSEQ, KMSEQ1"),
              QStringList({"1|no onion", "1|O'Brien's table"}));
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_NO").AsString(), "RESTORED57");
}

// A writer's procedure fails once, at any step; the repeated attempt finishes
// the sale with one header and every row once.
TEST_P(RowStoreTest, AFailureAtAnyStepIsFinishedByOneRepeatWithEveryRowOnce)
{
    const char* const steps[] = {"GP_INSERT_F4100_POS_SALEMST_local", "GP_INSERT_F4102_POS_SALESST_local",
                                 "GP_INSERT_F4101_POS_SALEDTL_local", "GP_INSERT_F4105_POS_SALE_CPNDTL_local",
                                 "GP_INSERT_F4106_POS_KITCHENMSG_local", "GP_INSERT_F4104_POS_RGORD_local",
                                 "GP_UPSERT_F4400_POS_COUPON_local"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        for (const char* table : {"F4100", "F4101", "F4102", "F4104", "F4105", "F4106", "F4400"})
            Local(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        DM->vtb_MST.Edit();
        DM->vtb_MST.FieldByName("SALE_NO").SetAsString(QString());
        DM->vtb_MST.Post();
        const QString name = QLatin1String(step);
        const QString good = Procedure(name);
        ASSERT_FALSE(good.isEmpty());
        ReplaceProcedure(name, "SELECT * FROM NO_SUCH_TABLE");
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrNone, [&](QObject*) { ReplaceProcedure(name, good); });
        ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true)) << Home().Log().toStdString();
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{kFailed});
        EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_NO").AsString(), "9999992612165001");
        EXPECT_EQ(Rows("SELECT SHNUMB FROM F4100"), QStringList{"5001"});
        EXPECT_EQ(Rows("SELECT SDITNB FROM F4101 ORDER BY SDSEQ"), QStringList({"A00001", "B00002"}));
        EXPECT_EQ(Rows("SELECT SSKYTY FROM F4102 ORDER BY SSSEQ"), QStringList({"001", "003"}));
        EXPECT_EQ(Rows("SELECT CMHPSQ FROM F4105"), QStringList{"-7"});
        EXPECT_EQ(Rows("SELECT KMSEQ, KMBIGO FROM F4106 ORDER BY KMSEQ, KMSEQ1"),
                  QStringList({"1|no onion", "1|O'Brien's table"}));
        EXPECT_EQ(Rows("SELECT OBJUPE FROM F4104"), QStringList{"Kim"});
        EXPECT_EQ(LocalCount("F4400"), 1);
    }
}

// A step that fails after some of its rows were written: the repeat writes
// only the rest. The memo procedure numbers every memo 1 and so refuses the
// second memo under a line.
TEST_P(RowStoreTest, ARepeatWritesOnlyTheRowsAFailedStepLeftUnwritten)
{
    Add(DM->vtb_MMO, {{"SEQ", 3}, {"CODE", "003"}, {"MMO", "extra hot"}, {"ITEM_IDX", kIdx1}});
    const QString memos = QStringLiteral("GP_INSERT_F4106_POS_KITCHENMSG_local");
    const QString good = Procedure(memos);
    ReplaceProcedure(memos, "INSERT INTO F4106 (KMCMCD, KMBUUT, KMPOID, KMDATE, KMNUMB, KMSEQ, KMSEQ1, KMJUME, KMBIGO) "
                            "VALUES (:KMCMCD, :KMBUUT, :KMPOID, :KMDATE, :KMNUMB, :KMSEQ, 1, :KMJUME, :KMBIGO)");
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrNone, [&](QObject*) { ReplaceProcedure(memos, good); });
    ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true)) << Home().Log().toStdString();
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleMmo Error:"));
    EXPECT_EQ(Rows("SELECT KMSEQ, KMBIGO FROM F4106 ORDER BY KMSEQ, KMSEQ1"),
              QStringList({"1|no onion", "1|extra hot", "1|O'Brien's table"}));
    EXPECT_EQ(LocalCount("F4101"), 2);
}

// Written rows are no stored sale: a failure after the header came back (here
// the bill refusing its barcode) is reported as a failure, and the repeat
// neither stores a second header nor loses the barcode.
TEST_P(RowStoreTest, AFailureAfterTheHeaderIsNoStoredSaleUntilTheRepeatFinishes)
{
    DM->vtb_MST.BeforePost = [](TVirtualTable&) { throw std::runtime_error("the bill refuses the row"); };
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMstn("002", "U02", true));
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleMstf Error:"));
    EXPECT_EQ(LocalCount("F4100"), 1);
    EXPECT_EQ(LocalCount("F4101"), 0);

    ModalAnswers::Push("PosDialog", mrNone, [&](QObject*) { DM->vtb_MST.BeforePost = {}; });
    ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true)) << Home().Log().toStdString();
    EXPECT_EQ(LocalCount("F4100"), 2);   // the first operation's header and this one's
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_NO").AsString(), "9999992612165002");
    EXPECT_EQ(LocalCount("F4101", "SDNUMB = 5002"), 2);
}

TEST_P(RowStoreTest, AFailedLineIsWrittenFromTheStartByTheNextAttempt)
{
    StoredSale57("RESTORED57");
    const QString lines = QStringLiteral("GP_INSERT_F4101_POS_SALEDTL_local");
    const QString good = Procedure(lines);
    ReplaceProcedure(lines, "SELECT * FROM NO_SUCH_TABLE");
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrNone, [&](QObject*) { ReplaceProcedure(lines, good); });
    ASSERT_TRUE(DM->StoreSaleMstn("001", "U01", false)) << Home().Log().toStdString();
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleDtl Error:"));
    EXPECT_EQ(Rows("SELECT SDSEQ FROM F4101 ORDER BY SDSEQ"), QStringList({"1", "2"}));
    EXPECT_EQ(LocalCount("F4102"), 2);
    EXPECT_EQ(LocalCount("F4105"), 1);
}

TEST_P(RowStoreTest, TheStaffConfirmingTheFailureEndsTheStoreWithWhatWasWritten)
{
    ReplaceProcedure("GP_INSERT_F4101_POS_SALEDTL_local", "SELECT * FROM NO_SUCH_TABLE");
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMstn("002", "U02", true));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{kFailed});
    EXPECT_EQ(LocalCount("F4100"), 1);   // no transaction spans the calls
    EXPECT_EQ(LocalCount("F4102"), 2);
    EXPECT_EQ(LocalCount("F4101"), 0);
    EXPECT_EQ(DM->piSaleNo, 0);
}

TEST_P(RowStoreTest, RepeatsOfAFailingStoreAreBounded)
{
    ReplaceProcedure("GP_INSERT_F4104_POS_RGORD_local", "SELECT * FROM NO_SUCH_TABLE");
    ModalAnswers::Script script;
    for (int n = 0; n < TDM::kRowStoreAttempts; ++n)
        ModalAnswers::Push("PosDialog", mrNone);
    EXPECT_FALSE(DM->StoreSaleMstn("002", "U02", true));
    EXPECT_EQ(ModalAnswers::AskedMessages().size(), TDM::kRowStoreAttempts);
    EXPECT_EQ(LocalCount("F4100"), 1);
    EXPECT_EQ(LocalCount("F4101"), 2);
}

// The local path asks no connection and needs no head office: none is
// running here, and no ping would be answered.
TEST_P(RowStoreTest, TheLocalPathNeedsNoConnection)
{
    Home().echoResult = TPingResult::NoReply;
    for (const auto& [localyn, online] : {std::pair{"1", true}, std::pair{"0", false}}) {
        SCOPED_TRACE(localyn);
        gConfig.localyn = QLatin1String(localyn);
        gConfig.CnChkSerIn = online;
        Local("DELETE FROM F4101");
        Local("DELETE FROM F4106");
        ModalAnswers::Script script;
        ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true)) << Home().Log().toStdString();
        EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
        EXPECT_EQ(LocalCount("F4101"), 2);
        EXPECT_EQ(LocalCount("F4106"), 2);   // the memos too, through their local twin
    }
}

TEST_P(RowStoreTest, WithoutAConnectionNothingIsWrittenForTheHeadOffice)
{
    gConfig.localyn = QStringLiteral("0");
    gConfig.CnChkSerIn = true;
    Home().echoResult = TPingResult::NoReply;
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrNo);   // no further check
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMstn("002", "U02", true));
    ASSERT_EQ(ModalAnswers::AskedMessages().size(), 2);
    EXPECT_TRUE(ModalAnswers::AskedMessages()[1].startsWith("현재 인터넷 연결이 되지 않아"));
    EXPECT_EQ(LocalCount("F4100"), 0);
}

TEST_P(RowStoreTest, AnEmptyOrderAndNoPatternsStoreNothingOfThem)
{
    DM->vtb_ORD.EmptyTable();
    DM->vtb_DCM.EmptyTable();
    ModalAnswers::Script script;
    ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true));
    EXPECT_EQ(LocalCount("F4104"), 0);
    EXPECT_EQ(LocalCount("F4400"), 0);
    EXPECT_EQ(LocalCount("F4101"), 2);
}

// A return stored locally goes up as one batch text under the barcode of its
// stored header, queued after its last row.
TEST_P(RowStoreTest, AReturnStoredLocallyIsQueuedOnceForTheHeadOffice)
{
    ModalAnswers::Script script;
    ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true)) << Home().Log().toStdString();
    EXPECT_EQ(Rows("SELECT TLCMCD, TLBUUT, TLPOID, TLDATE, TLNUMB, TLOK FROM TBLSALELOG"),
              QStringList{"9999|9999|99|20261216|1|NULL"});
    const TSaleUpload upload = ParseSaleUploadText(LocalScalar("SELECT TLDATA FROM TBLSALELOG").toString());
    EXPECT_EQ(upload.barcode, "9999992612165001");
    EXPECT_EQ(upload.batchText, DM->psSQL);
    QStringList tags;
    for (const TBatchRecord& r : ParseSaleBatch(upload.batchText))
        tags << r.tag;
    // Both lines, the share and both memos, the payments but the order deposit, the order and the pattern.
    tags.sort();
    EXPECT_EQ(tags, QStringList({"CM", "CM", "DC", "DT", "DT", "MS", "OD", "SS", "SS", "TN"}));
}

// The step that queues the return fails once: the repeat writes no row again
// and queues the return once.
TEST_P(RowStoreTest, AReturnWhoseQueueFailedIsQueuedOnceByTheRepeat)
{
    Local("ALTER TABLE TBLSALELOG RENAME TO TBLSALELOG_AWAY");
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrNone, [&](QObject*) { Local("ALTER TABLE TBLSALELOG_AWAY RENAME TO TBLSALELOG"); });
    ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true)) << Home().Log().toStdString();
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{kFailed});
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleMstf Error:"));
    EXPECT_EQ(LocalCount("F4100"), 1);
    EXPECT_EQ(LocalCount("F4101"), 2);
    EXPECT_EQ(LocalCount("F4102"), 2);
    EXPECT_EQ(LocalCount("F4106"), 2);
    EXPECT_EQ(LocalCount("TBLSALELOG"), 1);
}

// The queue's own procedure: a call repeated after a lost answer queues
// nothing more; a barcode no stored sale carries, or a text that is no
// batch, is refused.
TEST_P(RowStoreTest, TheQueueTakesAStoredReturnOnceAndRefusesWhatIsNoStoredSale)
{
    ModalAnswers::Script script;
    ASSERT_TRUE(DM->StoreSaleMstn("002", "U02", true)) << Home().Log().toStdString();
    const auto queue = [this](const char* barcode, const QString& text) {
        DM->LocalProc(RowStoreUploadLocalProcedure,
                      {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99"), Param("@DATE", "20261216"),
                       Param("@YBAR", barcode), Param("@SQL", text)});
    };
    EXPECT_NO_THROW(queue("9999992612165001", DM->psSQL));
    EXPECT_EQ(LocalCount("TBLSALELOG"), 1);
    const struct {
        const char* barcode;
        QString text;
    } refused[] = {{"9999992612165002", DM->psSQL}, {"", DM->psSQL}, {"9999992612165001", "DELETE FROM F4100"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.barcode);
        EXPECT_THROW(queue(c.barcode, c.text), std::exception);
    }
    EXPECT_EQ(LocalCount("TBLSALELOG"), 1);
    EXPECT_EQ(LocalCount("F4100"), 1);
}

// A restored sale stored again locally is queued to be written again at the
// head office under its stored key; the same call repeated queues nothing more.
TEST_P(RowStoreTest, ARestoredSaleStoredLocallyIsQueuedToBeWrittenAgain)
{
    StoredSale57("RESTORED57");
    ModalAnswers::Script script;
    ASSERT_TRUE(DM->StoreSaleMstn("001", "U01", false)) << Home().Log().toStdString();
    EXPECT_EQ(Rows("SELECT TLCMCD, TLBUUT, TLPOID, TLDATE, TLNUMB FROM TBLSALELOG"),
              QStringList{"9999|9999|99|20261216|1"});
    const QString queued = LocalScalar("SELECT TLDATA FROM TBLSALELOG").toString();
    EXPECT_EQ(queued, ReplaceUploadText({"9999", "9999", "98", "20261201"}, 57, "RESTORED57", DM->psSQL));
    EXPECT_TRUE(queued.startsWith("RS|$'9999','98','20261201',57,'RESTORED57'|:MS|$")) << queued.left(80).toStdString();
    EXPECT_NO_THROW(DM->LocalProc(RowStoreUploadLocalProcedure,
                                  {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99"),
                                   Param("@DATE", "20261216"), Param("@YBAR", "RESTORED57"), Param("@SQL", DM->psSQL),
                                   Param("@OG_BUUT", "9999"), Param("@OG_POID", "98"), Param("@OG_DATE", "20261201"),
                                   Param("@OG_NUMB", 57)}));
    EXPECT_EQ(LocalCount("TBLSALELOG"), 1);
}

KV_DATABASE_TEST_SUITE(RowStoreTest);

}  // namespace
