// The two date dialogs of the main menu: the yesterday/today/tomorrow choice
// and the list of unsettled past days.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "engine/uKV_DataModule.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "shell/ui/StartUpWindows.h"
#include "shell/ui/u405_Dialog.h"
#include "shell/ui/u409_Dialog.h"

namespace {

// Drives the two date dialogs through their real widgets and checks captions, results, the log and
// the business date in gConfig.StartDate. DayClock replaces the system clock, so a test picks the
// day by writing its time member. DateDialogTest installs that clock and a private log file.
// UnsettledDateDialogTest also puts its own TDM behind the global DM, whose vtb_CloseCHK table
// feeds the grid of TF409_Dialog. A double click there marks a day and moves the business date;
// the settle button then asks for a settlement window, which ModalAnswers answers.
class DayClock : public SystemClock {
public:
    explicit DayClock(QDateTime t) : time(std::move(t)) {}
    QDateTime now() const override { return time; }
    bool set(const QDateTime&) override { return false; }
    QDateTime time;
};

// The clock, the log file and gConfig are process-wide: each test gets its
// own and puts the old ones back.
class DateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the assertion below can leave SetUp: TearDown runs even then and must find
        // real values to put back.
        savedConfig_ = gConfig;
        savedLog_ = gsLogFile;
        ASSERT_TRUE(logDir_.isValid());
        gsLogFile = logDir_.filePath("test.log");
        // The address is handed over, so later changes to clock.time reach the dialogs without
        // another install.
        InstallClock(&clock);
    }
    void TearDown() override
    {
        // The installed clock is a member of this fixture and must be taken out before the fixture
        // is destroyed.
        InstallClock(nullptr);
        gsLogFile = savedLog_;
        gConfig = savedConfig_;
    }

    QString LogText() const
    {
        QFile f(gsLogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    DayClock clock{QDateTime(QDate(2026, 3, 1), QTime(10, 30))};

private:
    TMyConfig savedConfig_;
    QString savedLog_;
    QTemporaryDir logDir_;
};

// ---------------------------------------------------------------------------

TEST_F(DateDialogTest, CaptionsNameYesterdayTodayAndTomorrowOfTheClock)
{
    struct Case {
        QDateTime now;
        const char* yesterday;
        const char* today;
        const char* tomorrow;
    };
    // Each moment puts a neighbouring day across a boundary: 1 March goes back to 28 February in
    // 2026 but to 29 February in the leap year 2024, and the last and first days of a year reach
    // into another year. The times of day vary to show that only the date counts.
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 1), QTime(10, 30)), "2026 년02 월28 일 개점  (어제) ",
         "2026 년03 월01 일 개점  (오늘)", "2026 년03 월02 일 개점  (내일) "},
        {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), "2024 년02 월29 일 개점  (어제) ",
         "2024 년03 월01 일 개점  (오늘)", "2024 년03 월02 일 개점  (내일) "},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "2026 년12 월30 일 개점  (어제) ",
         "2026 년12 월31 일 개점  (오늘)", "2027 년01 월01 일 개점  (내일) "},
        {QDateTime(QDate(2027, 1, 1), QTime(6, 0)), "2026 년12 월31 일 개점  (어제) ",
         "2027 년01 월01 일 개점  (오늘)", "2027 년01 월02 일 개점  (내일) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        clock.time = c.now;
        TF405_Dialog dlg;
        dlg.show();
        EXPECT_EQ(dlg.TavroImg_yes->text(), QString::fromUtf8(c.yesterday));
        EXPECT_EQ(dlg.TavroImg_today->text(), QString::fromUtf8(c.today));
        EXPECT_EQ(dlg.TavroImg_tom->text(), QString::fromUtf8(c.tomorrow));
        dlg.hide();
    }
}

TEST_F(DateDialogTest, CaptionsFollowTheClockEachTimeTheDialogShows)
{
    TF405_Dialog dlg;
    dlg.show();
    dlg.hide();
    // The day moves on while the dialog exists but is hidden, so captions filled in by the
    // constructor alone would still show 1 March.
    clock.time = QDateTime(QDate(2026, 3, 2), QTime(7, 0));
    dlg.show();
    EXPECT_EQ(dlg.TavroImg_today->text(), "2026 년03 월02 일 개점  (오늘)");
}

