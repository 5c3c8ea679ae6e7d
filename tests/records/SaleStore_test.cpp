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
#include "platform/ModalAnswers.h"
#include "platform/uKV_Common.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <limits>
#include <memory>

namespace {

// The tests compare the dialog's text exactly, so a change of the wording in the program has to be
// made here too.
const QString kStoreFailed = QStringLiteral("네트워크가 불안정하여 데이터를 기록하지 못했습니다. 다시 작업이 진행됩니다.");

// A start before 1 January 1990, 00:00:00, or none at all counts as never set and becomes the
// current time; from that second on it is kept. The end is overwritten in each case.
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
        // Both times are set again for each case, or the start filled in by one case would be the
        // input of the next.
        EditRow(DM->vtb_MST, {{"SALE_SDT", c.start}, {"SALE_EDT", At(1900, 1, 1, 0, 0, 0)}});
        ASSERT_TRUE(DM->EndSale());
        EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_SDT").AsDateTime(), c.expected) << c.start.toString().toStdString();
        EXPECT_EQ(DM->vtb_MST.FieldByName("SALE_EDT").AsDateTime(), now);
    }
}

// Texts are quoted, numbers are not, and a quote within a text is doubled: GC'01 becomes 'GC''01'.
// An empty member key still takes its place as '', and the last two values are constants that the
// caller does not set.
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

