// The finished-sale batch receiver: its literal parser, and a whole sale
// stored by the native procedure on each engine and read back.
#include "records/SaleBatchReceiverTexts.h"

#include "HeadOfficeSchema.h"
#include "platform/ProcedureRunner.h"
#include "records/ReturnCancels.h"
#include "records/SaleBatchReceiver.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

using namespace batchtext;
using Kind = TBatchValue::Kind;

// ---- Parser ----

struct Accepted {
    const char* name;
    QString literal;   // put in place of the header's 38th value (SHWORK)
    TBatchValue value;
};

class ParserAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(ParserAccepts, ReadsTheLiteral)
{
    const QString text = Text({Header().Set(38, GetParam().literal)});
    QVector<TBatchRecord> records;
    ASSERT_NO_THROW(records = ParseSaleBatch(text)) << text.toStdString();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].tag, "MS");
    ASSERT_EQ(records[0].values.size(), 40);
    EXPECT_EQ(records[0].values[37], GetParam().value);
    EXPECT_EQ(records[0].values[0], (TBatchValue{Kind::Text, "S01"}));
    EXPECT_EQ(records[0].values[39], (TBatchValue{Kind::Number, "0"}));
}

INSTANTIATE_TEST_SUITE_P(
    Literals, ParserAccepts,
    ::testing::Values(Accepted{"Text", "'U01'", {Kind::Text, "U01"}},
                      Accepted{"EmptyText", "''", {Kind::Text, ""}},
                      Accepted{"DoubledQuote", "'O''Brien'", {Kind::Text, "O'Brien"}},
                      Accepted{"OnlyQuotes", "''''''", {Kind::Text, "''"}},
                      Accepted{"FramingInsideText", "'a,b|:DT|$c'", {Kind::Text, "a,b|:DT|$c"}},
                      Accepted{"Hangul", "'덜 맵게'", {Kind::Text, "덜 맵게"}},
                      Accepted{"SqlInsideText", "'x''); DELETE FROM F4100; --'", {Kind::Text, "x'); DELETE FROM F4100; --"}},
                      Accepted{"Whole", "12", {Kind::Number, "12"}},
                      Accepted{"Negative", "-9000", {Kind::Number, "-9000"}},
                      Accepted{"Fraction", "1.5", {Kind::Number, "1.5"}},
                      Accepted{"Exponent", "1e-05", {Kind::Number, "1e-05"}},
                      Accepted{"Null", "NULL", {Kind::Null, ""}},
                      Accepted{"NullLowerCase", "null", {Kind::Null, ""}},
                      Accepted{"SaleNumber", ":aiNumb", {Kind::SaleNumber, ""}}),
    [](const ::testing::TestParamInfo<Accepted>& info) { return std::string(info.param.name); });

TEST(ParserReadsRecords, EveryKindInOrderWithItsValues)
{
    const QString text = Text({Header(), Payment(), Line(), Share(), Memo("no onion"), Memo("bill memo"), Order(),
                               Pattern()});
    const QVector<TBatchRecord> records = ParseSaleBatch(text);
    QStringList tags;
    for (const TBatchRecord& r : records)
        tags << r.tag;
    EXPECT_EQ(tags, QStringList({"MS", "SS", "DT", "DC", "CM", "CM", "OD", "TN"}));
    EXPECT_EQ(records[4].values[1], (TBatchValue{Kind::Text, "no onion"}));
    EXPECT_EQ(records[7].values[24], (TBatchValue{Kind::SaleNumber, ""}));
    EXPECT_EQ(records[7].values[19], (TBatchValue{Kind::Text, ":aiYBar"}));
}

struct Refused {
    const char* name;
    QString text;
};

class ParserRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(ParserRefuses, WithAnError)
{
    EXPECT_THROW(ParseSaleBatch(GetParam().text), SaleBatchError) << GetParam().text.toStdString();
}