TEST_F(DateDialogTest, EachPressClosesWithItsResultAndLogsItsCaption)
{
    struct Case {
        QPushButton* TF405_Dialog::*button;
        int result;
        const char* logLine;
    };
    const Case cases[] = {
        {&TF405_Dialog::TavroImg_yes, mrYes, "TF405_Dialog:2026 년02 월28 일 개점  (어제) "},
        {&TF405_Dialog::TavroImg_today, mrOk, "TF405_Dialog:2026 년03 월01 일 개점  (오늘)"},
        {&TF405_Dialog::TavroImg_tom, mrNo, "TF405_Dialog:2026 년03 월02 일 개점  (내일) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Starting without a log makes the single line expected below mean one entry per press.
        QFile::remove(gsLogFile);
        TF405_Dialog dlg;
        dlg.show();
        (dlg.*c.button)->click();
        EXPECT_EQ(dlg.result(), c.result);
        EXPECT_FALSE(dlg.isVisible());
        const QStringList lines = LogText().split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.logLine))) << lines[0].toStdString();
    }
}

TEST_F(DateDialogTest, ChoiceDialogHasItsLayout)
{
    TF405_Dialog dlg;
    EXPECT_EQ(dlg.size(), QSize(485, 301));
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    for (QPushButton* b : {dlg.TavroImg_yes, dlg.TavroImg_today, dlg.TavroImg_tom})
        EXPECT_EQ(b->size(), QSize(405, 41));
    EXPECT_EQ(dlg.TavroImg_today->parentWidget(), dlg.pnl_Today);
    // The today button lies in pnl_Today, so its own y is relative to that panel; mapTo brings the
    // buttons into dialog coordinates before they are compared.
    EXPECT_LT(dlg.TavroImg_yes->mapTo(&dlg, QPoint()).y(), dlg.TavroImg_today->mapTo(&dlg, QPoint()).y());
    EXPECT_LT(dlg.TavroImg_today->mapTo(&dlg, QPoint()).y(), dlg.TavroImg_tom->mapTo(&dlg, QPoint()).y());
}

TEST_F(DateDialogTest, ClosingGivesTheSaleScreenBack)
{
    TF601_Sale sale;
    TF601_Sale* saved = F601_Sale;
    F601_Sale = &sale;
    // The dialog gets no reference to this window: it has to find it through the global F601_Sale
    // and enable it on closing.
    sale.setEnabled(false);
    TF405_Dialog dlg;
    dlg.show();
    dlg.TavroImg_today->click();
    EXPECT_TRUE(sale.isEnabled());
    F601_Sale = saved;
}

// ---------------------------------------------------------------------------

class UnsettledDateDialogTest : public DateDialogTest {
protected:
    void SetUp() override
    {
        DateDialogTest::SetUp();
        savedDM_ = DM;
        DM = &dm;
        // The queued answers and the list of asked windows are static, so leftovers from another
        // test would count in this one.
        ModalAnswers::Clear();
    }
    void TearDown() override
    {
        ModalAnswers::Clear();
        DM = savedDM_;
        DateDialogTest::TearDown();
    }

    // Adds one unsettled day, opening the table on first use. CHK is left unset, so a new row
    // starts unmarked.
    void AddDay(const QString& date, const QString& sum)
    {
        TVirtualTable& t = dm.vtb_CloseCHK;
        if (!t.Active())
            t.Open();
        t.Append();
        t.FieldByName("cmcd").SetAsString("0001");
        t.FieldByName("buut").SetAsString("0002");
        t.FieldByName("date").SetAsString(date);
        t.FieldByName("CASH_CNT").SetAsString("3");
        t.FieldByName("CASH").SetAsString("30000");
        t.FieldByName("CARD_CNT").SetAsString("1");
        t.FieldByName("CARD").SetAsString(sum);
        t.FieldByName("SUM_AMT").SetAsString(sum);
        t.Post();
    }

    // Reading a mark moves the table to that row and leaves it there, so DoubleClick has to select
    // its own row each time. Record numbers start at 1.
    QString Mark(int recNo)
    {
        dm.vtb_CloseCHK.SetRecNo(recNo);
        return dm.vtb_CloseCHK.FieldByName("CHK").AsString();
    }

    // Double click on a row, as the grid reports it.
    void DoubleClick(TF409_Dialog& dlg, int recNo)
    {
        dm.vtb_CloseCHK.SetRecNo(recNo);
        // The handler is called directly and works on the table's current record, so the dialog
        // need not be visible.
        dlg.TavroGrid8->OnDblClick(dlg.TavroGrid8);
    }

