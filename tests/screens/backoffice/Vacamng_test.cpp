// Days off against the head-office stand-in: booking a range within one
// month, the month rule, an existing day off in the range, deleting.
#include "screens/backoffice/u680_Vacamng.h"

#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/QStringPrinter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <iostream>

namespace {

// Each case opens the days-off screen, picks a staff member, sets a date range and presses a
// button, then checks the messages shown and the stored days. Open() comes first, and TouchStaff()
// has to precede a booking, which is refused without a staff member. Book() answers the dialogs
// and returns the messages that appeared, while DaysOff() reads the table directly, so the result
// does not depend on the screen's own list.
class Vacations : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // A skip or fatal failure in the base SetUp ends just that method, so it has to be checked
        // again here before the path is set.
        if (IsSkipped() || HasFatalFailure())
            return;
        UsePath(TPath::HeadOffice);
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "The daily log:\n" << Home().Log().toStdString();
        // The screen goes before the base teardown, so it is gone by the time the surroundings it
        // was opened in are taken down.
        screen.reset();
        BusinessDayTest::TearDown();
    }

    // Kept out of SetUp so that a case can change the clock first; the screen takes its default
    // range from the date at opening.
    void Open()
    {
        screen = std::make_unique<TF680_Vacamng>();
        screen->show();
    }

    void TouchStaff(const QString& number)
    {
        // The mouse-up handler works on the current row. A number that is not in the list ends
        // this helper with a failure before the touch.
        ASSERT_TRUE(screen->cds_F0100_Vacamng.Locate(QStringLiteral("adnb"), number));
        screen->grid_Vacamng1MouseUp();
    }

    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Presses 휴무등록 answering Yes and every message; the messages shown.
    QStringList Book()
    {
        ModalAnswers::Script script;
        // The first answer confirms the question and the second closes a message that may follow.
        // A booking without a clash shows one message and leaves the second answer unused.
        ModalAnswers::Push("PosDialog", mrYes);
        ModalAnswers::Push("PosDialog", mrOk);
        Press(screen->btn_VacationAccount);
        return ModalAnswers::AskedMessages();
    }

    QStringList DaysOff(const QString& number)
    {
        QStringList days;
        QSqlQuery q(HeadDb());
        // EIKUNT '009' narrows the rows to days off, and each comes back as "date/store", such as
        // "20130502/9999".
        q.prepare(QStringLiteral("SELECT EIDATE, EIBUUT FROM F0150 WHERE EIADNB = ? AND EIKUNT = '009' AND EIDATE LIKE '2013%' ORDER BY EIDATE"));
        q.addBindValue(number);
        EXPECT_TRUE(q.exec());
        while (q.next())
            days << q.value(0).toString() + u'/' + q.value(1).toString();
        return days;
    }

    std::unique_ptr<TF680_Vacamng> screen;
};

TEST_P(Vacations, OpensOnTheOwnStoreWithYesterdayToToday)
{
    Open();
    EXPECT_EQ(screen->date_Search1->date(), Day().addDays(-1));
    EXPECT_EQ(screen->date_Search2->date(), Day());
    EXPECT_EQ(screen->Edit1, QStringLiteral("9999"));
    EXPECT_EQ(screen->combo_Post->currentText(), QStringLiteral("데모 한식당"));
    EXPECT_EQ(screen->cds_F0100_Vacamng.RecordCount(), 2);
    EXPECT_EQ(screen->ComboBox1, (QStringList{QStringLiteral("9998"), QStringLiteral("9999")}));
}

TEST_P(Vacations, BooksThreeDaysOffOneADay)
{
    Open();
    TouchStaff(QStringLiteral("00000200"));
    screen->date_Search1->setDate(QDate(2013, 5, 2));
    screen->date_Search2->setDate(QDate(2013, 5, 4));
    EXPECT_EQ(Book(), QStringList{QStringLiteral("2013-05-02~2013-05-04까지 등록 하시겠습니까?")});
    // Both ends of the range are booked: 2 to 4 May gives three rows.
    EXPECT_EQ(DaysOff(QStringLiteral("00000200")),
              (QStringList{QStringLiteral("20130502/9999"), QStringLiteral("20130503/9999"), QStringLiteral("20130504/9999")}));
    EXPECT_EQ(screen->cds_F0150_Vacamng_Humuil.RecordCount(), 3);
    EXPECT_EQ(screen->cds_F0150_Vacamng_Humuil.FieldByName(QStringLiteral("ddate")).AsString(), QStringLiteral("2013-05-02"));
}