QString WithWork(const QString& literal)
{
    return Header().Set(38, literal).Text();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParserRefuses,
    ::testing::Values(
        Refused{"Empty", ""}, Refused{"NoHeader", Text({Payment()})},
        Refused{"HeaderTagOnly", "MS|$"},
        Refused{"LowerCaseTag", "ms|$" + Header().values.join(',')},
        Refused{"HeaderShort", "MS|$" + Header().values.mid(1).join(',')},
        Refused{"HeaderLong", Header().Text() + ",0"},
        Refused{"LineShort", Text({Header(), Record{"DT", Line().values.mid(1)}})},
        Refused{"UnknownTag", Text({Header(), Record{"ZZ", Memo("x").values}})},
        Refused{"TagWithoutValues", Header().Text() + "|:CM|$"},
        Refused{"RecordEnd", Header().Text() + "|:"},
        Refused{"TagWithoutDollar", Header().Text() + "|:CM" + Memo("x").values.join(',')},
        Refused{"TrailingComma", Header().Text() + ","},
        Refused{"OpenQuote", WithWork("'U01")}, Refused{"StrayQuote", WithWork("'U01''")},
        Refused{"BareWord", WithWork("U01")}, Refused{"Statement", WithWork("0;DROP TABLE F4100")},
        Refused{"Comment", WithWork("--")}, Refused{"Blank", WithWork(" 'U01'")},
        Refused{"BlankAfter", WithWork("'U01' ")}, Refused{"Plus", WithWork("+1")},
        Refused{"PointWithoutDigits", WithWork("1.")}, Refused{"MinusAlone", WithWork("-")},
        Refused{"Hex", WithWork("0x10")}, Refused{"ExponentWithoutDigits", WithWork("1e")},
        Refused{"BarcodePlaceholderBare", WithWork(":aiYBar")}, Refused{"OtherPlaceholder", WithWork(":A_CMCD")},
        Refused{"Function", WithWork("CURRENT_TIMESTAMP")}, Refused{"Parenthesis", WithWork("(1)")},
        Refused{"LineBreak", Header().Text() + "\r\n"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(ReceiptBarcode, StoreTerminalDateAndNumber)
{
    EXPECT_EQ(ReceiptBarcode("9999", "99", "20261216", 7), "999999" "261216" "0007");
    EXPECT_EQ(ReceiptBarcode("9999", "99", "20261216", 9999).size(), 16);
    EXPECT_THROW(ReceiptBarcode("9999", "99", "20261216", 10000), SaleBatchError);
    EXPECT_THROW(ReceiptBarcode("9999", "99", "20261216", 0), SaleBatchError);
    EXPECT_THROW(ReceiptBarcode("9999", "99", "2026-12-1", 1), SaleBatchError);
}

// ---- A sale received on each engine ----

class SaleBatchReceiverDb : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = Connection();
        ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
        // Only what the sales write: the demo member's coupon is not one of them.
        QSqlQuery(db_).exec(QStringLiteral("DELETE FROM F4400"));
        RegisterSaleBatchReceiver();
        runner_ = std::make_unique<ProcedureRunner>(
            db_, ScriptFolder(SourcePath("/headoffice/procedures")));
    }

    void TearDown() override
    {
        runner_.reset();
        db_ = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    void Send(const QString& text, const QString& date = QStringLiteral("20261216"))
    {
        runner_->Call(QStringLiteral("GP_INSERT_SALES_DATA_new1"),
                      {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99"), Param("@DATE", date),
                       Param("@SQL", text)});
    }

    // A sale under the barcode the till made before sending it.
    void SendAs(const QString& barcode, const QString& text)
    {
        runner_->Call(QStringLiteral("GP_INSERT_SALES_DATA_new1"),
                      {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99"),
                       Param("@DATE", "20261216"), Param("@SQL", text), Param("@YBAR", barcode)});
    }

    QString NextBarcode()
    {
        const TRowSet next = runner_->Call(QString::fromLatin1(SaleNumberProcedure),
                                           {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99"),
                                            Param("@DATE", "20261216")});
        return next.IsEmpty() ? QString() : next.FieldByName("barcode").AsString();
    }

    void Upload(int logNumber, const QString& data)
    {
        runner_->Call(QStringLiteral("SP_INSERT_SALEDATA"),
                      {Param("@a_cmcd", "9999"), Param("@a_buut", "9999"), Param("@a_date", "20261216"),
                       Param("@a_poid", "99"), Param("@a_numb", logNumber), Param("@a_data", data),
                       Param("@a_ladt", QDateTime(QDate(2026, 12, 16), QTime(11, 0)))});
    }

    TRowSet ReadBack()
    {
        return runner_->Call(QStringLiteral("GP_SELECT_SALES_DATA_new1"),
                             {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@POID", "99")});
    }

    // The rows of a query as "a|b|c" lines.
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

    int Count(const QString& table) { return Rows("SELECT COUNT(*) FROM " + table).value(0).toInt(); }

    QSqlDatabase db_;
    std::unique_ptr<ProcedureRunner> runner_;
};

TEST_P(SaleBatchReceiverDb, AWholeSaleIsStoredAndItsNumberReadBack)
{
    EXPECT_TRUE(ReadBack().IsEmpty());   // nothing stored yet
    ASSERT_NO_THROW(Send(SaleOf(Header(), {Payment(), Payment("003", "-500"), Line(), Share(), Memo("no onion"),
                                           Line("B00002", "1.5"), Memo("bill memo"), Order(), Pattern()})));

    const TRowSet back = ReadBack();
    ASSERT_EQ(back.RowCount(), 1);
    EXPECT_EQ(back.FieldByName("barcode").AsString(), "9999992612160001");
    EXPECT_EQ(back.FieldByName("sqno").AsInteger(), 1);

    EXPECT_EQ(Rows("SELECT SHNUMB, SHYBAR, SHYEAR, SHMONTH, SHPNTY, SHJUMU, SHAMT, SHFLR, SHTANB, SHCCNT, SHENTM, "
                   "SHTOTM, SHWORK, SHPGID FROM F4100"),
              QStringList{"1|9999992612160001|2026|202612|S01|EMP1|20000|1|3|1|101500|102000|U01|F601_Sale"});
    EXPECT_EQ(Rows("SELECT SSNUMB, SSSEQ, SSKYTY, SSAMT FROM F4102 ORDER BY SSSEQ"),
              QStringList({"1|1|001|10000", "1|2|003|-500"}));
    EXPECT_EQ(Rows("SELECT SDSEQ, SDITNB, SDQTY, SDPRC1, SDKSGU, SDWORK FROM F4101 ORDER BY SDSEQ"),
              QStringList({"1|A00001|2|5000|001|U01", "2|B00002|1.5|5000|001|U01"}));
    EXPECT_EQ(Rows("SELECT CMSEQ, CMHPSQ, CMCUQY, CMCUAT FROM F4105"), QStringList{"1|7|1|500"});
    // Memos are filed under the line they follow, numbered within it.
    EXPECT_EQ(Rows("SELECT KMSEQ, KMSEQ1, KMJUME, KMBIGO FROM F4106 ORDER BY KMSEQ, KMSEQ1"),
              QStringList({"1|1|001|no onion", "2|1|001|bill memo"}));
    EXPECT_EQ(Rows("SELECT OBNUMB, OBJUPE, OBEDFL, OBCNT, OBYMSG, OBBIGO FROM F4104"),
              QStringList{"1|Kim|1|2|5|ring twice"});
    // The placeholders carry the sale's number and barcode.
    EXPECT_EQ(Rows("SELECT TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIYBAR, TIMENUMB, TIBIGO, TIAMT FROM F4400"),
              QStringList{"9999|9999|20261216||1|9999992612160001|1|Pattern A|1000"});
}

TEST_P(SaleBatchReceiverDb, TheNextSaleOfTheDateTakesTheNextNumberAndANewDateStartsAgain)
{
    ASSERT_NO_THROW(Send(Text({Header(), Line()})));
    ASSERT_NO_THROW(Send(Text({Header(), Line(), Pattern()})));
    EXPECT_EQ(ReadBack().FieldByName("sqno").AsInteger(), 2);
    EXPECT_EQ(ReadBack().FieldByName("barcode").AsString(), "9999992612160002");
    ASSERT_NO_THROW(Send(Text({Header(), Line()}), "20261217"));
    EXPECT_EQ(ReadBack().FieldByName("barcode").AsString(), "9999992612170001");
    EXPECT_EQ(Rows("SELECT SHDATE, SHNUMB FROM F4100 ORDER BY SHDATE, SHNUMB"),
              QStringList({"20261216|1", "20261216|2", "20261217|1"}));
    EXPECT_EQ(Rows("SELECT SDNUMB, SDSEQ FROM F4101 WHERE SDDATE = '20261216' ORDER BY SDNUMB"),
              QStringList({"1|1", "2|1"}));
}

TEST_P(SaleBatchReceiverDb, TextThatLooksLikeSqlStaysData)
{
    const QString evil = "x'); DELETE FROM F4100; DROP TABLE F4101; --";
    ASSERT_NO_THROW(Send(Text({Header().Set(38, Q("U'1")), Line(), Memo(evil), Memo("O'Brien's")})));
    EXPECT_EQ(Rows("SELECT KMBIGO FROM F4106 ORDER BY KMSEQ1"), QStringList({evil, "O'Brien's"}));
    EXPECT_EQ(Rows("SELECT SHWORK FROM F4100"), QStringList{"U'1"});
    EXPECT_EQ(Count("F4101"), 1);
}

TEST_P(SaleBatchReceiverDb, ALongTextIsTakenWhole)
{
    QList<Record> records;
    for (int n = 0; n < 120; ++n)
        records << Line(QStringLiteral("A%1").arg(n, 5, 10, QLatin1Char('0'))) << Memo(QString(150, u'메'));
    const QString text = SaleOf(Header(), records);
    ASSERT_GT(text.size(), 30000);
    ASSERT_NO_THROW(Send(text));
    EXPECT_EQ(Count("F4101"), 120);
    EXPECT_EQ(Count("F4106"), 120);
    EXPECT_EQ(Rows("SELECT SDITNB FROM F4101 WHERE SDSEQ = 120"), QStringList{"A00119"});
    EXPECT_EQ(Rows("SELECT KMBIGO FROM F4106 WHERE KMSEQ = 120"), QStringList{QString(150, u'메')});
}

TEST_P(SaleBatchReceiverDb, EmptyAndNullValuesAndTheEmptyDate)
{
    Record line = Line();
    line.Set(18, "NULL");   // SDJORI
    ASSERT_NO_THROW(Send(Text({Header(), line})));
    EXPECT_EQ(Rows("SELECT SDUNIT, SDJORI FROM F4101"), QStringList{"|NULL"});
    // An empty date stands for 1 January 1900.
    const QStringList stamp = Rows("SELECT SDMCDT FROM F4101");
    ASSERT_EQ(stamp.size(), 1);
    EXPECT_TRUE(stamp[0].startsWith("1900-01-01")) << stamp[0].toStdString();
}

TEST_P(SaleBatchReceiverDb, SharesOfOnePatternOnOneLineAddUp)
{
    ASSERT_NO_THROW(Send(Text({Header(), Line(), Share("7", "300"), Share("7", "200"), Share("-8", "-100")})));
    EXPECT_EQ(Rows("SELECT CMHPSQ, CMCUQY, CMCUAT FROM F4105 ORDER BY CMHPSQ"),
              QStringList({"-8|1|-100", "7|2|500"}));
}

TEST_P(SaleBatchReceiverDb, AnIssuedCouponIsMarkedAsUsedByTheSale)
{
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIAMT, TIEDFL, TIBIGO) "
                       "VALUES ('9999', '9999', '20261201', '002', 5, 3000, 0, 'issued')"))
        << q.lastError().text().toStdString();
    Record coupon = Pattern();
    coupon.Set(2, Q("20261201")).Set(3, Q("002")).Set(4, "5").Set(11, "2500");
    ASSERT_NO_THROW(Send(Text({Header(), Line(), coupon, Pattern()})));
    EXPECT_EQ(Rows("SELECT TIDATE, TIHATY, TISEQ, TIAMT, TIEDFL, TIBIGO, TIYBAR, TIMENUMB, TIPOID FROM F4400 "
                   "ORDER BY TIDATE"),
              QStringList({"20261201|002|5|3000|1|issued|9999992612160001|1|99",
                           "20261216||1|1000|1|Pattern A|9999992612160001|1|99"}));
}

// The head office issues coupons for every store: the sale marks such a
// coupon used and keeps its issued values, and makes no row of that store.
TEST_P(SaleBatchReceiverDb, ACouponTheHeadOfficeIssuedIsMarkedAsUsedByTheSale)
{
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIAMT, TIDCRT, TIEDFL, TIBIGO) "
                       "VALUES ('9999', '0000', '20260105', '003', 1, 0, 10, 0, 'issued')"))
        << q.lastError().text().toStdString();
    Record coupon = Pattern();
    coupon.Set(1, Q("0000")).Set(2, Q("20260105")).Set(3, Q("003")).Set(4, "1").Set(11, "500").Set(12, "10");
    ASSERT_NO_THROW(Send(Text({Header(), Line(), coupon})));
    EXPECT_EQ(Rows("SELECT TIBUUT, TIAMT, TIEDFL, TIBIGO, TIYBAR, TIMEBUUT, TIMENUMB, TIPOID FROM F4400"),
              QStringList({"0000|0|1|issued|9999992612160001|9999|1|99"}));
}