    TDM dm;

private:
    TDM* savedDM_ = nullptr;
};

TEST_F(UnsettledDateDialogTest, ListHasTheFieldsTheMenuFills)
{
    const QStringList names{"CHK", "cmcd", "buut", "date", "CASH_CNT", "CASH", "CARD_CNT", "CARD", "SUM_AMT"};
    // In the order of the names: one character for the mark in CHK, eight for a date such as
    // 20260226.
    const int sizes[] = {1, 4, 4, 8, 5, 9, 3, 9, 10};
    ASSERT_EQ(dm.vtb_CloseCHK.FieldNames(), names);
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(dm.vtb_CloseCHK.Fields(i).DataType(), TFieldType::String) << names[i].toStdString();
        EXPECT_EQ(dm.vtb_CloseCHK.Fields(i).Size(), sizes[i]) << names[i].toStdString();
    }
}

TEST_F(UnsettledDateDialogTest, GridShowsTheDayColumnsWithTheirTitles)
{
    TF409_Dialog dlg;
    EXPECT_EQ(dlg.size(), QSize(600, 391));
    EXPECT_EQ(dlg.TavroGrid8->DataSource(), &dm.vtb_CloseCHK);
    struct Col {
        const char* field;
        const char* title;
        int width;
    };
    // Seven of the nine fields are shown; cmcd and buut stay in the table without a column.
    const Col cols[] = {{"CHK", "√", 44},          {"date", "미 정산일자", 111}, {"CASH_CNT", "현금건수", 69},
                        {"CASH", "현금금액", 102}, {"CARD_CNT", "카드건수", 66}, {"CARD", "카드금액", 102},
                        {"SUM_AMT", "금액", 100}};
    ASSERT_EQ(dlg.TavroGrid8->Columns().Count(), int(std::size(cols)));
    for (int i = 0; i < int(std::size(cols)); ++i) {
        const TColumn& c = dlg.TavroGrid8->Columns()[i];
        EXPECT_EQ(c.FieldName(), cols[i].field);
        EXPECT_EQ(c.Title().Caption(), QString::fromUtf8(cols[i].title));
        EXPECT_EQ(c.Width(), cols[i].width);
    }
    EXPECT_EQ(dlg.lb_Text1->text(), "마감 하고자 하는 데이터를 선택후  ");
    EXPECT_EQ(dlg.lb_Text2->text(), "마감 버튼을 눌러 주세요");
    EXPECT_EQ(dlg.btn_OK->text(), "마 감");
}

TEST_F(UnsettledDateDialogTest, ShowingOpensAClosedList)
{
    TF409_Dialog dlg;
    ASSERT_FALSE(dm.vtb_CloseCHK.Active());
    dlg.show();
    EXPECT_TRUE(dm.vtb_CloseCHK.Active());
    dlg.hide();
}

// Showing must leave an already open table as it is, since emptying it would lose the days filled
// in beforehand.
TEST_F(UnsettledDateDialogTest, ShowingKeepsTheRowsOfAnOpenList)
{
    AddDay("20260226", "50000");
    TF409_Dialog dlg;
    dlg.show();
    EXPECT_EQ(dm.vtb_CloseCHK.RecordCount(), 1);
    dlg.hide();
}

