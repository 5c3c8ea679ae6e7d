// The demo member's history added with the demo sales history: once, and as
// the member desk's head-office procedures read it.
#include "DemoMemberHistory.h"
#include "HeadOfficeSchema.h"
#include "platform/ProcedureRunner.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <memory>

namespace {

class DemoMemberHistoryTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = Connection();
        ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
        runner_ = std::make_unique<ProcedureRunner>(db_, ScriptFolder(SourcePath("/headoffice/procedures")));
    }

    void TearDown() override
    {
        runner_.reset();
        db_ = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    int Rows(const char* name, const TProcParams& params)
    {
        try {
            return runner_->Call(QLatin1String(name), params).RowCount();
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
            return -1;
        }
    }

    QSqlDatabase db_;
    std::unique_ptr<ProcedureRunner> runner_;
};

TEST_P(DemoMemberHistoryTest, AddedOnceAndReadByTheDesk)
{
    const QDate last(2026, 12, 16);
    ASSERT_TRUE(AddDemoMemberHistory(db_, last));
    EXPECT_FALSE(AddDemoMemberHistory(db_, last));
    const auto member = [](const char* company, const char* key) {
        return TProcParams{Param(QLatin1String(company), "9999"), Param(QLatin1String(key), "00000001")};
    };
    EXPECT_EQ(Rows("GP_SELECT_F4100_CUSTOMERREPORT", member("A_CMCD", "A_ADNB")), 5);
    EXPECT_EQ(Rows("GP_SELECT_F0110_FAMILY", {Param("@a_cmcd", "9999"), Param("@a_buut", "9999"),
                                              Param("@a_adnb", "00000001")}),
              1);
    TProcParams period{Param("@STDT", "20261201"), Param("@EDDT", "20261216")};
    EXPECT_EQ(Rows("GP_SELECT_F4100_PREPAY_HISTORY", member("@a_cmcd", "@a_adnb") + TProcParams{
                                                         Param("@a_STDT", "20261201"), Param("@a_EDDT", "20261216")}),
              2);
    EXPECT_EQ(Rows("GP_SELECT_F4100_STOCK_HISTORY", member("@COMPCODE", "@PRMKEY") + period), 2);
    EXPECT_GE(Rows("GP_SELECT_F4400_COUPON", member("A_CMCD", "A_ADNB")), 1);
    EXPECT_EQ(Rows("GP_SELECT_F4100_POINT_HISTORY", member("@COMPCODE", "@PRMKEY")), 1);
}

KV_DATABASE_TEST_SUITE(DemoMemberHistoryTest);

} // namespace
