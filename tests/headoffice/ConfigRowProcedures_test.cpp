// The head office's configuration-row procedures on each engine, run on the
// repository's schema: the demo terminal's row, and a write read back.
#include "HeadOfficeSchema.h"
#include "config/ConfigChange.h"
#include "config/ConfigRowMap.h"
#include "platform/ProcedureRunner.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

namespace {

using namespace configtest;

class ConfigRowProcedures : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db_ = Connection();
        ASSERT_NO_THROW(ApplySchema(db_, SourcePath("/headoffice/schema")));
        runner_ = std::make_unique<ProcedureRunner>(db_, ScriptFolder(SourcePath("/headoffice/procedures")));
        SetConfigDefaults(demo_, QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        demo_.CompanyCode = "9999";
        demo_.StoreCode = "9999";
        demo_.PosID = "99";
    }

    void TearDown() override
    {
        runner_.reset();
        db_ = QSqlDatabase();
        DatabaseTest::TearDown();
    }

    TRowSet Read(const TMyConfig& c)
    {
        return runner_->Call(QLatin1String(ConfigRow::kHeadOfficeRead), ConfigRow::KeyParams(c));
    }

    QSqlDatabase db_;
    std::unique_ptr<ProcedureRunner> runner_;
    TMyConfig demo_;
};

TEST_P(ConfigRowProcedures, TheDemoTerminalHasARowThatReads)
{
    const TRowSet row = Read(demo_);
    ASSERT_EQ(row.RowCount(), 1);
    TMyConfig c = demo_;
    ASSERT_NO_THROW(ConfigRow::ReadRow(c, row, ConfigRow::HeadOfficeRead));
    EXPECT_EQ(c.StoreName, "데모 한식당");
    EXPECT_EQ(c.RegNo, "1234567890");
    EXPECT_EQ(c.PosMode, u'0');
    EXPECT_EQ(c.LoginType, u'0');   // login id and password
    EXPECT_EQ(c.LoginPosition, QStringLiteral("1"));   // once, at the start
    EXPECT_EQ(c.PeReceiptPort, "COM1");
    EXPECT_FALSE(c.PrCookery);
    EXPECT_EQ(c.TableCount[0], 12);
    EXPECT_EQ(c.fbst[0], 714);
    EXPECT_FLOAT_EQ(c.VatRatio, 10.0f);

    TMyConfig other = demo_;
    other.PosID = "98";
    EXPECT_EQ(Read(other).RowCount(), 0);
}

TEST_P(ConfigRowProcedures, AWriteIsReadBackAndMakesTheRowOfANewTerminal)
{
    TMyConfig sent = Varied(demo_);
    sent.PosID = "98";   // no row yet
    ASSERT_NO_THROW(runner_->Call(QLatin1String(ConfigRow::kHeadOfficeWrite),
                                  ConfigRow::WriteParams(sent, ConfigRow::HeadOfficeWrite)));
    const TMyConfig before = Varied(sent);
    TMyConfig got = before;
    const TRowSet row = Read(sent);
    ASSERT_EQ(row.RowCount(), 1);
    ASSERT_NO_THROW(ConfigRow::ReadRow(got, row, ConfigRow::HeadOfficeRead));
    EXPECT_EQ(got.SubNotice, sent.SubNotice);
    EXPECT_EQ(got.LayerTitle, sent.LayerTitle);
    EXPECT_EQ(got.fbsn, sent.fbsn);
    EXPECT_FLOAT_EQ(got.PtStoreCash, sent.PtStoreCash);
    EXPECT_FLOAT_EQ(got.StOrderPersent, sent.StOrderPersent);
    EXPECT_FLOAT_EQ(got.PtMaxUseRatio, sent.PtMaxUseRatio);
    EXPECT_EQ(got.ChangeDate, sent.ChangeDate);
    EXPECT_EQ(got.StartDate, sent.StartDate);
    EXPECT_EQ(got.StoreName, "데모 한식당") << "the store's names are the head office's";
    EXPECT_EQ(got.localyn, "") << "the head office's write does not carry it";
}

KV_DATABASE_TEST_SUITE(ConfigRowProcedures);

}  // namespace
