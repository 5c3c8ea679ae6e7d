// The head office's procedures that store a finished sale: the row-by-row
// writers on each engine, and the batch receiver reached through the
// stand-in's channel.
#include "HeadOfficeSchema.h"
#include "engine/uKV_DataModule.h"
#include "platform/ProcedureRunner.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleBatchReceiverTexts.h"
#include "shell/ChannelTestHome.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

TProcParams SaleKey(const char* prefix, int numb)
{
    const QString at = QStringLiteral("@") + QLatin1String(prefix);
    return {Param(at + "CMCD", "9999"), Param(at + "BUUT", "9999"), Param(at + "POID", "99"),
            Param(at + "DATE", "20261216"), Param(at + "NUMB", numb)};
}

class SaleProcedures : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = Connection();
        ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
        runner_ = std::make_unique<ProcedureRunner>(
            db_, ScriptFolder(SourcePath("/headoffice/procedures")));
    }

    void TearDown() override
    {
        runner_.reset();
        db_ = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    TRowSet Call(const char* name, const TProcParams& params)
    {
        try {
            return runner_->Call(QLatin1String(name), params);
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
            return {};
        }
    }

    TRowSet Header(int seq, const QString& amount, const QString& type = QStringLiteral("S01"))
    {
        return Call("GP_INSERT_F4100_POS_SALEMST",
                    {Param("@SHCMCD", "9999"), Param("@SHBUUT", "9999"), Param("@SHPOID", "99"),
                     Param("@SHDATE", "20261216"), Param("@SEQ", seq), Param("@SHPNTY", type),
                     Param("@SHWEAT", "1"), Param("@SHJUMU", ""), Param("@SHAMT", amount.toInt()),
                     Param("@SHPERC", 0.0), Param("@SHFLR", 2), Param("@SHTANB", 7), Param("@SHCCNT", 1),
                     Param("@SHENDT", "20261216"), Param("@SHENTM", "101500"), Param("@SHTODT", "20261216"),
                     Param("@SHTOTM", "102000"), Param("@SHMEBUUT", ""), Param("@SHMENUMB", 0),
                     Param("@SHWORK", "U01"), Param("@SHPGID", "F601_Salex"), Param("@OPTION", 0)});
    }

    TRowSet Line(int numb, int seq, const char* item, double qty)
    {
        TProcParams p = SaleKey("SD", numb);
        p << Param("@SDSEQ", seq) << Param("@SDITNB", item) << Param("@SDUNIT", "") << Param("@SDQTY", qty)
          << Param("@SDIQTY", 0.0) << Param("@SDPRC", 5000) << Param("@SDAMT", 10000) << Param("@SDSAMT", 0)
          << Param("@SDOCFL", false) << Param("@SDPSRT", 0.25)
          << Param("@SDMCDT", QDateTime(QDate(1926, 12, 16), QTime(0, 0))) << Param("@SDHERS", "")
          << Param("@SDWORK", "U01") << Param("@SDPGID", "F601_Sale");
        return Call("GP_INSERT_F4101_POS_SALEDTL", p);
    }

    QStringList Rows(const QString& sql)
    {
        QSqlQuery q(db_);
        QStringList rows;
        if (!q.exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return rows;
        }
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << (q.isNull(c) ? QStringLiteral("NULL") : q.value(c).toString());
            rows << cells.join(u'|');
        }
        return rows;
    }

    QSqlDatabase db_;
    std::unique_ptr<ProcedureRunner> runner_;
};

TEST_P(SaleProcedures, ANewHeaderTakesTheNextNumberAndABarcode)
{
    const TRowSet first = Header(0, "10000");
    ASSERT_EQ(first.RowCount(), 1);
    EXPECT_EQ(first.FieldByName("SQNO").AsInteger(), 1);
    EXPECT_EQ(first.FieldByName("BARCODE").AsString(), "9999992612160001");
    const TRowSet second = Header(0, "20000");
    EXPECT_EQ(second.FieldByName("SQNO").AsInteger(), 2);
    EXPECT_EQ(second.FieldByName("BARCODE").AsString(), "9999992612160002");
    EXPECT_EQ(Rows("SELECT SHNUMB, SHYBAR, SHYEAR, SHMONTH, SHTIME, SHPNTY, SHJUMU, SHAMT, SHFLR, SHTANB, SHPGID "
                   "FROM F4100 ORDER BY SHNUMB"),
              QStringList({"1|9999992612160001|2026|202612|102000|S01||10000|2|7|F601_Salex",
                           "2|9999992612160002|2026|202612|102000|S01||20000|2|7|F601_Salex"}));
}

