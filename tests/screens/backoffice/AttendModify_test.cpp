// The attendance desk against the head-office stand-in: the ten-day board,
// the clock with the head office's refusals, the dates entries count for, a
// manager acting for the touched row, and the staff's own-records rule.
#include "screens/backoffice/u638_AttendModify.h"

#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/QStringPrinter.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <iostream>

namespace {

// Each test opens a desk for one staff member, presses its buttons through Act or Press, and
// compares the messages shown with the rows that Entries reads back from the head office database.
// No desk exists until Open has run, so Touch and Act must come after it. TearDown destroys the
// desk before the base class takes its environment down.
class AttendDesk : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // A skip or a fatal failure in the base only leaves the base function, so control still
        // comes back here and has to be stopped by hand.
        if (IsSkipped() || HasFatalFailure())
            return;
        UsePath(TPath::HeadOffice);
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "The daily log:\n" << Home().Log().toStdString();
        desk.reset();
        BusinessDayTest::TearDown();
    }

    // The desk of a staff member: 200 (이캐셔) a cashier, 100 (김매니저) a manager.
    void Open(const QString& number, const QString& name, bool manager)
    {
        // Number, name and manager flag are in place before show(); afterwards the tests find the
        // board already loaded, without a search.
        desk = std::make_unique<TF638_AttendModify>();
        desk->Edit3 = number;
        desk->Label3 = name;
        desk->IblAdd = manager;
        desk->show();
    }

    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Answers the question with Yes and presses the button; the messages shown.
    QStringList Act(QPushButton* button)
    {
        // The first answer goes to the question, the three OKs to whatever messages follow, and
        // some may stay unused. mid(1) drops the question, so an empty list means the press went
        // through without a message. Tests call Act several times and rely on each Script starting
        // with an empty message list.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);
        for (int i = 0; i < 3; ++i)
            ModalAnswers::Push("PosDialog", mrOk);
        Press(button);
        return ModalAnswers::AskedMessages().mid(1);
    }

    // Does what a click on a row does: Locate makes it the current record, then the mouse-up
    // handler takes it as touched. Locate alone leaves the row untouched, a difference the
    // manager's test depends on.
    void Touch(const QString& number)
    {
        ASSERT_TRUE(desk->cds_F0150_s.Locate(QStringLiteral("abadnb"), number));
        desk->grid_AttendModifyMouseUp();
    }

    // The stored entries "staff date kind", in the order written.
    QStringList Entries()
    {
        QStringList out;
        QSqlQuery q(HeadDb());
        // The date bounds keep rows of other years out of the result. Beyond staff, date and kind
        // the text carries EIBUUT and EIWORK, as in "00000200 20130502 003 9999 00000100", where
        // the last number is the one who pressed the button.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT EIADNB, EIDATE, EIKUNT, EIBUUT, EIWORK FROM F0150 "
                                          "WHERE EIDATE >= '20130101' AND EIDATE < '20140101' ORDER BY EILADT, EISEQ")));
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString()}
                       .join(u' ');
        return out;
    }

    std::unique_ptr<TF638_AttendModify> desk;
};

TEST_P(AttendDesk, ShowsTheStoresStaffOverTenDays)
{
    Open(QStringLiteral("00000200"), QStringLiteral("이캐셔"), false);
    EXPECT_EQ(desk->date_Search1->date(), Day());
    // Both ends count: Day() plus nine makes ten days, shown in columns 2 to 11.
    EXPECT_EQ(desk->date_Search2->date(), Day().addDays(9));
    ASSERT_TRUE(desk->cds_F0150_s.Active()) << Home().Log().toStdString();
    EXPECT_EQ(desk->grid_AttendModify->Columns()[2].Title().Caption(), QStringLiteral("05-02"));
    EXPECT_EQ(desk->grid_AttendModify->Columns()[11].Title().Caption(), QStringLiteral("05-11"));
    QStringList names;
    for (desk->cds_F0150_s.First(); !desk->cds_F0150_s.Eof(); desk->cds_F0150_s.Next())
        names << desk->cds_F0150_s.FieldByName(QStringLiteral("abname")).AsString();
    // Staff of the store only: 박주방 and 최바리 work at the other store.
    EXPECT_EQ(names, (QStringList{QStringLiteral("김매니저"), QStringLiteral("이캐셔")}));
}

