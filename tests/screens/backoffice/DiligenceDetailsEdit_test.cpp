// A staff member's attendance pairs against the head-office stand-in: the
// pairs as the head office makes them, adding an entry, a manager moving one
// side of a pair, deleting pairs with and without an end, and the refusals.
#include "screens/backoffice/u637_DiligenceDetailsEdit.h"

#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/QStringPrinter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest/QTest>

#include <iostream>

namespace {

// SetUp stores three entries of staff 00000200 for 1 May and grants the right to edit. A test then
// opens the screen, works its buttons and checks the outcome in the listed pairs, through Pairs,
// or in table F0150, through Stored. Kind 001 pairs with 002 and 006 with 011, so the stored
// entries make one full pair and one start without end. Open must come before anything that uses
// the screen.
class AttendanceRecords : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UsePath(TPath::HeadOffice);
        gConfig.PmtUAUG = true;
        // 이캐셔 on the 1st: in 09:00, out 18:00; went out at 13:00 and never came back.
        Entry(1, QStringLiteral("001"), QStringLiteral("2013-05-01 09:00:00"));
        Entry(2, QStringLiteral("006"), QStringLiteral("2013-05-01 13:00:00"));
        Entry(3, QStringLiteral("002"), QStringLiteral("2013-05-01 18:00:00"));
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "The daily log:\n" << Home().Log().toStdString();
        screen.reset();
        // gConfig outlives the test, so the right is taken back here or it would leak into the
        // tests that follow.
        gConfig.PmtUAUG = false;
        BusinessDayTest::TearDown();
    }

    void Entry(int seq, const QString& kind, const QString& time)
    {
        // EIDATE is cut from the time, so the two can't disagree: "2013-05-01 09:00:00" gives
        // "2013-05-01" and then "20130501".
        Exec(HeadDb(),
             QStringLiteral("INSERT INTO F0150 (EICMCD, EIADNB, EIDATE, EISEQ, EIBUUT, EIKUNT, EITIME) "
                            "VALUES ('9999', '00000200', ?, ?, '9999', ?, ?)"),
             {time.left(10).remove(u'-'), seq, kind, time});
    }

    void Open()
    {
        // Staff number and range are set before show(); 1 to 10 May takes in the entries of SetUp.
        screen = std::make_unique<TF637_DiligenceDetailsEdit>();
        screen->Adnb = QStringLiteral("00000200");
        screen->ltimedate1 = QDate(2013, 5, 1);
        screen->ltimedate2 = QDate(2013, 5, 10);
        screen->show();
    }

    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The buttons are told apart by their Tag property. A tag that no button has gives nullptr,
    // which Press doesn't check.
    QPushButton* Kind(int tag)
    {
        for (QPushButton* b : screen->kindButtons)
            if (b->property("Tag").toInt() == tag)
                return b;
        return nullptr;
    }

    QStringList Pairs()
    {
        QStringList out;
        // Walking the rows moves the current record, so First() afterwards puts it back on the
        // first pair, and a delete or edit after Pairs acts on that row. Blank end fields leave
        // the slash followed by three spaces.
        for (screen->vtb_Dide.First(); !screen->vtb_Dide.Eof(); screen->vtb_Dide.Next()) {
            const auto f = [this](const char* n) { return screen->vtb_Dide.FieldByName(QLatin1String(n)).AsString(); };
            out << f("sdate") + u' ' + f("stime") + u' ' + f("stkunt_name") + QStringLiteral(" / ") + f("edate") + u' '
                       + f("etime") + u' ' + f("edkunt_name");
        }
        screen->vtb_Dide.First();
        return out;
    }

    QString Stored(const QString& sql) { return Scalar(HeadDb(), sql).toString(); }

    std::unique_ptr<TF637_DiligenceDetailsEdit> screen;
};

TEST_P(AttendanceRecords, ShowsThePairsAndBlankEndsForAStartWithoutEnd)
{
    Open();
    EXPECT_EQ(Pairs(), (QStringList{QStringLiteral("2013-05-01 09:00:00 출근 / 2013-05-01 18:00:00 퇴근"),
                                    QStringLiteral("2013-05-01 13:00:00 외출 /   ")}));
    EXPECT_EQ(screen->ComboBox1, (QStringList{QStringLiteral("9998"), QStringLiteral("9999")}));
    screen->Search();
    EXPECT_EQ(screen->combo_Client1->count(), 2);   // refreshed, not doubled
}