class SaleBatchRefused : public SaleBatchReceiverDb {
protected:
    static QString Refused(int which)
    {
        switch (which) {
        case 0: return Text({Header(), Line().Set(3, Q("2"))});            // text where a number belongs
        case 1: return Text({Header(), Line().Set(1, "5")});               // number where a text belongs
        case 2: return Text({Header(), Line().Set(5, "5000.5")});          // fraction in a whole column
        case 3: return Text({Header(), Line().Set(21, Q("soon"))});        // not a date
        case 4: return Text({Header(), Line().Set(5, "99999999999")});     // out of range
        case 5: return Text({Header(), Share(), Line()});                  // share before any line
        case 6: return Text({Header(), Line(), Header()});                 // second header
        case 7: return Text({Header(), Order(), Order()});                 // second order
        case 8: return Text({Header(), Line().Set(5, ":aiNumb").Set(1, ":aiNumb")});   // number placeholder as text
        case 9: return Text({Header(), Line(), Pattern().Set(1, Q("7777"))});           // another store's coupon
        case 10: return Text({Header(), Line(), Pattern().Set(22, Q("7777"))});         // used by another store
        case 11: return Text({Header(), Line(), Pattern().Set(1, Q("7777")).Set(3, Q("002")).Set(4, "5")});   // never issued
        default: return Text({Header(), Line()}) + "|:DT|$'x'";           // parser error after good records
        }
    }
};

TEST_P(SaleBatchRefused, NothingIsStoredAndTheCallFails)
{
    for (int which = 0; which <= 12; ++which) {
        EXPECT_THROW(Send(Refused(which)), ProcedureError) << which;
        EXPECT_EQ(Count("F4100"), 0) << which;
        EXPECT_EQ(Count("F4101"), 0) << which;
        EXPECT_EQ(Count("F4113"), 0) << which;
        EXPECT_EQ(Count("F4400"), 0) << which;
    }
    ASSERT_NO_THROW(Send(Text({Header(), Line()})));
    EXPECT_EQ(ReadBack().FieldByName("sqno").AsInteger(), 1);
}

TEST_P(SaleBatchRefused, ABadBusinessDateIsRefused)
{
    EXPECT_THROW(Send(Text({Header(), Line()}), "2026-12-16"), ProcedureError);
    EXPECT_EQ(Count("F4100"), 0);
}

// ---- The same sale sent twice ----

TEST_P(SaleBatchReceiverDb, TheSameSaleSentTwiceIsStoredOnceAndAnsweredAsTheFirst)
{
    const QString barcode = NextBarcode();
    EXPECT_EQ(barcode, "9999992612160001");
    const QString text = Text({Header(), Payment(), Line(), Share(), Memo("no onion"), Pattern()});
    ASSERT_NO_THROW(SendAs(barcode, text));
    // A later sale of the terminal, then the first one's batch again (its answer was lost).
    ASSERT_NO_THROW(SendAs(NextBarcode(), Text({Header().Set(31, Q("110000")).Set(33, Q("110500")), Line()})));
    ASSERT_NO_THROW(SendAs(barcode, text));

    const TRowSet back = ReadBack();
    EXPECT_EQ(back.FieldByName("barcode").AsString(), barcode);
    EXPECT_EQ(back.FieldByName("sqno").AsInteger(), 1);
    EXPECT_EQ(Rows("SELECT SHNUMB, SHYBAR FROM F4100 ORDER BY SHNUMB"),
              (QStringList{"1|9999992612160001", "2|9999992612160002"}));
    EXPECT_EQ(Count("F4101"), 2);
    EXPECT_EQ(Count("F4102"), 1);
    EXPECT_EQ(Count("F4105"), 1);
    EXPECT_EQ(Count("F4106"), 1);
    EXPECT_EQ(Count("F4400"), 1);
    EXPECT_EQ(NextBarcode(), "9999992612160003");
}