// By default the till is offline with localyn "0", so a sale goes to the local database. After
// StartOnline() it goes to the head office, unless localyn is "1", which keeps it local in spite
// of the connection.
class SaleStoreTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Some tests register a procedure that loses or delays the answer. Registering the usual
        // one again at each start keeps a test that was broken off from affecting the next.
        RegisterSaleBatchReceiver();
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>();
        CM = cm_.get();
        gConfig.StartDate = At(2024, 5, 1, 0, 0, 0);
        gConfig.CnUserID = QStringLiteral("1001");
        gConfig.localyn = QStringLiteral("0");
        gConfig.CnChkSerIn = false;
        // The lambda counts into this fixture object, so TearDown has to remove it before the
        // object is gone.
        InstallSaleScreenEnabler([this] { ++screenEnabled; });
    }

    void TearDown() override
    {
        InstallSaleScreenEnabler(nullptr);
        // The global pointer goes back first and the object is destroyed after it, so the pointer
        // never refers to a destroyed object.
        CM = savedCM_;
        cm_.reset();
        LocalTerminalTest::TearDown();
    }

    // The small bill with a plain card number (no track to encipher).
    void SmallBill()
    {
        FillSmallBill(*DM);
        MakePatternPlain(*DM);
        // EditRow changes the row the cursor is on, so the card row has to be found first; without
        // it another payment would get the card number.
        ASSERT_TRUE(DM->vtb_SST.Locate("SEQ", 2));
        EditRow(DM->vtb_SST, {{"CARD_NO", "9410123456789012"}});
    }

    QString SaleNo() { return DM->vtb_MST.FieldByName("SALE_NO").AsString(); }

    // The same lines again as the next bill: it started later and, like
    // every new bill, has no barcode reserved or stored yet.
    void NextBill()
    {
        // The start time tells one bill from another. A kept RESV_NO would send this bill under
        // the barcode of the one before, and a kept STORED_NO would have it answered as stored
        // already without being sent.
        EditRow(DM->vtb_MST, {{"SALE_SDT", At(2024, 5, 1, 13, 0, 0)},
                              {"SALE_EDT", At(2024, 5, 1, 13, 20, 0)},
                              {"RESV_NO", ""},
                              {"STORED_NO", ""}});
    }

    bool Store() { return DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false); }

    // The small bill kept as the open order of table `table` (floor 1); its
    // card row keeps no card number (the test has no cipher key).
    void KeepBillAt(int table, const QDateTime& start)
    {
        // The bill in memory is emptied first, or its lines would be added to those of the small
        // bill.
        ASSERT_TRUE(DM->ItemClear(false, false));
        SmallBill();
        ASSERT_TRUE(DM->vtb_SST.Locate("SEQ", 2));
        EditRow(DM->vtb_SST, {{"CARD_NO", ""}});
        EditRow(DM->vtb_MST, {{"TBL_NO", table}, {"SALE_SDT", start}, {"SALE_EDT", start.addSecs(300)}});
        ASSERT_TRUE(DM->SaveSales()) << Home().Log().toStdString();
    }

    // The open order of table `table` read into memory, as after a restart.
    void ComeBackTo(int table)
    {
        // Emptying the memory first makes sure that whatever the bill knows afterwards, such as
        // its reserved barcode, was read from the stored order.
        ASSERT_TRUE(DM->ItemClear(false, false));
        ASSERT_TRUE(DM->LoadSales(1, qint8(table), 0)) << Home().Log().toStdString();
    }

    QString OpenOrderColumn(int table, const char* column)
    {
        // A column name cannot be bound as a parameter, so it is placed into the text; it comes
        // from the tests themselves.
        return LocalRows(QStringLiteral("SELECT %1 FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = %2")
                             .arg(QLatin1String(column))
                             .arg(table))
            .FieldByName(QLatin1String(column))
            .AsString();
    }

    // The head office's sales: number and start time, by number.
    QStringList HeadOfficeSales()
    {
        const TRowSet rows = HeadOfficeRows(QStringLiteral("SELECT SHNUMB, SHENTM FROM F4100 ORDER BY SHNUMB"));
        QStringList out;
        for (int i = 0; i < rows.RowCount(); ++i)
            out << rows.Value(i, "SHNUMB").toString() + u' ' + rows.Value(i, "SHENTM").toString().trimmed();
        // An entry looks like "1 120304": sale number 1, started at 12:03:04. The time is trimmed
        // because a fixed-width column may be padded with blanks.
        return out;
    }

    // This asks for a whole log line, unlike Home().Log().contains(), which finds a part of one.
    bool LogHas(const QString& line) { return LogLines().contains(line); }

    // Replaces (or adds) a local procedure's script; the table keeps names
    // in their normalised form.
    void SetLocalProcedure(const QString& name, const QString& script)
    {
        // The existing entry is removed first, so that a name has one script and the replaced one
        // cannot be picked.
        RemoveLocalProcedure(name);
        Local(QStringLiteral("INSERT INTO KV_PROCEDURE (PROC_NAME, PROC_TEXT) VALUES (?, ?)"),
              {ProcedureRunner::NormaliseName(name), script});
    }

    void RemoveLocalProcedure(const QString& name)
    {
        Local(QStringLiteral("DELETE FROM KV_PROCEDURE WHERE UPPER(PROC_NAME) = ?"), {ProcedureRunner::NormaliseName(name)});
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
        // Certificate i is named GC0001, GC0002 and so on and is worth i x 10,000, so each row can
        // be told apart by name and by amount.
        for (int i = 1; i <= count; ++i)
            AddRow(DM->VTB_F4400, {{"TIBAR", QStringLiteral("GC%1").arg(i, 4, 10, QChar(u'0'))},
                                   {"TIAMT", 10000 * i}, {"TIMESU", 1}});
    }

    // The certificates sold, as recorded in F4400 (of either database).
    static QString GiftQuery()
    {
        // The rows come in the order of TIHPSQ, the row number within the sale, which lets a check
        // compare row i with certificate i + 1.
        return QStringLiteral("SELECT TICMCD, TIBUUT, TIDATE, TISEQ, TIBAR, TIADNB, TIAMT, TIYBAR, TIHPSQ, TIMEBUUT, "
                              "TIPOID, TIMEDATE, TIMENUMB, TICHDA, TIWORK, TIPGID FROM F4400 "
                              "WHERE TIHATY = '004' AND TIPGID = 'F601_Sale' ORDER BY TIHPSQ");   // not the demo's
    }

    // The rows of AddGifts(count), recorded by the sale just stored.
    void ExpectGiftsOfThisSale(const TRowSet& rows, int count, int saleNumber)
    {
        // The loop below reads `count` rows, so a wrong number of rows has to end the check here.
        ASSERT_EQ(rows.RowCount(), count);
        for (int i = 0; i < count; ++i) {
            const auto v = [&](const char* column) { return rows.Value(i, QLatin1String(column)).toString(); };
            EXPECT_EQ(v("TIBAR"), QStringLiteral("GC%1").arg(i + 1, 4, 10, QChar(u'0')));
            EXPECT_EQ(v("TIAMT").toInt(), 10000 * (i + 1));
            EXPECT_EQ(v("TIHPSQ").toInt(), i + 1);
            EXPECT_EQ(v("TISEQ").toInt(), i + 1);
            // The certificate was put on the bill before the sale had a barcode or number, so both
            // must have been filled in after the sale was stored.
            EXPECT_EQ(v("TIYBAR"), SaleNo());
            EXPECT_EQ(v("TIMENUMB").toInt(), saleNumber);
            EXPECT_EQ(v("TIADNB"), "M0000001");
            for (const char* column : {"TICMCD", "TIBUUT", "TIMEBUUT"})
                EXPECT_EQ(v(column), "9999") << column;
            EXPECT_EQ(v("TIPOID"), "99");
            EXPECT_EQ(v("TIDATE"), "20240501");
            EXPECT_EQ(v("TIMEDATE"), "20240501");
            EXPECT_EQ(v("TICHDA"), "1001");
            EXPECT_EQ(v("TIWORK"), "1001");
            EXPECT_EQ(v("TIPGID"), "F601_Sale");
        }
    }

    int LogCount(const QString& line) { return int(LogLines().count(line)); }

    TRowSet HeadOfficeRows(const QString& sql)
    {
        // A failed query is reported with its text and yields an empty result, so the calling test
        // goes on and its own checks fail too.
        try {
            return DM->ServerQuery(sql, {});
        } catch (const std::exception& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.what();
            return {};
        }
    }

    static qsizetype ReturnTextLength()
    {
        // The text is built but not sent. It is cleared first so that the size is that of this one
        // text; afterwards psSQL holds the text of the return.
        DM->psSQL.clear();
        DM->StoreSaleMstND(QStringLiteral("002"), QStringLiteral("1001"), QStringLiteral("20240501"), true);
        return DM->psSQL.size();
    }

    // Adds memos of the whole bill until the text of a return is exactly
    // `length` characters long.
    void ReturnTextOfLength(qsizetype length)
    {
        // A memo of 100 characters adds 130, so about 30 are wrapping. For a length of 8,000 the
        // loop ends between 7,820 and 7,949; the one-character memo adds some 31, and the
        // remaining 20 to 149 characters are filled by lengthening that memo.
        auto measure = &ReturnTextLength;
        // Each such memo adds 130 characters, the last one at most 150.
        while (measure() < length - 180)
            AddRow(DM->vtb_MMO, {{"MMO", QString(100, u'x')}, {"ITEM_IDX", 0}});
        AddRow(DM->vtb_MMO, {{"MMO", "x"}, {"ITEM_IDX", 0}});
        const qsizetype missing = length - measure();
        // A bill that is already longer than the wanted length cannot be shortened by adding
        // memos; this stops the test then.
        ASSERT_GE(missing, 0);
        // Measuring walks through the rows, so the cursor has to go back to the last memo before
        // it is edited.
        DM->vtb_MMO.Last();
        EditRow(DM->vtb_MMO, {{"MMO", QString(1 + missing, u'x')}});
        ASSERT_EQ(measure(), length);
    }

    ModalAnswers::Script answers;
    // It records the calls to the progress window, so the tests can check its order and that it is
    // closed at the end.
    ProgressRecorder progress;
    int screenEnabled = 0;