TEST_P(AttendanceRecords, AManagerMovesTheEndOfAPair)
{
    Open();
    // Column 5 picks the end side of the current row and loads its time, 18:00, and its unit,
    // 9999, for editing. The edit then writes that side alone.
    screen->grid_DiligenceDetailsMouseUp(5);   // the end time of the first pair
    EXPECT_EQ(screen->Time1->time(), QTime(18, 0));
    EXPECT_EQ(screen->Edit1, QStringLiteral("9999"));
    screen->Time1->setTime(QTime(19, 30));
    // Another store is beyond the terminal's scope at the head office: the same unit.
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    Press(screen->btn_Edit);
    EXPECT_TRUE(Stored(QStringLiteral("SELECT EITIME FROM F0150 WHERE EIKUNT = '002' AND EIADNB = '00000200' AND EIDATE LIKE '2013%'"))
                    .contains(QLatin1String("19:30:00")));
    EXPECT_EQ(Pairs().first(), QStringLiteral("2013-05-01 09:00:00 출근 / 2013-05-01 19:30:00 퇴근"));
    // The start stays as it was.
    EXPECT_TRUE(Stored(QStringLiteral("SELECT EITIME FROM F0150 WHERE EIKUNT = '001' AND EIADNB = '00000200' AND EIDATE LIKE '2013%'"))
                    .contains(QLatin1String("09:00:00")));
}

TEST_P(AttendanceRecords, AnEditBeforeATouchIsRefused)
{
    Open();
    // No cell was touched, so no side of a pair is chosen; the refusal comes at once, without the
    // Yes/No question.
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    Press(screen->btn_Edit);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("수정할 내역을 선택해 주세요.")});
}

TEST_P(AttendanceRecords, DeletesAPairAndAStartWithoutEnd)
{
    Open();
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    ModalAnswers::Push("PosDialog", mrYes);
    // Makes the lone 006 the current row. Its delete takes one entry, 3 to 2; after the refresh
    // the full pair is current, and the second delete takes both of its entries, 2 to 0. Each
    // delete asks once.
    ASSERT_TRUE(screen->vtb_Dide.Locate(QStringLiteral("stkunt"), QStringLiteral("006")));
    Press(screen->btn_Del);   // OPTION 1: the lone start
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F0150 WHERE EIADNB = '00000200' AND EIDATE LIKE '2013%'")), QStringLiteral("2"));
    Press(screen->btn_Del);   // the first row: the whole pair
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F0150 WHERE EIADNB = '00000200' AND EIDATE LIKE '2013%'")), QStringLiteral("0"));
    EXPECT_TRUE(Pairs().isEmpty());
}

TEST_P(AttendanceRecords, AddsAnEntryWithTimeAndUnit)
{
    Open();
    // The checks run in a fixed order, time, unit, then the question: the first press lacks both
    // and names only the time, the second has 14:00 but no unit, the third is asked and answered
    // Yes.
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrYes);
    Press(Kind(638307));   // no time
    screen->Time1->setTime(QTime(14, 0));
    Press(Kind(638307));   // no unit
    screen->Date1->setDate(QDate(2013, 5, 1));
    screen->combo_Client1->setCurrentIndex(1);
    Press(Kind(638307));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("복귀 시간을 입력해 주세요!"), QStringLiteral("복귀하실 사업단위를 선택해 주세요!"),
                           QStringLiteral("복귀 시간을 등록 하시겠습니까? ")}));
    // The return at 14:00 closes the pair that had only its start at 13:00.
    EXPECT_EQ(Pairs().last(), QStringLiteral("2013-05-01 13:00:00 외출 / 2013-05-01 14:00:00 복귀"));
    // EIWORK names the one who made the entry, KIM01, not the staff member it is for.
    EXPECT_EQ(Stored(QStringLiteral("SELECT EIWORK FROM F0150 WHERE EIKUNT = '011'")), QStringLiteral("KIM01"));
}

TEST_P(AttendanceRecords, WithoutTheRightNothingChanges)
{
    gConfig.PmtUAUG = false;
    Open();
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    // Time and unit are filled in, so that neither can be the reason for the refusal. The three
    // presses give two messages: one of the buttons does nothing and says nothing.
    screen->Time1->setTime(QTime(14, 0));
    screen->combo_Client1->setCurrentIndex(1);
    Press(Kind(638301));
    Press(screen->btn_Edit);
    Press(screen->btn_Del);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("근태수정 권한이 없습니다."), QStringLiteral("근태수정 권한이 없습니다.")}));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F0150 WHERE EIADNB = '00000200' AND EIDATE LIKE '2013%'")), QStringLiteral("3"));
}

KV_DATABASE_TEST_SUITE(AttendanceRecords);

}  // namespace