TEST_P(SaleProcedures, AStoredSaleIsWrittenAgainUnderItsNumberKeepingItsBarcode)
{
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYBAR, SHPNTY, SHAMT) "
                       "VALUES ('9999', '9999', '99', '20261216', 57, 'OLDBARCODE', '004', 8000)"));
    const TRowSet again = Header(57, "12000", "006");
    ASSERT_EQ(again.RowCount(), 1);
    EXPECT_EQ(again.FieldByName("SQNO").AsInteger(), 57);
    EXPECT_EQ(again.FieldByName("BARCODE").AsString(), "OLDBARCODE");
    // A stored number without its row gets the row, with a barcode of its own.
    EXPECT_EQ(Header(58, "500", "006").FieldByName("BARCODE").AsString(), "9999992612160058");
    EXPECT_EQ(Rows("SELECT SHNUMB, SHYBAR, SHPNTY, SHAMT FROM F4100 ORDER BY SHNUMB"),
              QStringList({"57|OLDBARCODE|006|12000", "58|9999992612160058|006|500"}));
    // A new sale still counts on from the highest number.
    EXPECT_EQ(Header(0, "1").FieldByName("SQNO").AsInteger(), 59);
}

TEST_P(SaleProcedures, LinesAreNumberedOrWrittenAgainAtTheirSequence)
{
    EXPECT_EQ(Line(1, 0, "A00001", 2).FieldByName("SEQ").AsInteger(), 1);
    EXPECT_EQ(Line(1, 0, "A00002", 1.5).FieldByName("SEQ").AsInteger(), 2);
    EXPECT_EQ(Line(2, 0, "A00003", 1).FieldByName("SEQ").AsInteger(), 1);   // another sale counts alone
    EXPECT_EQ(Line(1, 5, "B00005", 3).FieldByName("SEQ").AsInteger(), 5);
    EXPECT_EQ(Line(1, 5, "B00006", -3).FieldByName("SEQ").AsInteger(), 5);
    EXPECT_EQ(Rows("SELECT SDSEQ, SDITNB, SDQTY, SDPSRT, SDSAMT FROM F4101 WHERE SDNUMB = 1 ORDER BY SDSEQ"),
              QStringList({"1|A00001|2|0.25|0", "2|A00002|1.5|0.25|0", "5|B00006|-3|0.25|0"}));
    EXPECT_TRUE(Rows("SELECT SDMCDT FROM F4101 WHERE SDSEQ = 5").value(0).startsWith("1926-12-16"));
}

TEST_P(SaleProcedures, MemosAreNumberedWithinTheirLineAndSharesReplaced)
{
    for (int line : {1, 1, 2}) {
        TProcParams memo = SaleKey("KM", 3);
        memo << Param("@KMSEQ", line) << Param("@KMJUME", "001") << Param("@KMBIGO", QStringLiteral("memo %1").arg(line))
             << Param("@KMWORK", "U01") << Param("@KMPGID", "F601_Sale");
        Call("GP_INSERT_F4106_POS_KITCHENMSG", memo);
    }
    EXPECT_EQ(Rows("SELECT KMSEQ, KMSEQ1, KMBIGO FROM F4106 ORDER BY KMSEQ, KMSEQ1"),
              QStringList({"1|1|memo 1", "1|2|memo 1", "2|1|memo 2"}));

    for (int amount : {700, 500}) {
        TProcParams share = SaleKey("CM", 3);
        share << Param("@CMSEQ", 1) << Param("@CMHPSQ", -7) << Param("@CMCUQY", 1.0) << Param("@CMCUAT", amount)
              << Param("@CMWORK", "U01") << Param("@CMPGID", "F601_Sale");
        Call("GP_INSERT_F4105_POS_SALE_CPNDTL", share);
    }
    EXPECT_EQ(Rows("SELECT CMSEQ, CMHPSQ, CMCUQY, CMCUAT FROM F4105"), QStringList{"1|-7|1|500"});
}

TEST_P(SaleProcedures, AnOrderSentAgainReplacesTheStoredOne)
{
    for (const char* name : {"Kim", "Park"}) {
        TProcParams order = SaleKey("OB", 4);
        order << Param("@OBJUPE", name) << Param("@OBRPER", QString(30, u'받')) << Param("@OBZIP", "1234567")
              << Param("@OBEDFL", true) << Param("@OBJBDT", "20261216") << Param("@OBJBTM", "110000")
              << Param("@OBCNT", 2) << Param("@OBFLAG", false) << Param("@OBYMSG", 5)
              << Param("@OBYTNB", QString(200, u'x')) << Param("@OBWORK", "U01") << Param("@OBPGID", "F601_Sale");
        Call("GP_INSERT_F4104_POS_RGORD", order);
    }
    EXPECT_EQ(Rows("SELECT OBNUMB, OBJUPE, OBEDFL, OBJBTM, OBCNT, OBFLAG, OBYMSG, OBZIP FROM F4104"),
              QStringList{"4|Park|1|110000|2|0|5|1234567"});
}