private:
    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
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
    // On the bill TTAMT is the amount without VAT. The header's total is the rounded sum of both
    // and not the sum of two rounded amounts, which may differ by one won.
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
    // Each line is rounded before it is added, as the stored lines are; rounding only the sum
    // could give another total.
    for (DM->vtb_DTL.First(); !DM->vtb_DTL.Eof(); DM->vtb_DTL.Next())
        lineTotal += DM->vtb_DTL.FieldByName("TTAMT").AsCurrency().roundWon();
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT SUM(SDAMT) AS T FROM F4101")).FieldByName("T").AsCurrency(), lineTotal);
    // Three payment rows arrive. The last payment on the bill, of type 998, is left out.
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

    // The steps are logged in this order, with the length of the text first. A sale that goes to
    // the local database passes step 5 and none of the steps numbered 6.
    EXPECT_EQ(LogLines(), (QStringList{QStringLiteral("길이%1").arg(DM->psSQL.size()), "중복확인5", "중복확인True",
                                       "중복확인7-1", SaleNo(), "중복확인9"}));
    EXPECT_EQ(progress.calls, (QStringList{"Show", "SetTitle 매출 데이터 기록중", "SetBigStat 인터넷 상태 확인중... 100",
                                           "SetBigPos 1 5", "SetBigStat 매출 내역 기록중... 100", "SetBigPos 25 75",
                                           "SetBigStat 매출 내역 기록 완료... 100", "SetBigPos 25 75", "Hide"}));
    // The sale screen is enabled again exactly once, on success as on the failures tested below.
    EXPECT_EQ(screenEnabled, 1);
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
    // The duplicate check sees the last payment row the walk ended on.
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVTYPE").AsString(), "998");
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVDATE").AsString(), "20240501");
}

// Without NextBill() the second store would be taken for a repeat of the first.
TEST_P(SaleStoreTest, TwoSalesGetTwoNumbers)
{
    SmallBill();
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    const QString first = SaleNo();
    NextBill();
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
    // A sale goes to one place only: with the head office reached, the local database gets no
    // header.
    EXPECT_EQ(LocalCount("F4100"), 0);
    for (const char* line : {"중복확인6", "중복확인6-1", "중복확인6-2", "중복확인7-1", "중복확인8True"})
        EXPECT_TRUE(LogHas(QString::fromUtf8(line))) << line;
}

