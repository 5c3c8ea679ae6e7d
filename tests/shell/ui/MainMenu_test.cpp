// The main menu's commands on a terminal working locally: logins and rights,
// the business-date choice, the store buttons, the past-day question and the
// guards of exit. Windows and questions are answered through ModalAnswers.
#include "shell/ChannelTestHome.h"

#include "controls/TavroTrnBtn.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/ModalAnswers.h"
#include "staff/Login.h"
#include "platform/ModalResult.h"
#include "shell/Processes.h"
#include "shell/ThreadTime.h"
#include "shell/ui/StartUpWindows.h"
#include "shell/ui/u201_Main.h"
#include "staff/ui/u501_Login.h"
#include "support/LocalProcedures.h"

#include <QFile>
#include <QTimer>
#include <QtTest/QTest>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Runs the main menu's commands against a test home with a local database and a settable clock.
// SetUp grants the four rights, sets the business date to the clock's date, fills the local
// database, then creates the login window before the menu. A test queues its answers first and
// then calls Press, which runs the command to its end. Afterwards it compares the questions and
// windows asked with what is expected, and checks gConfig, the database or the menu's visibility.
// gConfig is global, so SetUp assigns the values the tests build on before each one.
class MainMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        gConfig.localyn = QStringLiteral("1");
        gConfig.CnChkSerIn = false;
        // With "1" a command runs on the staff member already logged in; "0" makes it ask for a
        // login first, as APerCommandLoginThatFailsEndsTheCommand shows.
        gConfig.LoginPosition = QStringLiteral("1");
        gConfig.PosMode = u'2';
        // All four rights are granted here, so a test that withdraws one knows that a refusal
        // comes from that one alone.
        gConfig.PmsYAUG = gConfig.PmsHAUG = gConfig.PmsMAUG = gConfig.PmsTAUG = true;
        // The business date and the clock share 16 December, so the past-day question stays away
        // unless a test moves one of them.
        gConfig.StartDate = QDateTime(QDate(2026, 12, 16), QTime(0, 0));
        t.clock.time = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        ASSERT_TRUE(t.dm->LDB_Open(false));
        gConfig.CnLocalVer = 0;
        // The tables are brought up to date before the procedures are installed on the same
        // connection. TDMU gets the connection through a function and so asks for it when it needs
        // it.
        TDMU dmu([this] { return t.dm->LocalConnection(); }, [] { return true; });
        dmu.UpdateLocalTable();
        InstallSiteProcedures(t.dm->LocalConnection());
        // The fixture owns the login window; F501_Login only points to it. It is set before the
        // menu is built and outlives it.
        login = new TF501_Login;
        F501_Login = login;
        menu = std::make_unique<TF201_Main>();
    }
    void TearDown() override
    {
        // The menu goes first, while the login window still exists. The global is cleared last so
        // that no later test finds a deleted window.
        menu.reset();
        delete login;
        F501_Login = nullptr;
    }

    // Finds the button by its Tag anywhere below the menu and hands it straight to ButtonClick, so
    // a hidden or disabled button does not stop the call. FAIL leaves only this helper: the test
    // is marked as failed but goes on.
    void Press(int tag)
    {
        for (TTavroTrnBtn* b : menu->findChildren<TTavroTrnBtn*>())
            if (b->Tag == tag) {
                menu->ButtonClick(b);
                return;
            }
        FAIL() << "no button " << tag;
    }

    // Records a day row of the terminal in the local F4600.
    void DayState(const char* plmagu)
    {
        QSqlQuery q(t.dm->LocalConnection());
        // The row is dated by gConfig.StartDate, not by the clock, so a test that wants another
        // business date must set it before calling DayState.
        const QString date = gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
        q.prepare(QStringLiteral("INSERT INTO F4600 (PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLYEAR, PLMONTH, PLMAGU) "
                                 "VALUES ('9999', '9999', '99', ?, 1, ?, ?, ?)"));
        // The values follow the order of the question marks. For 16 December 2026 they are
        // 20261216, 2026 and 202612, then the state. In these tests "1" is an open day and "4" one
        // that is settled but not closed.
        for (const QVariant& v : QVariantList{date, date.left(4), date.left(6), QString::fromLatin1(plmagu)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // Declared first and therefore destroyed last, after the menu that works on its database.
    ChannelTestHome t;
    TF501_Login* login = nullptr;
    std::unique_ptr<TF201_Main> menu;
};

} // namespace

// Takes away one right at a time and expects two questions from the command: its own numbered
// refusal, then the offer to log in as someone else. No window may open, not even the login.
TEST_F(MainMenu, EachGuardedCommandRefusesWithoutItsRight)
{
    struct Case {
        int tag;
        // A pointer to the member lets one loop withdraw and restore a different right for each
        // case.
        bool TMyConfig::*right;
        const char* refusal;
    };
    const Case cases[] = {
        {TF201_Main::cmdSales, &TMyConfig::PmsYAUG, "권한이 없습니다100."},
        {TF201_Main::cmdSettings, &TMyConfig::PmsHAUG, "권한이 없습니다101."},
        {TF201_Main::cmdSettlement, &TMyConfig::PmsMAUG, "권한이 없습니다102."},
        {TF201_Main::cmdStatistics, &TMyConfig::PmsTAUG, "권한이 없습니다103."},
        {TF201_Main::cmdOpenStore, &TMyConfig::PmsYAUG, "권한이 없습니다104."},
        {TF201_Main::cmdCloseStore, &TMyConfig::PmsMAUG, "권한이 없습니다105."},
    };
    for (const Case& c : cases) {
        // A fresh script per case, since the comparison below expects exactly this case's two
        // messages.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrCancel);
        ModalAnswers::Push("PosDialog", mrNo);   // no other staff member logs in
        gConfig.*c.right = false;
        Press(c.tag);
        // Restored before the checks, so the next case again lacks only its own right.
        gConfig.*c.right = true;
        EXPECT_EQ(ModalAnswers::AskedMessages(),
                  (QStringList{QString::fromUtf8(c.refusal), QStringLiteral("다른 직원으로 로그인하시겠습니까?")}))
            << c.tag;
        EXPECT_TRUE(ModalAnswers::AskedWindows().isEmpty()) << c.tag;
    }
}

// A cancelled login must bring the failure message and nothing else: the settings window does not
// appear among the windows asked. The login window was opened in cashier mode, unlike the
// temporary mode that attendance uses.
TEST_F(MainMenu, APerCommandLoginThatFailsEndsTheCommand)
{
    gConfig.LoginPosition = QStringLiteral("0");
    ModalAnswers::Script script;
    ModalAnswers::Push("TF501_Login", mrCancel);
    ModalAnswers::Push("PosDialog", mrCancel);
    Press(TF201_Main::cmdSettings);
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{"TF501_Login"});
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"로그인에 실패했습니다."});
    EXPECT_EQ(login->piLoginMod, lmCashier);
}