// Arrival counts for the day of the terminal's clock, the rest for the
// business day, which here is still the day before.
TEST_P(AttendDesk, ClockInTwiceThenLeaveTwice)
{
    // Day() is 2 May, so the business day becomes 1 May. The presses below store 001 under
    // 20130502 and 002 under 20130501, and the refused second press of each kind adds no row.
    gConfig.StartDate = QDateTime(Day().addDays(-1), QTime(9, 0));
    Open(QStringLiteral("00000200"), QStringLiteral("이캐셔"), false);
    EXPECT_EQ(Act(desk->btn_Office), QStringList());
    EXPECT_EQ(Act(desk->btn_Office), QStringList{QStringLiteral("이미 출근 하셨습니다")});
    EXPECT_EQ(Act(desk->btn_leave), QStringList());
    EXPECT_EQ(Act(desk->btn_leave), QStringList{QStringLiteral("이미 퇴근 하셨습니다")});
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("00000200 20130502 001 9999 00000200"),
                                      QStringLiteral("00000200 20130501 002 9999 00000200")}));
    // The board shows the day's arrival in the staff member's row.
    ASSERT_TRUE(desk->cds_F0150_s.Locate(QStringLiteral("abadnb"), QStringLiteral("00000200")));
    EXPECT_TRUE(desk->cds_F0150_s.FieldByName(QStringLiteral("m1")).AsString().endsWith(u'~'));
}

// The steps build on one another: a return needs an earlier out, and an early leave counts as
// having left, so the plain leave after it is refused. Of the seven presses four are refused,
// which leaves three rows.
TEST_P(AttendDesk, TheHeadOfficesRefusalsOfTheOtherKinds)
{
    Open(QStringLiteral("00000200"), QStringLiteral("이캐셔"), false);
    EXPECT_EQ(Act(desk->btn_Return), QStringList{QStringLiteral("복귀를 처리할 내용이 없습니다!")});
    EXPECT_EQ(Act(desk->btn_Out), QStringList());
    EXPECT_EQ(Act(desk->btn_Out), QStringList{QStringLiteral("이미 외출 하셨습니다")});
    EXPECT_EQ(Act(desk->btn_Return), QStringList());
    EXPECT_EQ(Act(desk->btn_Return), QStringList{QStringLiteral("복귀 하셨습니다!")});
    EXPECT_EQ(Act(desk->btn_Early), QStringList());
    EXPECT_EQ(Act(desk->btn_leave), QStringList{QStringLiteral("이미 퇴근 하셨습니다")});   // 333
    EXPECT_EQ(Entries().size(), 3);
}

// An absence is refused once the staff member has left, early or not.
TEST_P(AttendDesk, NoAbsenceAfterALeaveOrAnEarlyLeave)
{
    Open(QStringLiteral("00000200"), QStringLiteral("이캐셔"), false);
    EXPECT_EQ(Act(desk->btn_Office), QStringList());
    EXPECT_EQ(Act(desk->btn_Early), QStringList());
    EXPECT_EQ(Act(desk->btn_Absence), QStringList{QStringLiteral("퇴근하셨습니다.")});   // 9
    EXPECT_EQ(Entries().size(), 2);
}

TEST_P(AttendDesk, AManagerActsForTheTouchedRowAndAbsenceAlwaysForTheCurrentRow)
{
    Open(QStringLiteral("00000100"), QStringLiteral("김매니저"), true);
    EXPECT_EQ(Act(desk->btn_Office), QStringList());   // no row touched: for themselves
    // Moves the current record without the mouse-up handler, so the row is current yet not
    // touched.
    ASSERT_TRUE(desk->cds_F0150_s.Locate(QStringLiteral("abadnb"), QStringLiteral("00000200")));
    EXPECT_EQ(Act(desk->btn_Absence), QStringList());   // absence: the current row, untouched
    Touch(QStringLiteral("00000200"));
    EXPECT_EQ(desk->edt_aName->text(), QStringLiteral("이캐셔"));
    EXPECT_EQ(Act(desk->btn_Early), QStringList());
    // The first number is the person the entry is for, the last the manager who made it. An
    // absence doesn't block the early leave after it.
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("00000100 20130502 001 9999 00000100"),
                                      QStringLiteral("00000200 20130502 003 9999 00000100"),
                                      QStringLiteral("00000200 20130502 005 9999 00000100")}));
    // The row stays current after the refresh.
    EXPECT_EQ(desk->cds_F0150_s.FieldByName(QStringLiteral("abadnb")).AsString(), QStringLiteral("00000200"));
}