TEST_P(SaleStoreTest, OnlineARetryAfterALostAnswerStoresTheSaleOnce)
{
    StartOnline();
    SmallBill();
    // The head office commits the sale, and then the answer is lost.
    const auto lostAnswer = [](QSqlDatabase& db, const TProcParams& p) -> TRowSet {
        SaleBatchProcedureCall(db, p);
        // The throw below would normally have the caller roll back. The explicit COMMIT makes the
        // sale permanent first, which is the case where the till sees a failure and the head
        // office has the sale.
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        throw ProcedureError("the connection dropped");
    };
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleBatchProcedure), lostAnswer);
    // The answer has to be queued before the call, because the dialog opens while the sale is
    // being stored.
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{kStoreFailed});
    EXPECT_EQ(HeadOfficeRows(QStringLiteral("SELECT COUNT(*) AS N FROM F4100")).FieldByName("N").AsInteger(), 1);

    // The staff finish the sale again: it is answered as stored, with its number.
    RegisterSaleBatchReceiver();
    // A later end does not make it another sale; the barcode and the start time stay the same.
    EditRow(DM->vtb_MST, {{"SALE_EDT", At(2024, 5, 1, 12, 46, 0)}});
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    // The barcode is made of 9999, terminal 99, the date 240501 and the number 0001. The retry
    // gets number 1 again, not 2.
    EXPECT_EQ(SaleNo(), "9999992405010001");
    const TRowSet header = HeadOfficeRows(QStringLiteral("SELECT SHNUMB, SHYBAR FROM F4100"));
    ASSERT_EQ(header.RowCount(), 1);
    EXPECT_EQ(header.FieldByName("SHNUMB").AsInteger(), 1);
    EXPECT_EQ(HeadOfficeRows(QStringLiteral("SELECT COUNT(*) AS N FROM F4101")).FieldByName("N").AsInteger(), 2);
    EXPECT_EQ(HeadOfficeRows(QStringLiteral("SELECT COUNT(*) AS N FROM F4102")).FieldByName("N").AsInteger(), 3);
    // The next bill is the next sale.
    NextBill();
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    EXPECT_EQ(SaleNo(), "9999992405010002");
}

// The head office commits the sale, and then the answer is lost.
TRowSet LostAnswer(QSqlDatabase& db, const TProcParams& p)
{
    SaleBatchProcedureCall(db, p);
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    throw ProcedureError("the connection dropped");
}

// The barcode is reserved and written into the open order before the sale is sent. It therefore
// outlives another sale and a restart, and the repeated bill can be recognised by it.
TEST_P(SaleStoreTest, ALostAnswerThenAnotherBillThenTheFirstAgainStoresEachOnce)
{
    StartOnline();
    KeepBillAt(5, At(2024, 5, 1, 12, 3, 4));   // bill A
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleBatchProcedure), LostAnswer);
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(Store());
    EXPECT_EQ(OpenOrderColumn(5, "RESV_NO"), "9999992405010001") << "the reservation is kept with the bill";
    // From here on the head office answers normally again.
    RegisterSaleBatchReceiver();

    // Bill B of table 6 is sold meanwhile.
    KeepBillAt(6, At(2024, 5, 1, 13, 0, 0));
    // Bill B gets number 2 although the till never learned that number 1 was used: a reserved
    // number stays taken.
    ASSERT_TRUE(Store()) << Home().Log().toStdString();
    EXPECT_EQ(SaleNo(), "9999992405010002");

    // Bill A is finished again after the till was started again.
    ComeBackTo(5);
    // Bill A is known to be stored only at the head office; its own open order has just the
    // reservation.
    ASSERT_TRUE(Store()) << Home().Log().toStdString();
    EXPECT_EQ(SaleNo(), "9999992405010001");
    EXPECT_EQ(HeadOfficeSales(), (QStringList{"1 120304", "2 130000"}));
}

TEST_P(SaleStoreTest, ABillWrittenLateKeepsItsNumberAndTheNextBillIsNotRefused)
{
    StartOnline();
    KeepBillAt(5, At(2024, 5, 1, 12, 3, 4));   // bill A
    // A's request is held up: the till gives up before the head office wrote it.
    static TProcParams lateA;
    // The request is kept and nothing is written, so at this point the head office does not have
    // bill A. The variable is static because the registered function may be called after the block
    // that made it has ended.
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleBatchProcedure), [](QSqlDatabase&, const TProcParams& p) -> TRowSet {
        lateA = p;
        throw ProcedureError("read timed out");
    });
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(Store());

    // Bill B arrives while the head office commits A's late request first.
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleBatchProcedure), [](QSqlDatabase& db, const TProcParams& p) {
        // Both requests run within the call for bill B: the late one is written first under number
        // 1, then B under number 2. If A had no reserved number of its own, the two would compete
        // for one.
        SaleBatchProcedureCall(db, lateA);
        return SaleBatchProcedureCall(db, p);
    });
    KeepBillAt(6, At(2024, 5, 1, 13, 0, 0));
    ASSERT_TRUE(Store()) << Home().Log().toStdString();
    EXPECT_EQ(SaleNo(), "9999992405010002");
    RegisterSaleBatchReceiver();

    // A finished again is answered as stored, under its own number.
    ComeBackTo(5);
    // The late request has already stored the bill, so this repeat adds no row and returns the
    // first number.
    ASSERT_TRUE(Store()) << Home().Log().toStdString();
    EXPECT_EQ(SaleNo(), "9999992405010001");
    EXPECT_EQ(HeadOfficeSales(), (QStringList{"1 120304", "2 130000"}));
}

