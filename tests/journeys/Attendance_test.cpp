// The staff clock from the main menu ("근 태") and from the sale screen
// ("직원관리"): a login, the attendance desk, an arrival stored at the head
// office, and a second arrival refused.
#include "Journey.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace {

class Attendance : public Journey {
protected:
    // The opener (근 태 on the main menu unless named) and the login it asks for.
    void OpenDesk(const QString& id, const QString& password,
                  const QString& opener = QStringLiteral("F201_Main/TavroTrnBtn10"))
    {
        till.Press(opener);
        ASSERT_TRUE(till.Shows(QStringLiteral("TF501_Login"))) << opener.toStdString() << " asks for no login";
        TypeLogin(QStringLiteral("TF501_Login"), id, password);
        ASSERT_TRUE(till.Shows(QStringLiteral("F638_AttendModify"), 20000)) << "no attendance desk after the login";
    }

    TRows Arrivals()
    {
        return office.Rows(QStringLiteral("SELECT EIADNB, EIDATE, EIKUNT, EIWORK, EIPGID FROM F0150 "
                                          "WHERE EIKUNT = '001' AND EIDATE = ?"),
                           {QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))});
    }
};

TEST_F(Attendance, ACashierClocksInOnceAtTheHeadOffice)
{
    StartTill();
    LogIn();
    OpenDesk(QStringLiteral("200"), QStringLiteral("5678"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F638_AttendModify/Label3"), QStringLiteral("이캐셔")));

    till.Press(QStringLiteral("F638_AttendModify/btn_Office"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("출근 하시겠습니까? ")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    const TRows stored = Eventually([this] { return Arrivals(); });
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value(QStringLiteral("EIADNB")).toString(), QStringLiteral("00000200"));
    EXPECT_EQ(stored.first().value(QStringLiteral("EIWORK")).toString(), QStringLiteral("00000200"));
    EXPECT_EQ(stored.first().value(QStringLiteral("EIPGID")).toString(), QStringLiteral("F638_AttendModify"));

    // Again: the head office refuses, the staff are told, nothing more is stored.
    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
    till.Press(QStringLiteral("F638_AttendModify/btn_Office"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_Dialog")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("이미 출근 하셨습니다")))
        << till.Log().toStdString();
    EXPECT_EQ(Arrivals().size(), 1);

    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog"), 10000));
    till.Press(QStringLiteral("F638_AttendModify/btnClose"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F638_AttendModify")));
}

TEST_F(Attendance, TheSaleScreensStaffCommandOpensTheDeskForWhoeverLogsIn)
{
    StartTill();
    LogIn();
    OpenSales();
    OpenDesk(QStringLiteral("200"), QStringLiteral("5678"), QStringLiteral("F601_Sale/text=직원관리"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F638_AttendModify/Label3"), QStringLiteral("이캐셔")));
    till.Press(QStringLiteral("F638_AttendModify/btn_Office"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("출근 하시겠습니까? ")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    const TRows stored = Eventually([this] { return Arrivals(); });
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value(QStringLiteral("EIADNB")).toString(), QStringLiteral("00000200"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog"), 10000));
    till.Press(QStringLiteral("F638_AttendModify/btnClose"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F638_AttendModify")));
    EXPECT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    EXPECT_TRUE(till.Log().contains(QStringLiteral("직원관리")));
}

// The manager books days off for a staff member from the desk (yesterday and
// today, as the window proposes) and takes one back.
TEST_F(Attendance, TheManagerBooksDaysOffAndTakesOneBack)
{
    StartTill();
    LogIn();
    OpenDesk(QStringLiteral("100"), QStringLiteral("1234"));
    till.Press(QStringLiteral("F638_AttendModify/btn_Closed"));   // 휴 무
    ASSERT_TRUE(till.Shows(QStringLiteral("F680_Vacamng"))) << till.Windows().join(u", ").toStdString();
    const QString staff = QStringLiteral("F680_Vacamng/grid_Vacamng1");
    ASSERT_TRUE(till.Text(staff).contains(QStringLiteral("이캐셔"))) << till.Text(staff).toStdString();
    const int row = int(till.Text(staff).split(u'\n').indexOf(QRegularExpression(QStringLiteral(".*이캐셔.*"))));
    till.Press(staff, QPoint(60, 35 + row * 27));
    till.Press(QStringLiteral("F680_Vacamng/btn_VacationAccount"));   // 휴무등록
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_Dialog/btn_Yes")));
    EXPECT_TRUE(till.Text(QStringLiteral("TF401_Dialog/lb_Message")).endsWith(QStringLiteral("까지 등록 하시겠습니까?")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    const auto daysOff = [this] {
        return office.Rows(QStringLiteral("SELECT EIDATE, EIPGID FROM F0150 WHERE EIKUNT = '009' ORDER BY EIDATE"));
    };
    const TRows booked = Eventually([&] { return daysOff().size() == 2 ? daysOff() : TRows{}; });
    ASSERT_EQ(booked.size(), 2) << "yesterday and today";
    EXPECT_EQ(booked[1].value(QStringLiteral("EIDATE")).toString(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(booked[0].value(QStringLiteral("EIPGID")).toString(), QStringLiteral("F680_Vacamng"));
    EXPECT_EQ(office.Count(QStringLiteral("F0150"), QStringLiteral("EIKUNT = '009' AND EIADNB LIKE '%200'")), 2)
        << "booked for the cashier";

    till.Press(QStringLiteral("F680_Vacamng/grid_Vacamng2"), QPoint(60, 35));
    till.Press(QStringLiteral("F680_Vacamng/btn_VacationCancel"));   // 휴무삭제
    Confirm(QStringLiteral("삭제 하시겠습니까?"));
    EXPECT_EQ(Eventually([&] { return daysOff().size() == 1 ? daysOff() : TRows{}; }).size(), 1);
    till.Press(QStringLiteral("F680_Vacamng/btnClose"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F680_Vacamng")));
}

// The manager clocks in, then corrects the arrival's time in the record's
// details by an hour; the head office keeps the corrected time.
TEST_F(Attendance, TheManagerCorrectsAnArrivalTimeInTheDetails)
{
    StartTill();
    LogIn();
    OpenDesk(QStringLiteral("100"), QStringLiteral("1234"));
    till.Press(QStringLiteral("F638_AttendModify/btn_Office"));
    Confirm(QStringLiteral("출근 하시겠습니까? "));
    const auto arrival = [this] {
        return office.Rows(QStringLiteral("SELECT EITIME, EIPGID FROM F0150 WHERE EIKUNT = '001' AND EIADNB = '00000100' "
                                          "AND EIDATE = ?"),
                           {QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))});
    };
    const TRows before = Eventually(arrival);
    ASSERT_EQ(before.size(), 1);
    const QTime clocked = before[0].value(QStringLiteral("EITIME")).toDateTime().time();
    ASSERT_TRUE(clocked.isValid()) << before[0].value(QStringLiteral("EITIME")).toString().toStdString();

    const QString desk = QStringLiteral("F638_AttendModify/grid_AttendModify");
    const int row = int(till.Text(desk).split(u'\n').indexOf(QRegularExpression(QStringLiteral(".*김매니저.*"))));
    ASSERT_GE(row, 0) << till.Text(desk).toStdString();
    till.Press(desk, QPoint(40, 35 + row * 27));
    till.Press(QStringLiteral("F638_AttendModify/btn_SangSeList"));   // 상세내역
    ASSERT_TRUE(till.Shows(QStringLiteral("F637_DiligenceDetailsEdit"))) << till.Windows().join(u", ").toStdString();
    const QString details = QStringLiteral("F637_DiligenceDetailsEdit/grid_DiligenceDetails");
    const QDeadlineTimer listed(10000);
    while (till.Text(details).isEmpty() && !listed.hasExpired())
        QThread::msleep(100);
    ASSERT_FALSE(till.Text(details).isEmpty()) << "the details list nothing";
    till.Press(details, QPoint(40, 35));   // the arrival's start side
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F637_DiligenceDetailsEdit/lab_Alrim"), QStringLiteral("리스트 선택")));
    // An hour later, or earlier late in the day (the time does not wrap).
    const bool later = clocked.hour() < 12;
    till.Press(QStringLiteral("F637_DiligenceDetailsEdit/Time1"), QPoint(12, 20));   // the hour
    till.Key(later ? QStringLiteral("Up") : QStringLiteral("Down"), QStringLiteral("F637_DiligenceDetailsEdit/Time1"));
    till.Press(QStringLiteral("F637_DiligenceDetailsEdit/btn_Edit"));   // 수 정
    Confirm(QStringLiteral("근태 상세내역을 수정 하시겠습니까?"));
    const TRows after = Eventually([&] {
        const TRows rows = arrival();
        return rows.size() == 1 && rows[0].value(QStringLiteral("EITIME")).toDateTime().time().hour() != clocked.hour()
                   ? rows
                   : TRows{};
    });
    ASSERT_EQ(after.size(), 1) << "the correction is not stored";
    EXPECT_EQ(after[0].value(QStringLiteral("EITIME")).toDateTime().time().hour(), clocked.hour() + (later ? 1 : -1));
    EXPECT_EQ(after[0].value(QStringLiteral("EITIME")).toDateTime().time().minute(), clocked.minute());
}

}  // namespace