TEST_P(Vacations, ARangeHoldingADayOffStoresTheDaysBeforeIt)
{
    Open();
    TouchStaff(QStringLiteral("00000200"));
    screen->date_Search2->setDate(QDate(2013, 5, 3));   // the last date first: the dates stay in order
    screen->date_Search1->setDate(QDate(2013, 5, 3));
    Book();
    screen->date_Search1->setDate(QDate(2013, 5, 1));
    screen->date_Search2->setDate(QDate(2013, 5, 5));
    // With 3 May already taken, booking 1 to 5 May stores the 1st and 2nd, stops with the message
    // at the 3rd and does not go on to the 4th and 5th. The earlier days stay stored.
    EXPECT_EQ(Book(), (QStringList{QStringLiteral("2013-05-01~2013-05-05까지 등록 하시겠습니까?"),
                                   QStringLiteral("휴일 중복 불가입니다, 확인해 주세요")}));
    EXPECT_EQ(DaysOff(QStringLiteral("00000200")),
              (QStringList{QStringLiteral("20130501/9999"), QStringLiteral("20130502/9999"), QStringLiteral("20130503/9999")}));
    EXPECT_EQ(screen->cds_F0150_Vacamng_Humuil.RecordCount(), 3);
}

TEST_P(Vacations, TheMonthRule)
{
    Home().clock.time = QDateTime(QDate(2013, 6, 1), QTime(9, 0));   // the default range crosses into May
    Open();
    TouchStaff(QStringLiteral("00000200"));
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    // The default range is yesterday to today, here 31 May to 1 June, so it breaks the rule
    // without any date being touched.
    Press(screen->btn_VacationAccount);
    screen->date_Search2->setDate(QDate(2013, 7, 1));   // a later month
    screen->date_Search1->setDate(QDate(2013, 6, 30));
    Press(screen->btn_VacationAccount);
    // The refusal comes before the confirming question: two presses give two messages, and no day
    // is stored. 30 June to 1 July is refused although it covers just two days.
    EXPECT_EQ(ModalAnswers::AskedMessages(), (QStringList{QStringLiteral("휴뮤등록은 월단위로 끊어서 등록해 주세요!"),
                                                          QStringLiteral("휴뮤등록은 월단위로 끊어서 등록해 주세요!")}));
    EXPECT_TRUE(DaysOff(QStringLiteral("00000200")).isEmpty());
}

TEST_P(Vacations, NoStaffMemberNoDayOff)
{
    Open();
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    // Searching and booking both need a chosen staff member, and each press gives the same
    // message.
    Press(screen->btn_Search);
    Press(screen->btn_VacationAccount);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("사원을 선택해 주세요"), QStringLiteral("사원을 선택해 주세요")}));
}

TEST_P(Vacations, DeletesTheTouchedDayOffOnly)
{
    Open();
    TouchStaff(QStringLiteral("00000200"));
    Book();   // yesterday and today
    ModalAnswers::Script script;
    // The first press is refused with a message to close, and the second asks a question that
    // needs Yes, so the answers are queued in that order.
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrYes);
    Press(screen->btn_VacationCancel);   // nothing touched yet: refused
    // The list is searched by the stored form of the date, "20130501"; ddate holds the form with
    // dashes.
    ASSERT_TRUE(screen->cds_F0150_Vacamng_Humuil.Locate(QStringLiteral("date"), QStringLiteral("20130501")));
    screen->grid_Vacamng2MouseUp();
    Press(screen->btn_VacationCancel);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("삭제할 휴무일을 선택해 주세요"), QStringLiteral("삭제 하시겠습니까?")}));
    // Of the two days booked, 1 May is gone and 2 May remains, in the table as well as in the
    // list.
    EXPECT_EQ(DaysOff(QStringLiteral("00000200")), QStringList{QStringLiteral("20130502/9999")});
    EXPECT_EQ(screen->cds_F0150_Vacamng_Humuil.RecordCount(), 1);
}

KV_DATABASE_TEST_SUITE(Vacations);

}  // namespace