TEST_P(SaleProcedures, PatternsGetRowsOfTheirOwnAndIssuedCouponsAreMarked)
{
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIAMT, TIEDFL, TIBIGO) "
                       "VALUES ('9999', '9999', '20261201', '002', 5, 3000, 0, 'issued')"));
    const auto apply = [this](const char* date, const char* haty, int seq, bool returned, int numb) {
        Call("GP_UPSERT_F4400_POS_COUPON",
             {Param("@TICMCD", "9999"), Param("@TIBUUT", "9999"), Param("@TIDATE", date), Param("@TIHATY", haty),
              Param("@TISEQ", seq), Param("@TIBAR", ""), Param("@TIFOFL", false),
              Param("@TICHDATE", QDateTime(QDate(1900, 1, 1), QTime(0, 0))),
              Param("@TIIBDATE", QDateTime(QDate(1900, 1, 1), QTime(0, 0))), Param("@TIAMT", 1500),
              Param("@TIDCRT", 10.0), Param("@TIMESU", 1), Param("@TIBIGO", "applied"), Param("@TIEDFL", !returned),
              Param("@TIYBAR", ""), Param("@TIHPSQ", 7), Param("@TIMEBUUT", "9999"), Param("@TIPOID", "99"),
              Param("@TIMEDATE", "20261216"), Param("@TIMENUMB", numb), Param("@TICHDA", "U01"),
              Param("@TINPOI", 0), Param("@TIWORK", "U01"), Param("@TIPGID", "F601_Sale"),
              Param("@TIOPTN", returned)});
    };
    apply("20261216", "", 0, false, 1);
    apply("20261216", "", 0, false, 2);
    apply("20261201", "002", 5, false, 3);
    EXPECT_EQ(Rows("SELECT TIDATE, TIHATY, TISEQ, TIAMT, TIEDFL, TIBIGO, TIMENUMB FROM F4400 WHERE TIBUUT = '9999' "
                   "AND TIDATE >= '20261201' AND TIPGID = 'F601_Sale' ORDER BY TIDATE, TISEQ"),
              QStringList({"20261201|002|5|3000|1|issued|3", "20261216||1|1500|1|applied|1",
                           "20261216||2|1500|1|applied|2"}));
    apply("20261201", "002", 5, true, 4);   // the sale that used it is returned
    EXPECT_EQ(Rows("SELECT TIEDFL, TIMENUMB FROM F4400 WHERE TIHATY = '002'"), QStringList{"0|4"});
}

TEST_P(SaleProcedures, TheBatchReadBackAnswersTheTerminalsLastSale)
{
    RegisterSaleBatchReceiver();
    using namespace batchtext;
    const TProcParams who{Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99")};
    EXPECT_TRUE(Call("GP_SELECT_SALES_DATA_new1", who).IsEmpty());
    for (int n = 0; n < 2; ++n)
        Call("GP_INSERT_SALES_DATA_new1",
             TProcParams(who) << Param("@DATE", "20261216") << Param("@SQL", Text({batchtext::Header(), batchtext::Line()})));
    const TRowSet back = Call("GP_SELECT_SALES_DATA_new1", who);
    ASSERT_EQ(back.RowCount(), 1);
    EXPECT_EQ(back.FieldByName("sqno").AsInteger(), 2);
    EXPECT_EQ(back.FieldByName("barcode").AsString(), "9999992612160002");
    // Another terminal of the store has none.
    EXPECT_TRUE(Call("GP_SELECT_SALES_DATA_new1", {Param("@CMCD", "9999"), Param("@BUUT", "9999"),
                                                   Param("@POID", "98")})
                    .IsEmpty());
}

KV_DATABASE_TEST_SUITE(SaleProcedures);

// The stand-in answers the batch store over its channel, as a terminal calls it.
TEST(SaleBatchAtTheStandIn, AWholeSaleIsStoredAndReadBackThroughTheChannel)
{
    using namespace batchtext;
    ChannelTestHome home;
    home.StartHeadOffice();
    ASSERT_TRUE(DM->SDB_Open()) << home.Log().toStdString();
    const QString text = Text({Header(), Payment(), Line(), Share(), Memo("it's hot"), Order(), Pattern()});
    ASSERT_NO_THROW(DM->ServerProc("GP_INSERT_SALES_DATA_new1",
                                   {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99"),
                                    Param("@DATE", "20261216"), Param("@SQL", text)}));
    const TRowSet back = DM->ServerProc("GP_SELECT_SALES_DATA_new1",
                                        {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99")});
    ASSERT_EQ(back.RowCount(), 1);
    EXPECT_EQ(back.FieldByName("barcode").AsString(), "9999992612160001");
    const TRowSet memo = DM->ServerQuery("SELECT KMBIGO, KMSEQ FROM F4106 WHERE KMCMCD = :A_CMCD",
                                         {Param("A_CMCD", "9999")});
    ASSERT_EQ(memo.RowCount(), 1);
    EXPECT_EQ(memo.FieldByName("KMBIGO").AsString(), "it's hot");
    EXPECT_EQ(memo.FieldByName("KMSEQ").AsInteger(), 1);
    // A refused text reaches the terminal as an error, and nothing of it is kept.
    EXPECT_ANY_THROW(DM->ServerProc("GP_INSERT_SALES_DATA_new1",
                                    {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99"),
                                     Param("@DATE", "20261216"), Param("@SQL", text + ";DELETE FROM F4100")}));
    EXPECT_EQ(DM->ServerQuery("SELECT COUNT(*) AS N FROM F4100", {}).FieldByName("N").AsInteger(), 1);
}

}  // namespace