TEST_P(SaleBatchReceiverDb, ABarcodeIsRefusedWhenItIsAnotherSalesOrNotTheTerminals)
{
    ASSERT_NO_THROW(SendAs("9999992612160001", Text({Header(), Line()})));
    // Another sale (another start) under a barcode stored already.
    EXPECT_THROW(SendAs("9999992612160001", Text({Header().Set(31, Q("120000")).Set(33, Q("120500")), Line()})),
                 ProcedureError);
    for (const char* foreign : {"9999982612160002", "9999992612150002", "999999261216002", "x"})
        EXPECT_THROW(SendAs(QString::fromLatin1(foreign), Text({Header(), Line()})), ProcedureError) << foreign;
    EXPECT_EQ(Count("F4100"), 1);
    EXPECT_EQ(Count("F4101"), 1);
}

TEST_P(SaleBatchReceiverDb, UploadedOfflineSalesKeepTheirNumbersAndTheHeadOfficesStayBelow)
{
    const QString batch = Text({Header(), Payment(), Line()});
    ASSERT_NO_THROW(Upload(1, SaleUploadText("9999992612165001", batch)));
    ASSERT_NO_THROW(Upload(
        2, SaleUploadText("9999992612165002", Text({Header().Set(31, Q("111111")).Set(33, Q("111500")), Line()}))));
    ASSERT_NO_THROW(Send(Text({Header(), Line()})));
    EXPECT_EQ(NextBarcode(), "9999992612160002");
    // An upload sent again (its answer was lost) stores nothing twice.
    ASSERT_NO_THROW(Upload(1, SaleUploadText("9999992612165001", batch)));
    EXPECT_EQ(Rows("SELECT SHNUMB FROM F4100 ORDER BY SHNUMB"), (QStringList{"1", "5001", "5002"}));
    EXPECT_EQ(Count("F4101"), 3);
    EXPECT_EQ(Count("F4102"), 1);
    EXPECT_EQ(Rows("SELECT TLNUMB, TLDATA FROM TBLSALELOG ORDER BY TLNUMB").value(0),
              "1|" + SaleUploadText("9999992612165001", batch));
    EXPECT_EQ(Count("TBLSALELOG"), 2);
}

TEST_P(SaleBatchReceiverDb, UploadedCertificatesAreRecordedOnce)
{
    const QString rows = "^'9999','9999',1,'GC1','',10000,'9999992612165001','99','20261216',5001,'U01','F601_Sale','004'"
                         "^'9999','9999',2,'GC2','',20000,'9999992612165001','99','20261216',5001,'U01','F601_Sale','004'";
    ASSERT_NO_THROW(Upload(3, rows));
    ASSERT_NO_THROW(Upload(3, rows));
    ASSERT_NO_THROW(Upload(4, rows));
    EXPECT_EQ(Rows("SELECT TIBAR, TIAMT, TIYBAR FROM F4400 ORDER BY TIBAR"),
              (QStringList{"GC1|10000|9999992612165001", "GC2|20000|9999992612165001"}));
}

TEST_P(SaleBatchReceiverDb, AnUploadThatIsNeitherASaleNorCertificatesIsRefusedWhole)
{
    for (const QString& data : {QStringLiteral("garbage"), Text({Header(), Line()}),
                                SaleUploadText("", Text({Header(), Line()})),
                                SaleUploadText("9999992612165001", "MS|$'x'")})
        EXPECT_ANY_THROW(Upload(1, data)) << data.toStdString();
    EXPECT_EQ(Count("F4100"), 0);
    EXPECT_EQ(Count("TBLSALELOG"), 0);
}

// ---- What a sale changes beside its rows: certificates and member balances ----

// A sale of 10,000 paid by the certificate of the given barcode.
QString CertificateSale(const QString& barcode, const QString& amount = QStringLiteral("10000"))
{
    Record pay = Payment(QStringLiteral("007"), amount);
    pay.Set(20, Q(barcode));
    return Text({Header(), pay, Line()});
}

// The header of a sale whose one line has these supply value and VAT.
Record HeaderOf(const QString& supply, const QString& vat, const QString& amount)
{
    return Header().Set(4, supply).Set(5, vat).Set(6, amount).Set(7, amount).Set(14, amount);
}

Record LineOf(const QString& qty, const QString& supply, const QString& vat, const QString& amount)
{
    return Line(QStringLiteral("A00001"), qty).Set(9, supply).Set(10, vat).Set(11, amount);
}

class SaleEffectsDb : public SaleBatchReceiverDb {
protected:
    void SetUp() override
    {
        SaleBatchReceiverDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIAMT, TIEDFL) "
                           "VALUES ('9999', '9999', '20260110', '004', 1, '900000000011', 10000, 0)"))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec("UPDATE F0100 SET ABPJAN = 5090, ABSJAN = 46000 WHERE ABADNB = '00000001'"));
    }

    QString Used() { return Rows("SELECT TIEDFL FROM F4400 WHERE TIBAR = '900000000011'").value(0); }
    QString Balances() { return Rows("SELECT ABPJAN, ABSJAN FROM F0100 WHERE ABADNB = '00000001'").value(0); }

    void Return(int number, const QString& procedure = QStringLiteral("GP_INSERT_F4100_Return"),
                const QString& time = QString())
    {
        TProcParams params{Param("@A_CMCD", "9999"), Param("@A_BUUT", "9999"), Param("@A_POID", "99"),
                           Param("@A_DATE", "20261216"), Param("@A_NUMB", number), Param("@A_WORK", "U01"),
                           Param("@A_PGID", "F608_receipt(Return)"), Param("@A_RT_BUUT", "9999"),
                           Param("@A_RT_POID", "99"), Param("@A_RT_DATE", "20261216")};
        if (!time.isEmpty())
            params.push_back(Param("@A_RT_TIME", time));
        runner_->Call(procedure, params);
    }
};

// A return is booked at the hour it was made, not at the sale's; a returned
// prepayment deposit or receivable pay-in gives back what it took as such
// (only the prepayment and receivable figures move), any other sale is a
// sales return.
TEST_P(SaleEffectsDb, AReturnKeepsItsOwnTimeAndADepositComesBackAsADeposit)
{
    const struct {
        const char* sale;
        const char* stored;
    } cases[] = {{"001", "010"}, {"002", "002"}, {"016", "016"}};
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sale);
        ASSERT_NO_THROW(Send(Text({Header().Set(1, Q(c.sale)), Payment(), Line()})));
        ++number;
        ASSERT_NO_THROW(Return(number, QStringLiteral("GP_INSERT_F4100_Return"), QStringLiteral("162005")));
        ++number;
        EXPECT_EQ(Rows(QStringLiteral("SELECT SHPNTY, SHTIME, SHAMT FROM F4100 WHERE SHMENUMB = %1").arg(number - 1)),
                  QStringList(QStringLiteral("%1|162005|-10000").arg(QLatin1String(c.stored))));
        EXPECT_NE(Rows(QStringLiteral("SELECT SHTIME FROM F4100 WHERE SHNUMB = %1").arg(number - 1)).value(0),
                  QStringLiteral("162005"));
    }
}

