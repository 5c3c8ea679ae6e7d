// The head office's procedures behind the local copies and the sale-record
// services, on each engine: the repository's schema (demo member included)
// and procedure scripts, run by the procedure runner.
#include "HeadOfficeSchema.h"
#include "platform/ProcedureRunner.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QSqlQuery>

#include <optional>

namespace {

class CopyProceduresTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QSqlDatabase db = Connection();
        ASSERT_NO_THROW(ApplySchema(db, SourcePath("/headoffice/schema")));
        runner.emplace(db, ScriptFolder(SourcePath("/headoffice/procedures")));
    }

    void TearDown() override
    {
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

    void Exec(const QString& sql)
    {
        QSqlQuery q(Connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    }

    std::optional<ProcedureRunner> runner;
};

TEST_P(CopyProceduresTest, EveryCopyProcedureAnswersInFullAndSinceADate)
{
    struct Case {
        const char* procedure;
        bool withStore;
        int full;    // rows of the demo data in full
        int since;   // rows changed on or after 2024-01-03; -1: not of this test's data
    };
    for (const Case& c : {Case{"GP_SELECT_F0100_ORIALLNew", true, 3, 0}, Case{"GP_SELECT_F0110_ORIALL", true, 0, 0},
                          Case{"GP_SELECT_F0170_ORIALL", false, 1, 0}, Case{"GP_SELECT_F0180_ORIALL", false, 1, 0},
                          Case{"GP_SELECT_F0250_ORIALL", true, -1, -1}, Case{"GP_SELECT_F4400_ORIALL", true, 4, 4}}) {
        TProcParams params{Param("@A_CMCD", "9999"), Param("@A_date", "")};
        if (c.withStore)
            params << Param("@A_BUUT", "9999");
        const TRowSet full = Call(QString::fromLatin1(c.procedure), params);
        if (c.full >= 0)
            EXPECT_EQ(full.RowCount(), c.full) << c.procedure;
        params[1] = Param("@A_date", "2024-01-03");
        const TRowSet since = Call(QString::fromLatin1(c.procedure), params);
        if (c.since >= 0)
            EXPECT_EQ(since.RowCount(), c.since) << c.procedure;
    }
    // A row changed during the day of the date is sent again (the member; the
    // two trading partners changed the day before).
    TProcParams params{Param("@A_CMCD", "9999"), Param("@A_BUUT", "9999"), Param("@A_date", "2024-01-02")};
    EXPECT_EQ(Call(QStringLiteral("GP_SELECT_F0100_ORIALLNew"), params).RowCount(), 1);
    // The demo store's three terminals: the counter (99), the restaurant (11) and its sub terminal (12).
    EXPECT_EQ(Call(QStringLiteral("GP_SELECT_F0000_ORIALL"), {Param("@A_CMCD", "9999"), Param("@A_BUUT", "9999")}).RowCount(), 3);
}

TEST_P(CopyProceduresTest, CustomersTravelWithoutPasswordsOrIdentityNumbers)
{
    Exec(QStringLiteral("UPDATE F0100 SET ABPASS = 'pw', ABJUMI = '900101-1234567'"));
    TRowSet rows = Call(QStringLiteral("GP_SELECT_F0100_ORIALLNew"), {Param("@A_CMCD", "9999"), Param("@A_date", "")});
    ASSERT_EQ(rows.RowCount(), 3);   // the member and two trading partners
    while (!rows.Eof() && rows.FieldByName(QStringLiteral("ABADNB")).AsString() != u"00000001")
        rows.Next();
    ASSERT_FALSE(rows.Eof());
    EXPECT_EQ(rows.FieldByName(QStringLiteral("ABNAME")).AsString(), QStringLiteral("김하늘"));
    for (const char* column : {"ABPASS", "ABPPAS", "ABBPAS", "ABIPW", "ABJUMI", "ABISSN"})
        EXPECT_EQ(rows.ColumnIndex(QString::fromLatin1(column)), -1) << column;
}

TEST_P(CopyProceduresTest, CouponNumbersCountPerCompanyGroupAndYear)
{
    auto next = [this](const char* company, const char* year) {
        const TRowSet rows = Call(QStringLiteral("GP_SELECT_F0190_NumberOfBarCode"),
                                  {Param("@a_bargr", "6"), Param("@a_cmcd", company), Param("@a_year", year)});
        return rows.IsEmpty() ? -1 : rows.FieldByName(QStringLiteral("lnumb")).AsInteger();
    };
    EXPECT_EQ(next("9999", "2024"), 1);
    EXPECT_EQ(next("9999", "2024"), 2);
    EXPECT_EQ(next("9999", "2025"), 1);
    EXPECT_EQ(next("8888", "2024"), 1);
    EXPECT_EQ(next("9999", "2024"), 3);
}

TEST_P(CopyProceduresTest, SalesAreCountedByTerminalAndDay)
{
    Exec(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB) VALUES "
                        "('9999', '9999', '99', '20240310', 1), ('9999', '9999', '99', '20240310', 2), "
                        "('9999', '9999', '98', '20240310', 1), ('9999', '9999', '99', '20240309', 1)"));
    const TRowSet count = Call(QStringLiteral("GP_SELECT_F4100_POS_SALECNT"),
                               {Param("@SHCMCD", "9999"), Param("@SHBUUT", "9999"), Param("@SHPOID", "99"),
                                Param("@SHLADT", "20240310")});
    ASSERT_EQ(count.RowCount(), 1);
    EXPECT_EQ(count.FieldByName(QStringLiteral("SALECOUNT")).AsInteger(), 2);
}

KV_DATABASE_TEST_SUITE(CopyProceduresTest);

} // namespace