// A reservation whose number another sale holds (handed out before numbers
// were kept taken) is given up: the bill is stored under a new number.
TEST_P(SaleStoreTest, ABarcodeHeldByAnotherSaleIsGivenUpForANewNumber)
{
    StartOnline();
    SmallBill();
    ASSERT_TRUE(Store());
    NextBill();
    // The bill now claims the number of the sale stored before it. Its start is 13:00:00 and that
    // of the stored sale 12:03:04, so the two are different sales and the claim cannot be answered
    // as a repeat.
    EditRow(DM->vtb_MST, {{"RESV_NO", "9999992405010001"}});
    ASSERT_TRUE(Store()) << Home().Log().toStdString();
    EXPECT_EQ(SaleNo(), "9999992405010002");
    EXPECT_EQ(HeadOfficeSales(), (QStringList{"1 120304", "2 130000"}));
    // The new number is taken within the same call; the staff are not asked anything.
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
}

TEST_P(SaleStoreTest, ABillThatComesBackStoredIsNotSentAgain)
{
    // Offline has to come first, since StartOnline() holds for the rest of the test.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        if (online)
            StartOnline();
        // The second round starts at 14:03:04 and not at 12:03:04, so that its bill is another
        // sale than the one stored offline.
        KeepBillAt(5, At(2024, 5, 1, online ? 14 : 12, 3, 4));
        ASSERT_TRUE(Store()) << Home().Log().toStdString();
        const QString stored = SaleNo();
        EXPECT_EQ(OpenOrderColumn(5, "STORED_NO"), stored) << "written into the open order at once";

        // The program stops before the bill is released; the bill comes back.
        ComeBackTo(5);
        ASSERT_TRUE(Store()) << Home().Log().toStdString();
        EXPECT_EQ(SaleNo(), stored);
        // The log line shows that the store ended early because of the mark in the open order;
        // nothing was sent to find it out.
        EXPECT_TRUE(LogHas(QStringLiteral("TDM.StoreSaleMst: stored already as ") + stored));
        if (online)
            EXPECT_EQ(HeadOfficeSales(), QStringList{"1 140304"});
        else
            EXPECT_EQ(LocalCount("F4100"), 1);
        // In the online round this is still the batch of the offline sale: a sale stored at the
        // head office needs no later upload.
        EXPECT_EQ(LocalCount("TBLSALELOG"), 1) << "one sale queued for the upload";
        EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
        // The open order is released so that the next round can keep a new bill at the same table.
        ASSERT_TRUE(DM->DelSales(1, 5));
    }
}

// A return carries the floor and table of the sale it takes back; the bill
// open at that table now is another one and takes no mark of the return.
TEST_P(SaleStoreTest, AReturnLeavesTheOpenOrderAtTheReturnedSalesTableAlone)
{
    KeepBillAt(5, At(2024, 5, 1, 12, 3, 4));
    // The OG_ columns make the bill a restored sale while floor and table stay as they were. The
    // return thus points at table 5, where an open order still waits.
    EditRow(DM->vtb_MST, {{"OG_CMCD", "9999"}, {"OG_BUUT", "9999"}, {"OG_POID", "99"}, {"OG_DATE", "20240430"},
                          {"OG_NUMB", 3}, {"SALE_SDT", At(2024, 5, 1, 13, 0, 0)}});
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("002"), QStringLiteral("1001"), true)) << Home().Log().toStdString();
    EXPECT_FALSE(SaleNo().isEmpty());
    // If the return wrote its barcode here, the guests' bill at this table would later be taken
    // for stored and would never be sent.
    EXPECT_EQ(OpenOrderColumn(5, "RESV_NO"), "");
    EXPECT_EQ(OpenOrderColumn(5, "STORED_NO"), "");
}

TEST_P(SaleStoreTest, LocalynOneUsesTheLocalTwinEvenOnline)
{
    StartOnline();
    gConfig.localyn = QStringLiteral("1");
    SmallBill();
    // The connection is open, so it is localyn alone that decides here.
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    EXPECT_EQ(LocalCount("F4100"), 1);
    EXPECT_EQ(HeadOfficeRows(QStringLiteral("SELECT COUNT(*) AS N FROM F4100")).FieldByName("N").AsInteger(), 0);
}

TEST_P(SaleStoreTest, ANewSaleLongerThanTheParameterWidthIsSentWhole)
{
    OpenBillTables(*DM);
    // Sixty memos of 100 characters take about 60 x 130 = 7,800 characters and the sixty lines
    // bring the text above 9,000. The limit of 8,000 that holds for the return of a restored sale
    // does not apply to a new sale.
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
    // A filled OG_ key marks the bill as restored from a stored sale; together with a sale type
    // that is not a return it leads to the row-by-row store.
    EditRow(DM->vtb_MST, {{"OG_CMCD", "9999"}, {"OG_BUUT", "9999"}, {"OG_POID", "99"}, {"OG_DATE", "20240430"},
                          {"OG_NUMB", 3}});
    DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false);
    // The text is short enough to be sent, so it was not its length that ruled out the single
    // text.
    EXPECT_LT(DM->psSQL.size(), 8000);
    EXPECT_FALSE(LogHas("중복확인5"));
    EXPECT_TRUE(LogLines().value(0).startsWith("길이"));
}