TEST_P(SaleEffectsDb, ACertificatePaysOneBillOnlyAndItsReturnFreesIt)
{
    ASSERT_NO_THROW(Send(CertificateSale("900000000011")));
    EXPECT_EQ(Used(), "1");
    // The second bill paid with it is refused whole.
    EXPECT_THROW(Send(CertificateSale("900000000011")), std::exception);
    EXPECT_EQ(Count("F4100"), 1);
    // A fixed voucher (no issued certificate of that barcode) pays any number of bills.
    ASSERT_NO_THROW(Send(CertificateSale("1만원상품권")));
    ASSERT_NO_THROW(Send(CertificateSale("1만원상품권")));

    ASSERT_NO_THROW(Return(1));
    EXPECT_EQ(Used(), "0");
    ASSERT_NO_THROW(Send(CertificateSale("900000000011")));
    EXPECT_EQ(Used(), "1");
}

TEST_P(SaleEffectsDb, PointsAndPrepaymentLowerTheMembersBalancesOnceAndAReturnGivesThemBack)
{
    Record header = Header();
    header.Set(17, Q("00000001")).Set(21, "50").Set(40, "1");   // the member; 50 points earned
    Record points = Payment(QStringLiteral("005"), QStringLiteral("2000"));
    Record prepay = Payment(QStringLiteral("008"), QStringLiteral("4000"));
    Record cash = Payment(QStringLiteral("001"), QStringLiteral("4000"));
    Record pointLine = Line(QStringLiteral("A00002"), QStringLiteral("1"));
    pointLine.Set(17, Q("2")).Set(9, "5000").Set(10, "0").Set(11, "5000");   // a line paid with 5,000 points
    const QString sale = Text({header, points, prepay, cash, Line(), pointLine});
    const QString barcode = NextBarcode();
    ASSERT_NO_THROW(SendAs(barcode, sale));
    EXPECT_EQ(Balances(), "-1860|42000");   // 5,090 + 50 - 2,000 - 5,000; 46,000 - 4,000
    ASSERT_NO_THROW(SendAs(barcode, sale));   // sent twice: moved once
    EXPECT_EQ(Balances(), "-1860|42000");

    // A restored sale stored again (store option 0) moves nothing.
    header.Set(40, "0");
    ASSERT_NO_THROW(Send(Text({header, points, Line()})));
    EXPECT_EQ(Balances(), "-1860|42000");

    ASSERT_NO_THROW(Return(1));
    EXPECT_EQ(Balances(), "5090|46000");
}

// A sale of the demo member ("002" a deposit, "017" a refund, anything else a
// bill) of the given amount, with its payment rows.
QString MemberSale(const char *type, qint64 amount,
                   const QList<Record> &payments, bool lines = true) {
  Record header = Header();
  const qint64 net = (amount * 10 + (amount < 0 ? -5 : 5)) / 11;
  header.Set(1, Q(type))
      .Set(4, QString::number(net))
      .Set(5, QString::number(amount - net));
  for (int amountAt : {6, 7, 14})
    header.Set(amountAt, QString::number(amount));
  header.Set(17, Q("00000001")).Set(40, "1");
  QList<Record> records{header};
  records << payments;
  if (lines)
    records << Line();
  return Text(records);
}

TEST_P(
    SaleEffectsDb,
    DepositsRefundsAndReceivablesMoveTheMembersBalancesOnceAndReturnsMoveThemBack) {
  QSqlQuery(db_).exec(QStringLiteral(
      "UPDATE F0100 SET ABMJAN = 1500 WHERE ABADNB = '00000001'"));
  auto balances = [this] {
    return Rows("SELECT ABPJAN, ABSJAN, ABMJAN FROM F0100 WHERE ABADNB = "
                "'00000001'")
        .value(0);
  };

  // 1: a deposit of 10,000 in cash, sent twice (moved once).
  const QString deposit =
      MemberSale("002", 10000, {Payment("001", "10000")}, false);
  const QString barcode = NextBarcode();
  ASSERT_NO_THROW(SendAs(barcode, deposit));
  EXPECT_EQ(balances(), "5090|56000|1500");
  ASSERT_NO_THROW(SendAs(barcode, deposit));
  EXPECT_EQ(balances(), "5090|56000|1500");
  // 2: a bill of 10,000 with the 1,500 owed paid in, all in cash.
  ASSERT_NO_THROW(Send(MemberSale(
      "001", 10000, {Payment("014", "1500"), Payment("001", "11500")})));
  EXPECT_EQ(balances(), "5090|56000|0");
  // 3: a bill of 10,000 put on account.
  ASSERT_NO_THROW(Send(MemberSale("001", 10000, {Payment("009", "10000")})));
  EXPECT_EQ(balances(), "5090|56000|10000");
  // 4: 4,000 of the prepayment refunded in cash.
  ASSERT_NO_THROW(
      Send(MemberSale("017", -4000, {Payment("001", "-4000")}, false)));
  EXPECT_EQ(balances(), "5090|52000|10000");

  ASSERT_NO_THROW(Return(1));
  EXPECT_EQ(balances(), "5090|42000|10000");
  // The return's receipt tells what the member holds after it.
  EXPECT_EQ(Rows("SELECT SHPJAN, SHSJAN, SHMJAN FROM F4100 WHERE SHMENUMB = 1"),
            QStringList({"5090|42000|10000"}));
  ASSERT_NO_THROW(Return(2));
  EXPECT_EQ(balances(), "5090|42000|11500");
  ASSERT_NO_THROW(Return(3));
  EXPECT_EQ(balances(), "5090|42000|1500");
}

TEST_P(SaleEffectsDb, TheHeadOfficeNumbersAReturnBelowTheOfflineSalesAndRefusesASecondOne)
{
    ASSERT_NO_THROW(Upload(1, SaleUploadText("9999992612165001", Text({Header(), Payment(), Line()}))));
    ASSERT_NO_THROW(Send(Text({Header(), Payment(), Line()})));   // online: 1
    ASSERT_NO_THROW(Return(1));
    EXPECT_EQ(Rows("SELECT SHNUMB, SHYBAR, SHPNTY, SHAMT, SHMENUMB FROM F4100 WHERE SHMENUMB > 0"),
              QStringList({"2|9999992612160002|010|-10000|1"}));
    EXPECT_EQ(Rows("SELECT SDQTY FROM F4101 WHERE SDNUMB = 2"), QStringList({"-2"}));
    EXPECT_EQ(Rows("SELECT SSKYTY, SSAMT FROM F4102 WHERE SSNUMB = 2"), QStringList({"001|-10000"}));
    EXPECT_THROW(Return(1), std::exception);
    EXPECT_THROW(Return(2), std::exception);   // a return is not returned
    EXPECT_THROW(Return(77), std::exception);  // nor an unknown sale
    ASSERT_NO_THROW(Return(5001));
    EXPECT_EQ(Rows("SELECT SHNUMB FROM F4100 WHERE SHMENUMB = 5001"), QStringList({"3"}));
    EXPECT_EQ(Count("F4100"), 4);
}

