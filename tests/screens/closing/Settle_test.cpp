// The settlement screen: the day's figures as its labels show them, the
// derived ones (net sales and VAT, the settlement total), the open tables,
// and closing it putting the terminal's own business date back.
#include "screens/closing/u661_Settle.h"

#include "config/MyConfig.h"
#include "screens/closing/u665_CardMechu.h"
#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Runs the screen on the local database alone. The tests change gConfig freely, because the
// fixture keeps a copy and puts it back after each test.
class SettleScreen : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from the base, so it has to be
        // checked here before the path or the configuration is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        UsePath(TPath::Local);
        saved_ = gConfig;
    }
    void TearDown() override
    {
        // The screen goes first, while the configuration and the databases it was opened with are
        // still in place. A skipped test never took the copy, so nothing is written back then.
        screen.reset();
        if (!IsSkipped())
            gConfig = saved_;
        BusinessDayTest::TearDown();
    }
    QString Label(const char* name) const
    {
        const auto* l = screen->findChild<QLabel*>(QLatin1String(name));
        // A label that does not exist gives a text no figure can equal, so a wrong name fails the
        // comparison instead of crashing the test.
        return l ? l->text() : QStringLiteral("<none>");
    }
    // Stores a sale with one payment row covering the whole bill.
    void Sale(int number, int amount, const char* payment)
    {
        Exec(LocalDb(), QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHPNTY, SHAMT, SHCCNT) "
                                       "VALUES ('9999', '9999', '99', ?, ?, '001', ?, 1)"),
             {DayText(), number, amount});
        Exec(LocalDb(), QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                                       "VALUES ('9999', '9999', '99', ?, ?, 1, ?, ?)"),
             {DayText(), number, QString::fromLatin1(payment), amount});
    }

    std::unique_ptr<TF661_Settle> screen;
    TMyConfig saved_;
};

TEST_P(SettleScreen, ShowsTheDaysFiguresAndTheDerivedOnes)
{
    ASSERT_TRUE(DM->StartCash(Currency(50000), QChar(1)));
    Sale(1, 6000, "001");
    Sale(2, 4000, "003");
    screen = std::make_unique<TF661_Settle>();
    screen->show();
    EXPECT_EQ(Label("lab_magamdate"), QStringLiteral("2013-05-02"));
    EXPECT_EQ(Label("lab_Jn1"), QStringLiteral("6,000"));
    EXPECT_EQ(Label("lab_Jn4"), QStringLiteral("4,000"));
    EXPECT_EQ(Label("lab_Jn30"), QStringLiteral("10,000"));
    // 10,000 / 1.1 is 9,090.9, cut to 9,090; the tax is the remaining 910.
    EXPECT_EQ(Label("lab_Jn25"), QStringLiteral("9,090"));
    EXPECT_EQ(Label("lab_Jn26"), QStringLiteral("910"));
    EXPECT_EQ(Label("lab_Jn8"), QStringLiteral("50,000"));
    EXPECT_EQ(Label("lab_Jn9"), QStringLiteral("6,000"));
    // 50,000 float plus 6,000 cash; the card sale stays out.
    EXPECT_EQ(Label("lab_Jn16"), QStringLiteral("56,000"));
    EXPECT_EQ(Label("lab_Mc33"), QStringLiteral("1"));
    EXPECT_EQ(Label("lab_Mc36"), QStringLiteral("1"));
}

TEST_P(SettleScreen, CountsTheOpenTablesOfTheFloorsSet)
{
    // One floor with three tables and one more from PackCount makes tables 1 to 4. Table 5 and the
    // row on floor 2 lie outside the set and must not be counted.
    gConfig.LayerCount = 1;
    gConfig.TableCount[0] = 3;
    gConfig.PackCount[0] = 1;
    Exec(LocalDb(), QStringLiteral("INSERT INTO TBLMST (FL_NO, TBL_NO, BILL_AMT, CUST_CNT, CUST_CNT2, CUST_CNT3) VALUES "
                                   "(1, 1, 12000, 0, 0, 0), (1, 4, 3000, 2, 1, 0), (1, 5, 9000, 1, 0, 0), "
                                   "(2, 1, 7000, 1, 0, 0)"));
    screen = std::make_unique<TF661_Settle>();
    screen->show();
    EXPECT_EQ(Label("lab_Jn23"), QStringLiteral("15,000"));
    // Table 4 has 2 + 1 guests. Table 1 has a bill but no guests entered and counts as one, which
    // makes 4.
    EXPECT_EQ(Label("lab_Jn24"), QStringLiteral("4"));
}

TEST_P(SettleScreen, ClosingTheScreenPutsTheTerminalsBusinessDateBack)
{
    Exec(LocalDb(), QStringLiteral("DELETE FROM STARTDATE"));
    // The stored date is the terminal's own. Closing the screen has to bring this one back, not
    // the past day set in gConfig below.
    Exec(LocalDb(), QStringLiteral("INSERT INTO STARTDATE (CNCMCD, CNBUUT, CNPOID, STARTDATE) VALUES ('9999', '9999', '99', ?)"),
         {QDateTime(Day(), QTime(0, 0))});
    gConfig.StartDate = QDateTime(Day().addDays(-3), QTime(0, 0));   // a past day chosen for its closing
    screen = std::make_unique<TF661_Settle>();
    screen->show();
    screen->btnCloseClick();
    EXPECT_EQ(gConfig.StartDate.date(), Day());
    EXPECT_FALSE(screen->isVisible());
}

TEST_P(SettleScreen, TheCardSalesButtonOpensTheReportOfTheDaysCards)
{
    gConfig.localyn = QStringLiteral("1");
    Sale(1, 15000, "003");
    Sale(2, 5000, "001");
    screen = std::make_unique<TF661_Settle>();
    // Stays at -1 if the report never opens, which tells that case from a report without rows.
    int rows = -1;
    ModalAnswers::Script script;
    // Queued before the click, because the click opens the report modally and does not return
    // until it has been answered. The function searches the day and notes the row count while the
    // report is still open.
    ModalAnswers::Push("TF665_CardMechu", mrCancel, [this, &rows](QObject* w) {
        auto* report = static_cast<TF665_CardMechu*>(w);
        report->date_Search1->setDate(Day());
        report->date_Search2->setDate(Day());
        report->Search();
        rows = report->grid_CardMechu->rowCount();
    });
    screen->btn_CardMechuForm->click();
    EXPECT_EQ(rows, 1) << "the card payment, summed under its issuer";
    EXPECT_EQ(LogLines().filter(QStringLiteral("TF661_Settle:카드 매출")).size(), 1);
}

KV_DATABASE_TEST_SUITE(SettleScreen);

} // namespace