// The desk gets the staff member of the login just made, and that login
// stays in force as the temporary user after the desk closes.
TEST_F(MainMenu, AttendanceFillsTheDeskFromItsLoginAndKeepsTheLogin)
{
    // Captured by reference in the answer below, so it has to live until Press has returned.
    TStaffLogin who{QStringLiteral("00000100"), QStringLiteral("김매니저"), {}};
    who.rights[9] = true;   // U
    QString number, name;
    bool add = false;
    ModalAnswers::Script script;
    // The answer does the work of a successful login: it applies the staff member as temporary
    // user before mrOk is returned.
    ModalAnswers::Push("TF501_Login", mrOk, [&who](QObject*) { ApplyStaffLogin(who, lmTemporary); });
    // The desk's fields are copied out while the window is being answered, because the menu's
    // command may have let go of it once Press returns. The ASSERT leaves only this function, not
    // the test.
    ModalAnswers::Push("TF638_AttendModify", mrOk, [&](QObject* w) {
        auto* desk = qobject_cast<TF638_AttendModify*>(w);
        ASSERT_NE(desk, nullptr);
        number = desk->Edit3;
        add = desk->IblAdd;
        name = desk->Label3;
    });
    Press(TF201_Main::cmdAttendance);
    EXPECT_EQ(ModalAnswers::AskedWindows(), (QStringList{"TF501_Login", "TF638_AttendModify"}));
    EXPECT_EQ(login->piLoginMod, lmTemporary);
    EXPECT_EQ(number, who.UIADNB);
    EXPECT_EQ(name, who.ABNAME);
    EXPECT_TRUE(add);
    EXPECT_EQ(gConfig.CnTempID, who.UIADNB);
    EXPECT_TRUE(gConfig.PmtUAUG);
    // The command leaves the temporary login in force, so the test has to end it itself.
    t.dm->UnCheckLogin();
}