TEST_P(SaleEffectsDb, AReturnTakesBackTheCertificatesItSoldAndFreesTheCouponsItUsed)
{
    ASSERT_NO_THROW(Send(Text({Header(), Payment(), Line()})));
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIAMT, TIEDFL, TIMEBUUT, "
                       "TIPOID, TIMEDATE, TIMENUMB) VALUES "
                       "('9999', '9999', '20261216', '004', 7, '100000000005', 10000, 0, '9999', '99', '20261216', 1), "
                       "('9999', '9999', '20261201', '002', 5, '', 3000, 1, '9999', '99', '20261216', 1)"));
    ASSERT_NO_THROW(Return(1));
    EXPECT_EQ(Rows("SELECT TIHATY, TIEDFL FROM F4400 WHERE TIMENUMB = 1 ORDER BY TIHATY"), QStringList({"002|0"}));
}

// A coupon pays one bill, its own store's or one the head office issued for
// every store, online and uploaded alike, until the return of that bill.
TEST_P(SaleEffectsDb, ACouponUsedByAStoredSaleIsRefusedUntilItsReturnFreesIt)
{
    for (const char* store : {"9999", "0000"}) {
        SCOPED_TRACE(store);
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM F4400")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIAMT, TIEDFL) "
                                          "VALUES ('9999', '%1', '20261201', '002', 5, 3000, 0)").arg(store)));
        Record coupon = Pattern();
        coupon.Set(1, Q(store)).Set(2, Q("20261201")).Set(3, Q("002")).Set(4, "5");
        const QString using_ = Text({Header(), Payment(), Line(), coupon});
        const int first = Count("F4100") + 1;
        ASSERT_NO_THROW(Send(using_));
        const auto holder = [&] {
            return Rows("SELECT TIEDFL, TIMENUMB FROM F4400 WHERE TIHATY = '002'").value(0);
        };
        EXPECT_EQ(holder(), QStringLiteral("1|%1").arg(first));
        EXPECT_THROW(Send(using_), SaleBatchError);
        EXPECT_THROW(Upload(first, SaleUploadText(QStringLiteral("99999926121650%1").arg(first, 2, 10, QChar(u'0')),
                                                  using_)),
                     SaleBatchError);
        // Another sale, of this store or another, may not set it free.
        Record freeing = Record(coupon).Set(19, "0");
        EXPECT_THROW(Send(Text({Header(), Payment(), Line(), freeing})), SaleBatchError);
        EXPECT_THROW(runner_->Call(QStringLiteral("GP_INSERT_SALES_DATA_new1"),
                                   {Param("@CMCD", "9999"), Param("@BUUT", "7777"), Param("@POID", "01"),
                                    Param("@DATE", "20261216"),
                                    Param("@SQL", Text({Header(), Payment(), Line(),
                                                        Record(freeing).Set(22, Q("7777")).Set(23, Q("01"))}))}),
                     SaleBatchError);
        EXPECT_EQ(holder(), QStringLiteral("1|%1").arg(first));
        EXPECT_EQ(Count("F4100"), first);
        // The return of the sale that used it frees it for the next sale.
        ASSERT_NO_THROW(Return(first));
        EXPECT_EQ(holder().section(u'|', 0, 0), QStringLiteral("0"));
        ASSERT_NO_THROW(Send(using_));
        EXPECT_EQ(holder(), QStringLiteral("1|%1").arg(first + 2));
        // A returning batch that names the sale holding it frees it too.
        ASSERT_NO_THROW(Send(Text({HeaderOf("-9091", "-909", "-10000").Set(34, Q("9999")).Set(35, Q("99"))
                                       .Set(36, Q("20261216")).Set(37, QString::number(first + 2)),
                                   Payment("001", "-10000"), LineOf("-2", "-9091", "-909", "-10000"), freeing})));
        EXPECT_EQ(holder().section(u'|', 0, 0), QStringLiteral("0"));
    }
}

TEST_P(SaleEffectsDb, ASaleWhoseSoldCertificateWasUsedIsNotReturned)
{
    ASSERT_NO_THROW(Send(Text({Header(), Payment(), Line()})));
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIAMT, TIEDFL, TIMEBUUT, "
                       "TIPOID, TIMEDATE, TIMENUMB) VALUES "
                       "('9999', '9999', '20261216', '004', 7, '100000000005', 10000, 1, '9999', '99', '20261216', 1)"));
    EXPECT_THROW(Return(1), std::exception);
    EXPECT_EQ(Count("F4100"), 1);
    // The coupon list tells the screen so too.
    const TRowSet list = runner_->Call("GP_SELECT_F4400_POS_CPNLST",
                                       {Param("@ticmcd", "9999"), Param("@timebuut", "9999"), Param("@tipoid", "99"),
                                        Param("@timedate", "20261216"), Param("@timenumb", 1)});
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.FieldByName("cnt_giftcard").AsInteger(), 1);
    EXPECT_EQ(list.FieldByName("TIEDFL").AsInteger(), 1);
}

TEST_P(SaleEffectsDb, AReturnStoredLocallyIsKeptForTheUploadAndTakenOnceByTheHeadOffice)
{
    ASSERT_NO_THROW(Upload(1, SaleUploadText("9999992612165001", CertificateSale("900000000011"))));
    // The local twin on the same tables: it numbers from 5001 and keeps the return for the upload.
    ASSERT_NO_THROW(runner_->Call("GP_INSERT_F4100_Return_local",
                                  {Param("@SHCMCD", "9999"), Param("@SHBUUT", "9999"), Param("@SHPOID", "99"),
                                   Param("@SHDATE", "20261216"), Param("@SHNUMB", 5001), Param("@SHWORK", "U01"),
                                   Param("@SHPGID", "F608_receipt(Return)"), Param("@RT_BUUT", "9999"),
                                   Param("@RT_POID", "99"), Param("@RT_DATE", "20261216")}));
    const QStringList kept = Rows("SELECT TLDATA FROM TBLSALELOG WHERE TLDATA LIKE 'RT%'");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0], "RT|$'9999992612165002','9999','99','20261216',5001,'U01','F608_receipt(Return)'");
    EXPECT_EQ(Used(), "0");

    // The same text uploaded (to a head office that has it already): taken as sent before.
    ASSERT_NO_THROW(Upload(2, kept[0]));
    EXPECT_EQ(Rows("SELECT SHNUMB FROM F4100 WHERE SHMENUMB = 5001"), QStringList({"5002"}));
    // A return text of another sale under that barcode is refused.
    EXPECT_THROW(Upload(3, "RT|$'9999992612165002','9999','99','20261216',1,'U01','x'"), std::exception);
    EXPECT_THROW(Upload(3, "RT|$'9999992612165002','9999'"), std::exception);
}

// A sale of a 6,000 card approval and 4,000 in cash.
QString CardAndCashSale()
{
    Record card = Payment(QStringLiteral("003"), QStringLiteral("6000"));
    card.Set(9, Q("20261216")).Set(12, Q("11112222"));
    return Text({Header(), card, Payment(QStringLiteral("001"), QStringLiteral("4000")), Line()});
}