TEST_P(SaleStoreTest, AReturnOfARestoredSaleGoesAsOneTextUpTo8000Characters)
{
    SmallBill();
    EditRow(DM->vtb_MST, {{"OG_CMCD", "9999"}, {"OG_BUUT", "9999"}, {"OG_POID", "99"}, {"OG_DATE", "20240430"},
                          {"OG_NUMB", 3}});
    // This is the longest text that is still sent as one; the second half of the test goes one
    // character beyond it.
    ReturnTextOfLength(8000);
    // Building the bill may have written to the log, so it is emptied before the store whose lines
    // are checked.
    QFile::remove(gsLogFile);
    EXPECT_TRUE(DM->StoreSaleMst(QStringLiteral("002"), QStringLiteral("1001"), true)) << Home().Log().toStdString();
    EXPECT_TRUE(LogHas("길이8000"));
    EXPECT_TRUE(LogHas("중복확인5"));
    EXPECT_EQ(LocalCount("F4100"), 1);

    // Another such return, one character longer in the last memo.
    EditRow(DM->vtb_MST, {{"RESV_NO", ""}, {"STORED_NO", ""}});
    // Both bills differ by a single x, so the different path can only come from the length: 8,000
    // is sent as one text and 8,001 is not.
    DM->vtb_MMO.Last();
    EditRow(DM->vtb_MMO, {{"MMO", DM->vtb_MMO.FieldByName("MMO").AsString() + 'x'}});
    ASSERT_EQ(ReturnTextLength(), 8001);
    // Without this the step logged by the first return would still be found below.
    QFile::remove(gsLogFile);
    DM->StoreSaleMst(QStringLiteral("002"), QStringLiteral("1001"), true);
    EXPECT_TRUE(LogHas("길이8001"));
    EXPECT_FALSE(LogHas("중복확인5"));
}

TEST_P(SaleStoreTest, AnUnreachableHeadOfficeKeepsTheBillAndAsksToRetry)
{
    gConfig.CnChkSerIn = true;   // online, but the channel was never opened
    SmallBill();
    // The value is a marker: it shows later whether the failed store touched the sale number.
    EditRow(DM->vtb_MST, {{"SALE_NO", "before"}});
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));

    ASSERT_EQ(ModalAnswers::AskedDialogs().size(), 1);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].message, kStoreFailed);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].kind, dtok1);
    EXPECT_EQ(SaleNo(), "before");
    // An online sale that fails is not put into the local database by itself; the bill stays and
    // the staff decide to try again.
    EXPECT_EQ(LocalCount("F4100"), 0);
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleMstA Error:"));
    EXPECT_FALSE(LogHas("중복확인6-2"));
    // The progress window has to be closed after a failure too, or it would stay over the sale
    // screen.
    EXPECT_EQ(progress.calls.value(progress.calls.size() - 1), "Hide");
    EXPECT_EQ(screenEnabled, 1);
}

TEST_P(SaleStoreTest, AReadBackWithoutARowIsAFailureAndTheRetryStoresNothingTwice)
{
    // The replaced procedure is valid but finds no row, so the sale is written and its number
    // cannot be read back.
    SetLocalProcedure(QStringLiteral("GP_SELECT_SALES_DATA_new1_local"),
                      QStringLiteral("SELECT SHYBAR AS barcode, SHNUMB AS sqno FROM F4100 WHERE 1 = 0"));
    SmallBill();
    EditRow(DM->vtb_MST, {{"SALE_NO", "before"}});
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    // An answer without a row empties the number, unlike a read-back that throws, which leaves the
    // number as it was.
    EXPECT_EQ(SaleNo(), "");
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{kStoreFailed});
    EXPECT_EQ(screenEnabled, 1);
    // The staff's retry sends the bill under the barcode of its first send.
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    // Both attempts report a failure, yet the second is recognised by its barcode and adds neither
    // a header nor lines.
    EXPECT_EQ(LocalCount("F4100"), 1);
    EXPECT_EQ(LocalCount("F4101"), 2);
}