// Without a login the command stops after the message: the desk is not asked for and no temporary
// user is left behind.
TEST_F(MainMenu, AFailedAttendanceLoginOpensNoDesk)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("TF501_Login", mrCancel);
    ModalAnswers::Push("PosDialog", mrOk);
    Press(TF201_Main::cmdAttendance);
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{"TF501_Login"});
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"로그인에 실패했습니다."});
    EXPECT_TRUE(gConfig.CnTempID.isEmpty());
}

// The companion program starts with the menu and goes with it, however the
// menu closes.
TEST_F(MainMenu, TheCompanionProgramGoesWithTheMenu)
{
    const QString companion = QStringLiteral("companion.sh");
    QFile script(t.Home() + companion);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // With exec the sleep takes over the shell's process id, so ending that one process leaves no
    // child running. The 60 seconds only need to outlast the test.
    script.write("#!/bin/sh\nexec sleep 60\n");
    script.close();
    // The program is started as a file of its own and needs the execute right.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // gInstall is global, so the whole of it is kept and put back at the end.
    const TInstallSettings savedInstall = gInstall;
    gInstall.CompanionProgram = companion;

    menu->show();
    EXPECT_GT(StartedProgramId(companion), 0);
    menu->close();
    // -1 means that no such program is running any more.
    EXPECT_EQ(StartedProgramId(companion), -1);
    gInstall = savedInstall;
}

// Every online check shows its outcome on the sale screen's two marks.
TEST_F(MainMenu, TheSaleScreensMarksFollowTheOnlineCheck)
{
    auto* sale = new TF601_Sale;
    // Set before the menu is shown, so that the sale screen is there when the first check reports
    // its outcome.
    F601_Sale = sale;
    menu->show();
    ASSERT_TRUE(gShowOnlineState);
    // The error comes before and after the reply, so the marks are checked in both directions of
    // change while no head office is known.
    for (const TPingResult echo : {TPingResult::Error, TPingResult::Reply, TPingResult::Error}) {
        t.echoResult = echo;
        gTimeCheck->timechk();
        // A reply makes the terminal online only with a head office that knows it: none here.
        EXPECT_FALSE(sale->img_Cn->isVisibleTo(sale));
        EXPECT_TRUE(sale->img_Cn2->isVisibleTo(sale));
    }
    // Now both conditions hold: the head office's database is open and the echo replies. Only then
    // do the marks change over.
    t.StartHeadOffice();
    ASSERT_TRUE(t.dm->SDB_Open());
    t.echoResult = TPingResult::Reply;
    gTimeCheck->timechk();
    EXPECT_TRUE(sale->img_Cn->isVisibleTo(sale));
    EXPECT_FALSE(sale->img_Cn2->isVisibleTo(sale));
    t.echoResult = TPingResult::Error;
    gTimeCheck->timechk();
    EXPECT_FALSE(sale->img_Cn->isVisibleTo(sale));
    EXPECT_TRUE(sale->img_Cn2->isVisibleTo(sale));

    // Closing the menu removes gShowOnlineState. The sale screen is deleted only after that, so no
    // check can reach it any more.
    menu->close();
    EXPECT_FALSE(gShowOnlineState);
    F601_Sale = nullptr;
    delete sale;
}

// With pbPushed set, settings and sales do nothing at all: no window is asked for, and the empty
// list of missing answers shows that no question went unanswered either. Exit still closes the
// menu.
TEST_F(MainMenu, NothingButExitStartsDuringASellingSession)
{
    menu->pbPushed = true;
    ModalAnswers::Script script;
    Press(TF201_Main::cmdSettings);
    Press(TF201_Main::cmdSales);
    EXPECT_TRUE(ModalAnswers::AskedWindows().isEmpty());
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
    menu->show();
    Press(TF201_Main::cmdExit);
    EXPECT_FALSE(menu->isVisible());
}

// State "4" means settled but not closed. No keeps the menu open, Yes closes it, so the same
// command is given twice within one script.
TEST_F(MainMenu, ExitAsksWhileTheClosingSettlementWaitsForTheStoreClose)
{
    DayState("4");
    menu->show();
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrNo);
    Press(TF201_Main::cmdExit);
    EXPECT_TRUE(menu->isVisible());
    ModalAnswers::Push("PosDialog", mrYes);
    Press(TF201_Main::cmdExit);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(ModalAnswers::AskedMessages().value(0), QStringLiteral("아직 폐점되지 않았습니다. 계속 진행하시겠습니까?"));
}

