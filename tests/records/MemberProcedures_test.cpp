// The head office's member and event-coupon procedures on each engine: the
// repository's schema (demo member included) and procedure scripts, run by
// the procedure runner.
#include "HeadOfficeSchema.h"
#include "platform/ProcedureRunner.h"
#include "records/EventCoupon.h"
#include "records/GiftCertificateReceiver.h"
#include "records/SaleBatchReceiver.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace {

class MemberProceduresTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // asked for here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSaleBatchReceiver();
        QSqlDatabase db = Connection();
        // If the schema cannot be applied, SetUp ends here and the test body does not run. The
        // runner is then still empty, which TearDown allows for.
        ASSERT_NO_THROW(ApplySchema(db, SourcePath("/headoffice/schema")));
        runner.emplace(db, ScriptFolder(SourcePath("/headoffice/procedures")));
    }

    void TearDown() override
    {
        // The runner was built on the connection, so it goes before the base class takes the
        // database down.
        runner.reset();
        DatabaseTest::TearDown();
    }

    TRowSet Call(const QString& name, const TProcParams& params)
    {
        try {
            return runner->Call(name, params);
        } catch (const std::exception& e) {
            ADD_FAILURE() << name.toStdString() << ": " << e.what();
            return {};
        }
    }

    // A failed statement ends only this function; the calling test goes on with the failure
    // recorded.
    void Exec(const QString& sql)
    {
        QSqlQuery q(Connection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    static QString First(const TRowSet& rows, const char* column)
    {
        return rows.IsEmpty() ? QStringLiteral("<none>") : rows.Value(0, QString::fromLatin1(column)).toString();
    }

    TRowSet Find(const QString& word, const char* option)
    {
        // The word's meaning depends on the option: the tests use 0 for a card barcode, 2 for a
        // name and 3 for the member number.
        return Call("GP_SELECT_F0100_FindCustomer", {Param("@COMPCODE", "9999"), Param("@STORECODE", "9999"),
                                                     Param("@SEARCHWD", word), Param("@OPTION", option)});
    }

    TProcParams Member(const QString& adnb, const QString& name, const QString& bar, const QString& grade = {})
    {
        // An empty adnb asks for a new member and a given one replaces that member. The bar is
        // sent as both ABCARD and ABBAR, and leaving out the grade sends an empty one. The other
        // values are fixed, so a test can check them afterwards, such as the birthday 19850203.
        return {Param("@A_ABCMCD", "9999"), Param("@A_ABBUUT", "9999"), Param("@A_ABADNB", adnb),
                Param("@A_ABNAME", name),   Param("@A_ABZIP", "04500"),  Param("@A_ABADDR", "서울"),
                Param("@A_ABTEL1", ""),     Param("@A_ABMOBI", "010-7777-8888"), Param("@A_ABCARD", bar),
                Param("@A_ABSEX", "F"),     Param("@A_ABBIDT", "19850203"), Param("@A_ABYMGU1", "S"),
                Param("@A_ABGRAD", grade),  Param("@A_ABBAR", bar),     Param("@A_ABweDT", ""),
                Param("@A_ABYMGU2", ""),    Param("@A_ABMSGTYPE", ""),  Param("@A_ABNETID", "")};
    }

    // Optional because it can be built only in SetUp, once the connection and the schema are
    // there.
    std::optional<ProcedureRunner> runner;
};

TEST_P(MemberProceduresTest, FindsTheDemoMemberByEachKind)
{
    // The name case searches with just a part of it: the demo member is 김하늘 and the word is 하늘.
    for (const auto& [word, option] : {std::pair{"9999000000017", "0"}, std::pair{"0000-0001", "1"},
                                       std::pair{"하늘", "2"}, std::pair{"00000001", "3"}}) {
        const TRowSet rows = Find(word, option);
        ASSERT_EQ(rows.RowCount(), 1) << word;
        EXPECT_EQ(First(rows, "ABADNB"), "00000001");
        EXPECT_EQ(First(rows, "STOREORD"), "0");
        EXPECT_EQ(First(rows, "CUSTCARD"), "9999000000017");
    }
    // The whole word is only searched for and matches no name. The look-up after it succeeds,
    // which shows the table is still there.
    EXPECT_EQ(Find("'; DROP TABLE F0100; --", "2").RowCount(), 0);
    EXPECT_EQ(Find("00000001", "3").RowCount(), 1);
}

TEST_P(MemberProceduresTest, RecordsMembersAndGivesThemTheirCards)
{
    // An issued card without a holder; recording a member with this barcode below has to fill in
    // its CBADNB.
    Exec("INSERT INTO F0170 (CBCMCD, CBSEQ, CBBAR) VALUES ('9999', 2, '700000000005')");
    const TRowSet made = Call("GP_UPSERT_F0100_POS_CUSTINFO", Member("", "한가람", "700000000005", "002"));
    ASSERT_EQ(First(made, "ABADNB"), "00000002");
    EXPECT_EQ(First(Call("GP_SELECT_F0170_POS_CUSTBAR", {Param("@CBCMCD", "9999"), Param("@CBBAR", "700000000005")}),
                    "RESULT"),
              "1");
    QSqlQuery q(Connection());
    // The query must succeed and also return a row, because the value is read right after.
    ASSERT_TRUE(q.exec("SELECT CBADNB FROM F0170 WHERE CBSEQ = 2") && q.next());
    EXPECT_EQ(q.value(0).toString(), "00000002");

    // Known: replaced, the grade kept when none is sent; unknown: nothing.
    ASSERT_EQ(First(Call("GP_UPSERT_F0100_POS_CUSTINFO", Member("00000002", "한가람2", "700000000005")), "ABADNB"),
              "00000002");
    const TRowSet found = Find("00000002", "3");
    EXPECT_EQ(First(found, "ABNAME"), "한가람2");
    EXPECT_EQ(First(found, "ABGRAD"), "002");
    EXPECT_EQ(First(found, "ABBIDT"), "19850203");
    // An unknown number gives an empty row set and raises no error; Call() would report one as a
    // failure.
    EXPECT_EQ(Call("GP_UPSERT_F0100_POS_CUSTINFO", Member("00000077", "없음", "")).RowCount(), 0);

    // The card check counts others only.
    const auto counted = [this](const char* code, const char* member) {
        return First(Call("GP_GET_CustomerCardBarCodeCheck",
                          {Param("@CBCMCD", "9999"), Param("@CBBAR", code), Param("@aadnb", member)}),
                     "ret_cnt");
    };
    EXPECT_EQ(counted("700000000005", ""), "1");
    EXPECT_EQ(counted("700000000005", "00000002"), "0");
    EXPECT_EQ(counted("", ""), "0");
}

// A new member saved without a grade (the desk sends none for a new one)
// takes the company's first grade in use, dated the day it was given; a sex
// nobody chose stays empty.
TEST_P(MemberProceduresTest, ANewMemberWithoutAGradeTakesTheFirstGradeAndItsDate)
{
    TProcParams params = Member("", "새회원", "");
    // Member() always sends F, so the sex is blanked by parameter name, which does not depend on
    // its place in the list.
    for (TProcParam& p : params)
        if (p.name == QStringLiteral("@A_ABSEX"))
            p.value = QString();
    const QString made = First(Call("GP_UPSERT_F0100_POS_CUSTINFO", params), "ABADNB");
    ASSERT_NE(made, "<none>");
    const TRowSet found = Find(made, "3");
    EXPECT_EQ(First(found, "ABGRAD"), "001");
    const QString dated = First(found, "ABGADT");
    // The engine may take the day from local time or from UTC, and near midnight these differ, so
    // either date is accepted.
    EXPECT_TRUE(dated == QDate::currentDate().toString("yyyyMMdd")
                || dated == QDateTime::currentDateTimeUtc().date().toString("yyyyMMdd"))
        << dated.toStdString();
    EXPECT_EQ(First(found, "ABSEX"), "");

    // The first grade in use: a retired one is passed over.
    Exec("UPDATE F0011 SET CDUSFL = 1 WHERE CDCMCD = '9999' AND CDGUCD = '16' AND CDSSCD = '001'");
    // With 001 retired, the next grade in use is 002. The new member's number goes straight into
    // the search, so the grade is read from the stored row.
    EXPECT_EQ(First(Find(First(Call("GP_UPSERT_F0100_POS_CUSTINFO", Member("", "둘째", "")), "ABADNB"), "3"), "ABGRAD"),
              "002");
}

TEST_P(MemberProceduresTest, VisitsCouponsAndPointHistory)
{
    Exec("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHADNB, SHAMT, SHJPOI, SHPJAN) VALUES "
         "('9999', '9999', '99', '20240301', 1, '101500', '00000001', 12000, 120, 120)");
    // A 005 payment line of 500 on the same sale, read back as SSAMT in the point history below.
    Exec("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) VALUES "
         "('9999', '9999', '99', '20240301', 1, 1, '005', 500)");
    // A coupon recorded the way the event-coupon slip records it.
    TEventCouponRow coupon;
    coupon.companyCode = "9999";
    coupon.storeCode = "9999";
    coupon.coupon = "1";
    coupon.memberKey = "00000001";
    coupon.amount = 3000;
    coupon.posId = "99";
    coupon.issueDate = "20240301";
    coupon.uid = "1001";
    coupon.validity = {"20240302", "20240331"};
    // The slip's coupon is sent as one text parameter that holds the entire row, in the form
    // EventCouponRowText gives it.
    Call(QString::fromLatin1(GiftCertificateProcedure), {Param("a_para", EventCouponRowText(coupon))});
    // The demo member's coupon of a discount pattern counts too (the coupon
    // screen lists it); a used one and a gift certificate do not.
    Exec("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIADNB, TIHPSQ, TIEDFL) VALUES "
         "('9999', '0000', '20240105', '003', 2, '00000001', 1, 1), "
         "('9999', '9999', '20240105', '004', 3, '00000001', NULL, 0)");

    const TRowSet visit = Call("GP_SELECT_F0100_POS_VISIT_INFO",
                               {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@ADNB", "00000001")});
    EXPECT_EQ(First(visit, "SHAMT"), "12000");
    EXPECT_EQ(First(visit, "SHLACT"), "1");
    EXPECT_EQ(First(visit, "SHTODT"), "20240301");
    // The two are the slip's coupon and the demo member's own. Of the rows inserted just above,
    // number 2 has TIEDFL set to 1 and number 3 has no TIHPSQ, so neither is counted.
    EXPECT_EQ(First(visit, "CPNQTY"), "2");
    // A member without visits gets no row at all, not a row of zeros.
    EXPECT_EQ(Call("GP_SELECT_F0100_POS_VISIT_INFO",
                   {Param("@CMCD", "9999"), Param("@BUUT", "9999"), Param("@ADNB", "00000002")})
                  .RowCount(),
              0);

    const TRowSet history = Call("GP_SELECT_F4100_POINT_HISTORY",
                                 {Param("@COMPCODE", "9999"), Param("@STORECODE", "9999"), Param("@PRMKEY", "00000001")});
    // Points earned and points paid on the same sale share one row: 120 in SHJPOI and 500 in
    // SSAMT.
    ASSERT_EQ(history.RowCount(), 1);
    EXPECT_EQ(First(history, "CMNAME"), "데모 한식당");
    EXPECT_EQ(First(history, "CUNAME"), "김하늘");
    EXPECT_EQ(First(history, "SSAMT"), "500");
    EXPECT_EQ(First(history, "SHJPOI"), "120");
}

// Every point movement is listed, newest first: points earned, a receipt's
// credit (its sale's), a change by hand, a line paid with points, a points
// payment and the returns of both; the balance after each adds up to the one
// the member holds.
TEST_P(MemberProceduresTest,
       ThePointHistoryListsEveryMovementWithTheBalanceAfterIt) {
  // The balance that all the movements below add up to: 90 + 475 + 5000 - 4000 - 1000 + 1000 +
  // 4000 = 5565. Change a movement and this figure has to change with it.
  Exec("UPDATE F0100 SET ABPJAN = 5565 WHERE ABCMCD = '9999' AND ABADNB = "
       "'00000001'");
  // Some SHPJAN values here differ on purpose from the balances expected below. Sale 2 is stored
  // with 90 but must be listed with 565, and sale 6 with 1565 but listed with 5565, so copying the
  // stored balance would not pass.
  Exec("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, "
       "SHADNB, SHJPOI, SHPJAN) VALUES "
       "('9999', '9999', '99', '20261218', 1, '100000', '00000001', 90, 90), "
       "('9999', '9999', '99', '20261218', 2, '110000', '00000001', 475, 90), "
       "('9999', '9999', '99', '20261218', 3, '112000', '00000001', 0, 1565), "
       "('9999', '9999', '99', '20261218', 4, '113000', '00000001', 0, 565), "
       "('9999', '9999', '99', '20261218', 5, '113500', '00000001', 0, 565), "
       "('9999', '9999', '99', '20261218', 6, '114000', '00000001', 0, 1565)");
  // Lines paid with points: SDSAMT is 0, so the points come from price times quantity. Sale 3 uses
  // 4000 x 1 = 4000, and the return in sale 6 gives 4000 x -1 = -4000.
  Exec("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, "
       "SDITNB, SDPRC, SDQTY, SDSAMT, SDGUBN) VALUES "
       "('9999', '9999', '99', '20261218', 3, 1, 'A00001', 4000, 1, 0, '2'), "
       "('9999', '9999', '99', '20261218', 6, 1, 'A00001', 4000, -1, 0, '2')");
  // Sale 4 pays 1000 with points and sale 5 returns them as -1000; neither earns any.
  Exec("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, "
       "SSKYTY, SSAMT) VALUES "
       "('9999', '9999', '99', '20261218', 4, 1, '005', 1000), "
       "('9999', '9999', '99', '20261218', 5, 1, '005', -1000)");
  // The receipt's credit is its sale's SHJPOI: its own row is not listed again.
  Exec("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIADNB, "
       "TINPOI, TIYBAR, TIPOID, TILADT) VALUES "
       "('9999', '9999', '20261218', '002', 11, '00000001', 475, "
       "'9999992612180002', '99', '2026-12-18 11:05:00'), "
       "('9999', '9999', '20261218', '002', 12, '00000001', 5000, '', '99', "
       "'2026-12-18 11:10:00')");

  const TRowSet history =
      Call("GP_SELECT_F4100_POINT_HISTORY",
           {Param("@COMPCODE", "9999"), Param("@STORECODE", "9999"),
            Param("@PRMKEY", "00000001")});
  QStringList rows;
  // Each row becomes one string, so a single comparison checks the number of rows, their order and
  // the values. The minus before the used points is part of the pattern, which is why a return of
  // 4000 reads --4000.
  for (int r = 0; r < history.RowCount(); ++r)
    rows << QStringLiteral("%1 %2 -%3 +%4 =%5")
                .arg(history.Value(r, "SHDATE").toString(),
                     history.Value(r, "SHTIME").toString(),
                     history.Value(r, "SSAMT").toString(),
                     history.Value(r, "SHJPOI").toString(),
                     history.Value(r, "SHPJAN").toString());
  // Read from the bottom up, each balance is the one before plus the points earned less those
  // used: 90, then 90 + 475 = 565, then 5565 after the 5000 given by hand. That change has no
  // sale, and its time 111000 is the one in TILADT. The receipt's credit appears once, at its
  // sale's 110000 and not at 110500.
  EXPECT_EQ(
      rows,
      QStringList(
          {"20261218 114000 --4000 +0 =5565", "20261218 113500 --1000 +0 =1565",
           "20261218 113000 -1000 +0 =565", "20261218 112000 -4000 +0 =1565",
           "20261218 111000 -0 +5000 =5565", "20261218 110000 -0 +475 =565",
           "20261218 100000 -0 +90 =90"}))
      << rows.join(u'\n').toStdString();
}

KV_DATABASE_TEST_SUITE(MemberProceduresTest);

} // namespace