TEST_P(SaleStoreTest, AFailedReadBackAfterTheHandOverCountsAsStored)
{
    // Here the read-back itself fails with an error, after the sale was handed over.
    SetLocalProcedure(QStringLiteral("GP_SELECT_SALES_DATA_new1_local"),
                      QStringLiteral("SELECT NOTHING FROM NO_SUCH_TABLE"));
    SmallBill();
    EditRow(DM->vtb_MST, {{"SALE_NO", "before"}});
    // The sale is in the database, so reporting a failure would only make the staff finish it
    // again; the error goes to the log and the bill counts as stored.
    EXPECT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    // The price of this is that the bill does not learn its number.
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
    // A value that is not a number cannot be written as text, which makes the builder fail at the
    // payments, after the header was written.
    EditRow(DM->vtb_SST, {{"DCRATIO", std::numeric_limits<double>::quiet_NaN()}});
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    // A text with the header but without the payments would store an incomplete sale, so the store
    // stops before sending.
    EXPECT_EQ(LocalCount("F4100"), 0);
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleSstND Error:"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{kStoreFailed});
    // What was written before the failure stays; nothing after it.
    EXPECT_EQ(BatchTags(DM->psSQL), "MS");
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVDATE").AsString(), "20240501");
    EXPECT_EQ(screenEnabled, 1);
}

TEST_P(SaleStoreTest, OfflineTheCertificatesAreRecordedLocally)
{
    SmallBill();
    AddGifts(2);
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    EXPECT_FALSE(SaleNo().isEmpty());
    // The certificates have to refer to the number the sale was given, so it is read from the
    // stored header.
    const int number = LocalRows(QStringLiteral("SELECT SHNUMB FROM F4100")).FieldByName("SHNUMB").AsInteger();
    ExpectGiftsOfThisSale(LocalRows(GiftQuery()), 2, number);
    EXPECT_TRUE(LogHas("중복확인10True"));
    // This step is logged once for each call, so the local database took the two certificates in
    // two calls.
    EXPECT_EQ(LogCount("중복확인12"), 2);
    EXPECT_TRUE(LogHas("중복확인11"));
    EXPECT_FALSE(Home().Log().contains("Error:"));
}

TEST_P(SaleStoreTest, OnlineWithTheLocalTwinEachCertificateIsOneCall)
{
    gConfig.localyn = QStringLiteral("1");
    // The flag says online but no channel was opened, so an attempt to reach the head office would
    // fail and show.
    gConfig.CnChkSerIn = true;
    SmallBill();
    AddGifts(2);
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    const int number = LocalRows(QStringLiteral("SELECT SHNUMB FROM F4100")).FieldByName("SHNUMB").AsInteger();
    ExpectGiftsOfThisSale(LocalRows(GiftQuery()), 2, number);
    EXPECT_EQ(LogCount("중복확인12"), 2);
}

TEST_P(SaleStoreTest, AtTheHeadOfficeAllCertificatesGoInOneCall)
{
    StartOnline();
    SmallBill();
    AddGifts(3);
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();

    const int number = HeadOfficeRows(QStringLiteral("SELECT SHNUMB FROM F4100")).FieldByName("SHNUMB").AsInteger();
    ExpectGiftsOfThisSale(HeadOfficeRows(GiftQuery()), 3, number);
    EXPECT_EQ(LocalCount("F4400"), 0);
    // Three certificates and one call: the rows are joined into one text for the head office, so
    // they are accepted or refused together.
    EXPECT_EQ(LogCount("중복확인12"), 1);
    for (const char* line : {"중복확인10True", "중복확인11", "중복확인13"})
        EXPECT_TRUE(LogHas(QString::fromUtf8(line))) << line;
}

TEST_P(SaleStoreTest, CertificatesTheHeadOfficeRefusesAreRecordedLocally)
{
    StartOnline();
    // The head office knows the first certificate already: the whole call fails.
    Home().OnHeadOffice(QStringLiteral("CREATE UNIQUE INDEX GIFT_ONCE ON F4400 (TIHATY, TIBAR)"));
    Home().OnHeadOffice(QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR) "
                                       "VALUES ('9999', '9999', '20240430', '004', 1, 'GC0001')"));
    SmallBill();
    AddGifts(2);
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();

    // The one row left is the one inserted above; nothing of the failed call was kept.
    EXPECT_EQ(HeadOfficeRows(QStringLiteral("SELECT COUNT(*) AS N FROM F4400 WHERE TIHATY = '004' AND TIBAR LIKE 'GC%'"))
                  .FieldByName("N").AsInteger(), 1);
    const int number = HeadOfficeRows(QStringLiteral("SELECT SHNUMB FROM F4100")).FieldByName("SHNUMB").AsInteger();
    // The local rows carry the number the head office gave the sale, which ties them to a sale
    // that is not in the local database.
    ExpectGiftsOfThisSale(LocalRows(GiftQuery()), 2, number);
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleMstA Error:"));
    // Recording them locally is enough for the sale to count as stored, so the staff see no
    // message.
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
}