// Marks add up, but the date follows the last one set: after row 3 and then row 1 both are marked,
// and StartDate is 26 February, not the later 28 February. Its time becomes midnight in place of
// the 10:30 set beforehand.
TEST_F(UnsettledDateDialogTest, BusinessDateIsTheDayMarkedLast)
{
    AddDay("20260226", "50000");
    AddDay("20260227", "70000");
    AddDay("20260228", "90000");
    gConfig.StartDate = QDateTime(QDate(2026, 3, 1), QTime(10, 30));
    TF409_Dialog dlg;
    dlg.show();

    DoubleClick(dlg, 3);
    EXPECT_EQ(gConfig.StartDate, QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
    DoubleClick(dlg, 1);
    EXPECT_EQ(gConfig.StartDate, QDateTime(QDate(2026, 2, 26), QTime(0, 0)));
    EXPECT_EQ(Mark(1), "√");
    EXPECT_EQ(Mark(2), "");
    EXPECT_EQ(Mark(3), "√");

    // Taking a mark off leaves the business date alone.
    DoubleClick(dlg, 1);
    // Trimmed because a removed mark may be stored as a blank, unlike the empty value of a row
    // never marked.
    EXPECT_EQ(Mark(1).trimmed(), "");
    EXPECT_EQ(gConfig.StartDate, QDateTime(QDate(2026, 2, 26), QTime(0, 0)));
    EXPECT_EQ(dm.vtb_CloseCHK.State(), TVirtualTable::TState::Browse);

    // A row whose mark was taken off is marked again.
    DoubleClick(dlg, 1);
    EXPECT_EQ(Mark(1), "√");
    EXPECT_EQ(dm.vtb_CloseCHK.RecordCount(), 3);
    dlg.hide();
}

TEST_F(UnsettledDateDialogTest, UnreadableDayIsNotMarked)
{
    // No value, seven digits, a 30 February and letters: the third has the right length and still
    // names no day.
    for (const char* date : {"", "2026022", "20260230", "abcdefgh"}) {
        SCOPED_TRACE(date);
        dm.vtb_CloseCHK.Close();
        dm.vtb_CloseCHK.Open();
        // The row of the previous pass must go, so that the new day is record 1.
        dm.vtb_CloseCHK.EmptyTable();
        AddDay(QString::fromLatin1(date), "1000");
        gConfig.StartDate = QDateTime(QDate(2026, 3, 1), QTime(10, 30));
        QFile::remove(gsLogFile);
        TF409_Dialog dlg;
        DoubleClick(dlg, 1);
        // A date that cannot be read must leave the row unmarked, the business date unchanged and
        // no edit open; the only trace is the log entry.
        EXPECT_EQ(Mark(1), "");
        EXPECT_EQ(gConfig.StartDate, QDateTime(QDate(2026, 3, 1), QTime(10, 30)));
        EXPECT_EQ(dm.vtb_CloseCHK.State(), TVirtualTable::TState::Browse);
        EXPECT_TRUE(LogText().contains("TF409_Dialog.TavroGrid8DblClick Error:"));
    }
}

// With no record to mark, the handler must neither start an edit that adds a row nor touch the
// business date.
TEST_F(UnsettledDateDialogTest, DoubleClickOnAnEmptyListAddsNoRow)
{
    TF409_Dialog dlg;
    dlg.show();
    gConfig.StartDate = QDateTime(QDate(2026, 3, 1), QTime(10, 30));
    dlg.TavroGrid8->OnDblClick(dlg.TavroGrid8);
    EXPECT_EQ(dm.vtb_CloseCHK.RecordCount(), 0);
    EXPECT_EQ(dm.vtb_CloseCHK.State(), TVirtualTable::TState::Browse);
    EXPECT_EQ(gConfig.StartDate, QDateTime(QDate(2026, 3, 1), QTime(10, 30)));
    dlg.hide();
}

TEST_F(UnsettledDateDialogTest, SettleRunsTheSettlementForTheMarkedDayAndClosesWithOk)
{
    AddDay("20260227", "70000");
    TF409_Dialog dlg;
    dlg.show();
    DoubleClick(dlg, 1);
    QDateTime dateSeen;
    // The callback runs when the settlement window is asked for, so dateSeen is the business date
    // in force during the settlement, not the one left after the dialog closed.
    ModalAnswers::Push("TF661_Settle", mrOk, [&](QObject*) { dateSeen = gConfig.StartDate; });
    dlg.btn_OK->click();
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{"TF661_Settle"});
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
    EXPECT_EQ(dateSeen, QDateTime(QDate(2026, 2, 27), QTime(0, 0)));
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_FALSE(dlg.isVisible());
}

// The settlement's own answer is not passed on: cancelled there, the dialog still ends with mrOk.
// No day is marked here either, and the settlement is asked for all the same.
TEST_F(UnsettledDateDialogTest, SettleClosesWithOkWhateverTheSettlementAnswers)
{
    TF409_Dialog dlg;
    dlg.show();
    ModalAnswers::Push("TF661_Settle", mrCancel);
    dlg.btn_OK->click();
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{"TF661_Settle"});
    EXPECT_EQ(dlg.result(), mrOk);
}

// Leaving by reject asks for no settlement and must not give mrOk, which is what the settle button
// yields.
TEST_F(UnsettledDateDialogTest, ClosingWithoutSettlingIsNotOk)
{
    TF409_Dialog dlg;
    dlg.show();
    dlg.reject();
    EXPECT_NE(dlg.result(), mrOk);
    EXPECT_TRUE(ModalAnswers::AskedWindows().isEmpty());
}

} // namespace