// With PosMode '3' both store buttons bring the same message and go no further.
TEST_F(MainMenu, OrderTerminalsNeitherOpenNorClose)
{
    gConfig.PosMode = u'3';
    for (int tag : {TF201_Main::cmdOpenStore, TF201_Main::cmdCloseStore}) {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrCancel);
        Press(tag);
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"주문포스는 개점하지 않고 사용가능합니다."});
    }
}

// Follows an opening through all four answers. The clock stands at 16 December, so choosing
// yesterday must give the 15th, both in the confirming question and in the stored row.
TEST_F(MainMenu, OpeningTheStoreChoosesTheDateAndRecordsTheFloat)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);      // 개점 하시겠습니까?
    ModalAnswers::Push("TF405_Dialog", mrYes);   // yesterday
    ModalAnswers::Push("PosDialog", mrYes);      // 개시일은 ...
    ModalAnswers::Push("TF609_StartCash", mrOk);
    Press(TF201_Main::cmdOpenStore);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{"개점 하시겠습니까?", "개시일은  2026-12-15 입니다"}));
    EXPECT_TRUE(gConfig.StoreOpen);
    QSqlQuery q(t.dm->LocalConnection());
    // Read back from the table, because the date has to be in the local database and not just in
    // gConfig.
    ASSERT_TRUE(q.exec("SELECT STARTDATE FROM STARTDATE WHERE CNCMCD = '9999' AND CNPOID = '99'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDateTime().date(), QDate(2026, 12, 15));
}

// No to the confirming question must end the opening before the start cash window. Nothing pending
// means that all three answers were used, so the command did get that far; the log shows no entry
// of the menu.
TEST_F(MainMenu, AnsweringNoToTheDateEndsTheOpeningSilently)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    ModalAnswers::Push("TF405_Dialog", mrOk);
    ModalAnswers::Push("PosDialog", mrNo);
    Press(TF201_Main::cmdOpenStore);
    EXPECT_EQ(ModalAnswers::Pending(), 0);
    EXPECT_FALSE(ModalAnswers::AskedWindows().contains("TF609_StartCash"));
    EXPECT_FALSE(t.Log().contains("TF201_Main:"));
}

// Without a day row the open button is offered; with a row in state "1" the close button takes its
// place. OpenStore is called again because the buttons change only when it looks at the day anew.
TEST_F(MainMenu, StoreButtonsFollowTheDay)
{
    menu->OpenStore(false);
    EXPECT_TRUE(menu->btn_OpenStore->isVisibleTo(menu.get()));
    EXPECT_FALSE(menu->btn_CloseStore->isVisibleTo(menu.get()));
    DayState("1");
    menu->OpenStore(false);
    EXPECT_FALSE(menu->btn_OpenStore->isVisibleTo(menu.get()));
    EXPECT_TRUE(menu->btn_CloseStore->isVisibleTo(menu.get()));
    // Saves a picture of the menu only when the variable names a directory; an ordinary run writes
    // nothing.
    if (const QByteArray dir = qgetenv("KV_GALLERY_DIR"); !dir.isEmpty())
        menu->grab().save(QString::fromLocal8Bit(dir) + "/main_menu.png");
}

// Checks both sides of the limit: at 06:59:59 the sales command does not begin with the question,
// at 07:00:00 it does. The business date is moved back before DayState so that the row carries the
// 15th too.
TEST_F(MainMenu, APastBusinessDayIsQuestionedFromSevenOClock)
{
    gConfig.StartDate = QDateTime(QDate(2026, 12, 15), QTime(0, 0));
    DayState("1");
    for (const auto& [time, asked] : {std::pair{QTime(6, 59, 59), false}, std::pair{QTime(7, 0, 0), true}}) {
        t.clock.time = QDateTime(QDate(2026, 12, 16), time);
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);   // the settlement question, or nothing
        ModalAnswers::Push("PosDialog", mrNo);    // the settlement's date question
        Press(TF201_Main::cmdSales);
        // value(0) gives an empty string when nothing was asked, which counts as not asked instead
        // of failing on the index.
        const QString first = ModalAnswers::AskedMessages().value(0);
        EXPECT_EQ(first.startsWith(QStringLiteral("매출일자가 2026-12-15일 입니다. ")), asked)
            << time.toString().toStdString() << " " << first.toStdString();
    }
}