TEST_P(SaleStoreTest, CertificatesRecordedNowhereFailTheStore)
{
    // The local database knows the certificate already.
    Local(QStringLiteral("CREATE UNIQUE INDEX GIFT_ONCE ON F4400 (TIHATY, TIBAR)"));
    Local(QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR) "
                         "VALUES ('9999', '9999', '20240430', '004', 1, 'GC0001')"));
    // The till is offline, so the local database is the only place for the certificate, and the
    // index above refuses it.
    SmallBill();
    AddGifts(1);
    ModalAnswers::Push("PosDialog", mrOk);
    // The sale itself is already written at this point; the failure is about the certificate
    // alone.
    EXPECT_FALSE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{kStoreFailed});
    EXPECT_TRUE(Home().Log().contains("TDM.StoreSaleMstA Error:"));
    EXPECT_EQ(LocalCount("F4400", QStringLiteral("TIHATY = '004'")), 1);
    EXPECT_EQ(progress.calls.value(progress.calls.size() - 1), "Hide");
    EXPECT_EQ(screenEnabled, 1);

    // The staff retry once the certificate can be recorded: only the
    // certificate is written, the sale stays stored once.
    Local(QStringLiteral("DELETE FROM F4400 WHERE TIBAR = 'GC0001' AND TIDATE = '20240430'"));
    // The repeated sale is answered as stored, and the certificates are still recorded after that
    // answer. Ending at "stored already" would lose them for good.
    EXPECT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    EXPECT_EQ(LocalCount("F4100"), 1);
    EXPECT_EQ(LocalCount("F4101"), 2);
    const int number = LocalRows(QStringLiteral("SELECT SHNUMB FROM F4100")).FieldByName("SHNUMB").AsInteger();
    ExpectGiftsOfThisSale(LocalRows(GiftQuery()), 1, number);
}

TEST_P(SaleStoreTest, QuotesAndRecordMarksInTextsArriveIntact)
{
    SmallBill();
    // The second memo contains the marks that separate records and values in the batch text, and
    // quotes besides. If texts were not protected, it would be read as further records.
    const QStringList memos{QStringLiteral("O'Kim"), QStringLiteral("a|:CM|$'x','y','1001','F601_Sale'|:b")};
    for (const QString& memo : memos)
        AddRow(DM->vtb_MMO, {{"MMO", memo}, {"ITEM_IDX", 0}});
    if (!DM->VTB_F4400.Active())
        DM->VTB_F4400.Open();
    // The caret begins a certificate row in the text, so this name would look like a second
    // certificate if it were taken apart.
    const QString certificate = QStringLiteral("O'K|:^1,'2'");
    AddRow(DM->VTB_F4400, {{"TIBAR", certificate}, {"TIAMT", 5000}, {"TIMESU", 1}});
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();

    // The bill's own two memos and the two new ones; no record made of the marks.
    EXPECT_EQ(LocalCount("F4106"), 4);
    const QStringList stored = Column(LocalRows(QStringLiteral("SELECT KMBIGO FROM F4106")), "KMBIGO");
    for (const QString& memo : memos)
        EXPECT_TRUE(stored.contains(memo)) << memo.toStdString();
    EXPECT_EQ(Column(LocalRows(QStringLiteral("SELECT TIBAR FROM F4400 WHERE TIHATY = '004'")), "TIBAR"),
              QStringList{certificate});
}

TEST_P(SaleStoreTest, ASaleStoredOfflineThenTheNextOnlineAtTheHeadOffice)
{
    SmallBill();
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    const QString offline = SaleNo();
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT SHYBAR FROM F4100")).FieldByName("SHYBAR").AsString(), offline);

    StartOnline();
    // The bill's barcode and start are renewed, or the head office would get the sale that was
    // already stored offline.
    NextBill();
    ASSERT_TRUE(DM->StoreSaleMst(QStringLiteral("001"), QStringLiteral("1001"), false)) << Home().Log().toStdString();
    const TRowSet header = HeadOfficeRows(QStringLiteral("SELECT SHYBAR FROM F4100"));
    ASSERT_EQ(header.RowCount(), 1);
    EXPECT_EQ(header.FieldByName("SHYBAR").AsString(), SaleNo());
    EXPECT_EQ(HeadOfficeRows(QStringLiteral("SELECT COUNT(*) AS N FROM F4101")).FieldByName("N").AsInteger(), 2);
    // The offline sale stays in the local database, alone, and its receipt
    // number is counted apart from the head office's.
    EXPECT_EQ(LocalCount("F4100"), 1);
    EXPECT_EQ(LocalCount("F4101"), 2);
    EXPECT_NE(SaleNo(), offline);
    // Offline numbers are counted in a range of their own, 5001 here against 1 at the head office,
    // so receipts from both sides of a lost connection do not share a number.
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT SHNUMB FROM F4100")).FieldByName("SHNUMB").AsInteger(), 5001);
    EXPECT_EQ(HeadOfficeRows(QStringLiteral("SELECT SHNUMB FROM F4100")).FieldByName("SHNUMB").AsInteger(), 1);
}

KV_DATABASE_TEST_SUITE(SaleStoreTest);

} // namespace