TEST_P(SaleEffectsDb, AReturnsCancelRowKeepsTheCancellationsOwnApproval)
{
    ASSERT_NO_THROW(Send(CardAndCashSale()));
    const auto call = [&](const QString& cancels) {
        runner_->Call("GP_INSERT_F4100_Return",
                      {Param("@A_CMCD", "9999"), Param("@A_BUUT", "9999"), Param("@A_POID", "99"),
                       Param("@A_DATE", "20261216"), Param("@A_NUMB", 1), Param("@A_WORK", "U01"),
                       Param("@A_PGID", "F608_receipt(Return)"), Param("@A_RT_BUUT", "9999"),
                       Param("@A_RT_POID", "99"), Param("@A_RT_DATE", "20261217"), Param("@A_CANCELS", cancels)});
    };
    // A cancel text that is not one writes nothing.
    EXPECT_THROW(call(QStringLiteral("1:3333'4444:20261217")), SaleBatchError);
    EXPECT_EQ(Count("F4100"), 1);
    ASSERT_NO_THROW(call(QStringLiteral("1:33334444:20261217")));
    // The return is the first sale of the next day.
    EXPECT_EQ(Rows("SELECT SSDATE, SSSEQ, SSKYTY, SSAMT, SSYINB, SSSYDT FROM F4102 ORDER BY SSDATE, SSSEQ"),
              QStringList({"20261216|1|003|6000|11112222|20261216", "20261216|2|001|4000||",
                           "20261217|1|003|-6000|33334444|20261217", "20261217|2|001|-4000||"}));
}

TEST_P(SaleEffectsDb, ALocalReturnUploadsTheCancellationsApproval)
{
    ASSERT_NO_THROW(Upload(1, SaleUploadText("9999992612165001", CardAndCashSale())));
    ASSERT_NO_THROW(runner_->Call("GP_INSERT_F4100_Return_local",
                                  {Param("@SHCMCD", "9999"), Param("@SHBUUT", "9999"), Param("@SHPOID", "99"),
                                   Param("@SHDATE", "20261216"), Param("@SHNUMB", 5001), Param("@SHWORK", "U01"),
                                   Param("@SHPGID", "F608_receipt(Return)"), Param("@RT_BUUT", "9999"),
                                   Param("@RT_POID", "99"), Param("@RT_DATE", "20261216"),
                                   Param("@CANCELS", "1:33334444:20261216")}));
    const QStringList kept = Rows("SELECT TLDATA FROM TBLSALELOG WHERE TLDATA LIKE 'RT%'");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0], "RT|$'9999992612165002','9999','99','20261216',5001,'U01','F608_receipt(Return)',"
                       "'1:33334444:20261216'");
    EXPECT_EQ(Rows("SELECT SSYINB FROM F4102 WHERE SSNUMB = 5002 AND SSKYTY = '003'"), QStringList({"33334444"}));

    // Uploaded to a head office that does not have it yet: the same row.
    QSqlQuery q(db_);
    for (const char* table : {"DELETE FROM F4100 WHERE SHNUMB = 5002", "DELETE FROM F4101 WHERE SDNUMB = 5002",
                              "DELETE FROM F4102 WHERE SSNUMB = 5002"})
        ASSERT_TRUE(q.exec(QString::fromLatin1(table))) << q.lastError().text().toStdString();
    ASSERT_NO_THROW(Upload(2, kept[0]));
    EXPECT_EQ(Rows("SELECT SSKYTY, SSAMT, SSYINB FROM F4102 WHERE SSNUMB = 5002 ORDER BY SSSEQ"),
              QStringList({"003|-6000|33334444", "001|-4000|"}));
}

TEST(CancelledApprovalsText, CarriesOnlyWhatTheProcedureTakes)
{
    const TCancelledApprovals cancels{{1, QStringLiteral("33334444 "), QStringLiteral("20261216")},
                                      {3, QStringLiteral("A12"), QString()},
                                      {4, QStringLiteral("12-34"), QStringLiteral("20261216")}};
    const QString text = CancelledApprovalsText(cancels);
    EXPECT_EQ(text, "1:33334444:20261216;3:A12:");
    EXPECT_EQ(ParseCancelledApprovals(text),
              (TCancelledApprovals{{1, "33334444", "20261216"}, {3, "A12", ""}}));
    EXPECT_TRUE(ParseCancelledApprovals(QString()).empty());
    for (const char* refused : {"1:33334444", "0:1:2", "1::20261216", "1:1:2;", "x:1:2", "1:1:2026-12-16"})
        EXPECT_THROW(ParseCancelledApprovals(QString::fromLatin1(refused)), SaleBatchError) << refused;
}

TEST(SaleUploadText, CarriesTheBarcodeBeforeTheBatch)
{
    const QString text = SaleUploadText("9999992612165001", "MS|$'a'");
    EXPECT_EQ(text, "YB|$'9999992612165001'|:MS|$'a'");
    const TSaleUpload back = ParseSaleUploadText(text);
    EXPECT_EQ(back.barcode, "9999992612165001");
    EXPECT_EQ(back.batchText, "MS|$'a'");
    EXPECT_THROW(ParseSaleUploadText("YB|$9999|:MS|$'a'"), SaleBatchError);
    EXPECT_THROW(ParseSaleUploadText("YB|$'9999'MS|$'a'"), SaleBatchError);
}

TEST(SaleNumberOfReceiptBarcode, OnlyTheTerminalsAndDatesBarcodes)
{
    const TSaleKey key{"9999", "9999", "99", "20261216"};
    EXPECT_EQ(SaleNumberOfReceiptBarcode(key, "9999992612165001"), 5001);
    EXPECT_EQ(SaleNumberOfReceiptBarcode(key, "9999992612160012"), 12);
    for (const char* other : {"9999992612160000", "9999982612160001", "99999926121600012", "", "before"})
        EXPECT_EQ(SaleNumberOfReceiptBarcode(key, QString::fromLatin1(other)), 0) << other;
}

// ---- Figures no till makes are refused at the head office ----

struct FigureCase {
    const char* name;
    QString text;
    QString date = QStringLiteral("20261216");
};