TEST_P(AttendDesk, ACashierActsForThemselvesWhateverRowIsTouched)
{
    Open(QStringLiteral("00000200"), QStringLiteral("이캐셔"), false);
    // The current and the touched row are both 00000100 now, yet the entry is stored for 00000200:
    // without IblAdd not even an absence follows the grid.
    Touch(QStringLiteral("00000100"));
    EXPECT_EQ(Act(desk->btn_Absence), QStringList());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("00000200 20130502 003 9999 00000200")});
}

TEST_P(AttendDesk, NoAnswerStoresNothingAndRefreshes)
{
    Open(QStringLiteral("00000200"), QStringLiteral("이캐셔"), false);
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrNo);
    Press(desk->btn_Office);
    EXPECT_TRUE(Entries().isEmpty());
    // The press is logged even though the answer was No; the failed call in the next test leaves
    // no such line.
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF638_AttendModify:출 근")));
}

TEST_P(AttendDesk, AFailedCallTellsTheStaff)
{
    Open(QStringLiteral("00000200"), QStringLiteral("이캐셔"), false);
    // Stopped only after Open, so that the board loads and just the button's call fails.
    StopHeadOffice();
    const QStringList shown = Act(desk->btn_Office);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("근태를 기록하지 못했습니다. 본사 연결을 확인해 주세요."));
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF638_AttendModify.UpsertAttention Error:")));
    EXPECT_FALSE(Home().Log().contains(QStringLiteral("TF638_AttendModify:출 근")));
}

// Records are someone's own by staff number: a namesake's row is not.
TEST_P(AttendDesk, ACashierOpensOnlyTheirOwnRecordsAndNoDaysOff)
{
    // Renamed before Open, so the board loads two rows called 이캐셔 and only the number tells them
    // apart.
    Exec(HeadDb(), QStringLiteral("UPDATE F0050 SET ABNAME = '이캐셔' WHERE UIADNB = '00000100'"));
    Open(QStringLiteral("00000200"), QStringLiteral("이캐셔"), false);
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    Press(desk->btn_SangSeList);   // nothing touched yet
    Touch(QStringLiteral("00000100"));
    Press(desk->btn_SangSeList);   // the namesake's row
    Press(desk->btn_Closed);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("이캐셔님만 선택 할수 있습니다"), QStringLiteral("이캐셔님만 선택 할수 있습니다"),
                           QStringLiteral("관리자가 아닙니다.")}));
}

TEST_P(AttendDesk, PagingMovesSixteenRowsAndStopsAtTheEnds)
{
    // The pattern gives eight digits like the other staff numbers: i = 5 becomes 90000005. With
    // the two staff already there the board has 32 rows.
    for (int i = 0; i < 30; ++i)
        Exec(HeadDb(), QStringLiteral("INSERT INTO F0050 (UICMCD, UIADNB, UIBUUT, ABNAME, CDNAME) VALUES ('9999', ?, '9999', ?, '직원')"),
             {QStringLiteral("9%1").arg(i, 7, 10, QChar(u'0')), QStringLiteral("직원%1").arg(i)});
    Open(QStringLiteral("00000100"), QStringLiteral("김매니저"), true);
    ASSERT_EQ(desk->cds_F0150_s.RecordCount(), 32);
    Press(desk->btn_AttendModifydown);
    EXPECT_EQ(desk->cds_F0150_s.RecNo(), 17);
    // From row 1 the first page led to 17. The next would be 33 and stops at 32, where the third
    // press stays; one page up is then 32 - 16 = 16.
    Press(desk->btn_AttendModifydown);
    Press(desk->btn_AttendModifydown);
    EXPECT_EQ(desk->cds_F0150_s.RecNo(), 32);
    Press(desk->btn_AttendModifyup);
    EXPECT_EQ(desk->cds_F0150_s.RecNo(), 16);
}

KV_DATABASE_TEST_SUITE(AttendDesk);

}  // namespace