// In state "1" closing is refused and the menu stays. In state "4" it asks once, closes the day
// and takes the menu down with it.
TEST_F(MainMenu, TheStoreClosesOnlyAfterItsSettlement)
{
    DayState("1");
    menu->show();
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        Press(TF201_Main::cmdCloseStore);
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"정산이 되지 않았습니다. 정산 후 다시 폐점해주세요."});
        EXPECT_TRUE(menu->isVisible());
    }
    QSqlQuery q(t.dm->LocalConnection());
    // Puts the day into the settled state directly, without running a settlement.
    ASSERT_TRUE(q.exec("UPDATE F4600 SET PLMAGU = '4'"));
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    Press(TF201_Main::cmdCloseStore);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{"폐점 하시겠습니까?\r확인후 자동으로 프로그램이 종료 됩니다."});
    EXPECT_FALSE(t.dm->lf_isopenstore());
    EXPECT_FALSE(gConfig.StoreOpen);
    EXPECT_FALSE(menu->isVisible()) << "closing the store ends the program";
}

// A cancelled login ends in a message and the transfer window stays away. After a login with the
// manager's right the window opens, and the temporary user is gone when it closes, whereas
// attendance keeps its login.
TEST_F(MainMenu, TheDataTransferAsksForAManager)
{
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("TF501_Login", mrCancel);
        ModalAnswers::Push("PosDialog", mrOk);
        Press(TF201_Main::cmdTransfer);
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"로그인 해주세요."});
        EXPECT_FALSE(ModalAnswers::AskedWindows().contains("TF691ser_dn"));
    }
    ModalAnswers::Script script;
    ModalAnswers::Push("TF501_Login", mrOk, [](QObject*) {
        gConfig.CnTempID = QStringLiteral("100");
        gConfig.PmtMAUG = true;
    });
    ModalAnswers::Push("TF691ser_dn", mrOk);
    Press(TF201_Main::cmdTransfer);
    EXPECT_EQ(ModalAnswers::AskedWindows(), (QStringList{"TF501_Login", "TF691ser_dn"}));
    EXPECT_TRUE(gConfig.CnTempID.isEmpty()) << "the manager's login ends with the screen";
}

// The table map's failed refresh sets pbLc: while the program is active the
// clock tells the staff, reopens the local database and clears the flag; a
// reopening that fails says so and keeps the flag for the next tick.
TEST_F(MainMenu, TheClockRestoresALostLocalDatabase)
{
    menu->show();
    menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    // The ticks are given by hand from here on; a real one in between would ask questions that the
    // scripts do not expect.
    menu->Timer1->stop();
    const QString lost = QStringLiteral("메인 포스와의 연결이 끊어졌습니다. 메인 포스 전원과 공유기를 확인하세요. "
                                        "확인 버튼을 누르시면 연결을 시도합니다.");

    menu->pbLc = true;
    const QString name = gConfig.CnLocalDBName;
    gConfig.CnLocalDBName = QStringLiteral("no/file");   // the database cannot be reached
    {
        ModalAnswers::Script script;
        // Two answers for each tick: the notice of the lost connection, then the outcome of
        // reopening.
        ModalAnswers::Push("PosDialog", mrOk);
        ModalAnswers::Push("PosDialog", mrOk);
        menu->Timer1Timer();
        EXPECT_EQ(ModalAnswers::AskedMessages(), (QStringList{lost, QStringLiteral("메인 포스와 연결에 실패했습니다.")}));
    }
    EXPECT_TRUE(menu->pbLc);
    EXPECT_TRUE(t.Log().contains(QStringLiteral("TF201_Main.Timer1Timer(LC) Error:")));

    gConfig.CnLocalDBName = name;
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        ModalAnswers::Push("PosDialog", mrOk);
        menu->Timer1Timer();
        EXPECT_EQ(ModalAnswers::AskedMessages(), (QStringList{lost, QStringLiteral("정상적으로 연결되었습니다.")}));
    }
    EXPECT_FALSE(menu->pbLc);
    EXPECT_TRUE(t.dm->LocalConnection().isOpen());
    menu->Timer1->stop();
}