// What tills send: returns, discounts, services, weighed goods, coupons,
// points, change, deposits and lines that come to less than nothing.
const QList<FigureCase>& StoredSales()
{
    static const QList<FigureCase> cases{
        {"PlainSale", Text({Header(), Payment(), Line(), Memo("no onion")})},
        {"Return", Text({HeaderOf("-9091", "-909", "-10000").Set(34, Q("9999")).Set(35, Q("99"))
                             .Set(36, Q("20261215")).Set(37, "3"),
                         Payment("001", "-10000"), LineOf("-2", "-9091", "-909", "-10000")})},
        {"Discount", Text({HeaderOf("8182", "818", "9000").Set(9, "1000"), Payment("001", "9000"),
                           LineOf("2", "8182", "818", "9000").Set(12, "1000").Set(17, Q("1"))})},
        {"ServedFreeBesideASale", Text({Header().Set(10, "5000"), Payment(), Line(),
                                        LineOf("1", "0", "0", "0").Set(13, "5000")})},
        {"WeighedTaxFree", Text({HeaderOf("833", "0", "833"), Payment("001", "833"),
                                 LineOf("0.25", "833", "0", "833").Set(5, "3333").Set(16, Q("003"))})},
        {"ThreeWeighedLinesRoundedEachOnItsOwn",
         Text({HeaderOf("2500", "0", "2500"), LineOf("0.25", "833", "0", "833").Set(16, Q("003")),
               LineOf("0.25", "833", "0", "833").Set(16, Q("003")), LineOf("0.25", "833", "0", "833").Set(16, Q("003"))})},
        {"CouponShareAndPattern", Text({HeaderOf("8182", "818", "9000").Set(11, "1000"), Payment("001", "9000"),
                                        LineOf("2", "8182", "818", "9000").Set(15, "1000"), Share("7", "1000"),
                                        Pattern().Set(12, "10")})},
        {"LinePaidWithPoints", Text({Header(), Payment(), Payment("005", "5000"), Line(),
                                     LineOf("1", "5000", "0", "5000").Set(17, Q("2"))})},
        {"CashWithChange", Text({Header().Set(14, "50000").Set(15, "40000"), Payment("001", "50000"),
                                 Payment("001", "-40000"), Line()})},
        {"LineGivenAwayByADiscountBeyondIt", Text({Header(), Line(), LineOf("1", "0", "0", "-500")})},
        {"KitchenCancellationOnly", Text({HeaderOf("0", "0", "0"), LineOf("-1", "-4545", "-455", "-5000")})},
        {"CancelledLine", Text({Header(), Line(), LineOf("1", "0", "0", "0").Set(20, "1")})},
        {"PrepaymentDeposit", Text({Header().Set(1, Q("002")), Payment("008")})},
        {"EndsOnTheLastSecondOfTheDay", Text({Header().Set(33, Q("235959")), Line()})},
        {"LeapDay", Text({Header().Set(30, Q("20280229")).Set(32, Q("20280229")), Line()}), "20280229"},
        {"PastMidnight", Text({Header().Set(31, Q("235000")).Set(32, Q("20261217")).Set(33, Q("001000")), Line()})},
        {"StartedTheEveningBefore", Text({Header().Set(30, Q("20261215")).Set(31, Q("233000")), Line()})},
        {"BillBelowZero", Text({HeaderOf("0", "0", "0"), LineOf("-1", "-2727", "-273", "-3000"),
                                LineOf("1", "1818", "182", "2000")})},
        {"EventCouponBeyondTheBill", Text({Header(), Payment("010", "30000"), Line()})},
        {"ReturnRungUpAgainstABillOfZero",
         Text({HeaderOf("0", "0", "0").Set(7, "-13000").Set(14, "-13000"), LineOf("-2", "-7273", "-727", "-8000"),
               LineOf("-1", "-4545", "-455", "-5000")})},
    };
    return cases;
}

const QList<FigureCase>& RefusedSales()
{
    static const QList<FigureCase> cases{
        {"HugeQuantity", Text({Header(), Line().Set(3, "1e308")})},
        {"QuantityBeyondAWholeNumber", Text({Header(), Line().Set(3, "2147483648")})},
        {"HugeNegativeQuantity", Text({Header(), Line().Set(3, "-1000001")})},
        {"HugeDiscountCount", Text({Header(), Line(), Share().Set(2, "1e9")})},
        {"HugeRate", Text({Header(), Payment().Set(8, "1e300"), Line()})},
        {"HeaderAmountOneOver", Text({Header().Set(6, "10001"), Line()})},
        {"HeaderOneOverItsLine", Text({HeaderOf("9092", "909", "10001"), Line()})},
        {"HeaderOfOneLineOverTwo", Text({Header(), Line(), Line()})},
        {"LineAmountNotItsSplit", Text({Header(), Line().Set(11, "10001")})},
        {"ImpossibleStartDate", Text({Header().Set(30, Q("20261399")), Line()})},
        {"NoLeapDay", Text({Header().Set(32, Q("20270229")), Line()})},
        {"ImpossibleTime", Text({Header().Set(31, Q("246000")), Line()})},
        {"EmptyEndTime", Text({Header().Set(33, Q("")), Line()})},
        {"ImpossibleReturnedSaleDate", Text({Header().Set(36, Q("20260230")), Line()})},
        {"ImpossibleBusinessDate", Text({Header(), Line()}), "20261399"},
        {"LineWithoutSplitComingToMore", Text({Header(), Line(), LineOf("1", "0", "0", "2000000000")})},
        {"HeaderOfZeroOverLinesComingToMore",
         Text({HeaderOf("0", "0", "0"), LineOf("1", "1818181818", "181818182", "2000000000")})},
        {"LinePaidWithPointsCarryingVat",
         Text({Header(), Line(), LineOf("1", "1818181818", "181818182", "2000000000").Set(17, Q("2"))})},
        {"ReceivedBeyondThePaymentsTheBillAndTheLines",
         Text({Header().Set(14, "2000000000").Set(15, "1999990000"), Payment(), Line()})},
        {"ChangeBeyondThePaymentsTheBillAndTheLines", Text({Header().Set(15, "30001"), Payment(), Line()})},
        {"DatedYearsAfterItsBusinessDate", Text({Header().Set(30, Q("99991231")).Set(32, Q("99991231")), Line()})},
        {"DatedBeforeItsBusinessDate", Text({Header().Set(30, Q("19000101")), Line()})},
        {"EndsTwoDaysAfterItsBusinessDate", Text({Header().Set(32, Q("20261218")), Line()})},
        {"EndsBeforeItStarts", Text({Header().Set(31, Q("235900")).Set(33, Q("000100")), Line()})},
    };
    return cases;
}

TEST_P(SaleBatchReceiverDb, FiguresNoTillMakesAreRefusedWholeAndRealSalesStored)
{
    for (const FigureCase& c : RefusedSales()) {
        try {
            Send(c.text, c.date);
            ADD_FAILURE() << c.name << " was stored";
        } catch (const SaleBatchError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("sale batch: ")) << c.name << ": " << e.what();
        }
        for (const char* table : {"F4100", "F4101", "F4102", "F4105", "F4113", "F4400"})
            EXPECT_EQ(Count(table), 0) << c.name << " " << table;
        // Uploaded after an offline sale, the same text is refused alike.
        if (c.date == u"20261216") {
            EXPECT_THROW(Upload(1, SaleUploadText("9999992612165001", c.text)), SaleBatchError) << c.name;
            EXPECT_EQ(Count("F4100"), 0) << c.name;
        }
    }
    int stored = 0;
    for (const FigureCase& c : StoredSales()) {
        EXPECT_NO_THROW(Send(c.text, c.date)) << c.name;
        EXPECT_EQ(Count("F4100"), ++stored) << c.name;
    }
}

KV_DATABASE_TEST_SUITE(SaleBatchReceiverDb);
KV_DATABASE_TEST_SUITE(SaleBatchRefused);
KV_DATABASE_TEST_SUITE(SaleEffectsDb);

}  // namespace
