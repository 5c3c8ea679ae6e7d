// The sale screen's small commands as the cashier presses them: the line
// mark, the on-screen keyboard switch, minimising, the idle count that
// restarts the companion program, remote support, a course changed through
// the quantity key, and a restored order ended at once.
#include "SaleEndFixture.h"

#include "config/InstallSettings.h"
#include "controls/TavroGrid.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "screens/sale/dialogs/u612_CourceModify.h"
#include "screens/sale/SaleTopBar.h"
#include "platform/ModalResult.h"
#include "shell/Processes.h"
#include "platform/uKV_Common.h"
#include "staff/ui/u403_keyboard.h"

#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Catches what would go to the desktop's web browser.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they came; the test empties the list before each case.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices finds this slot by the name "Open" at run time, so it must stay a slot
    // taking a QUrl, and renaming it means changing the strings passed to setUrlHandler.
    void Open(const QUrl& url) { opened << url; }
};

// Presses the small commands on a real sale screen and reads the outcome from the controls, the
// bill tables and the log. Commands with a button of their own are tapped directly; the others go
// through Run.
class SaleSmallCommands : public SaleEndTest {
protected:
    // Presses a command as the sub menu's first button carries it.
    void Run(int tag, const QString& caption)
    {
        gConfig.fbst[0] = tag;
        gConfig.fbsn[0] = caption;
        // The menu is rebuilt before the click so that the first button carries the new tag.
        ASSERT_TRUE(Sale().SpreadMenuBtns());
        Sale().tibMenuBtnClick(Sale().ttb_Sub[0]);
    }

    // Looks for a whole log line, so part of a caption doesn't count.
    bool Logged(const QString& caption) { return LogLines().contains(QStringLiteral("F601_Sale:") + caption); }
};

TEST_P(SaleSmallCommands, TheLineMarkUnderlinesTheCurrentLineAndTakesItOffAgain)
{
    TTavroImgBtn* mark = Sale().btn_rowLineAdd;
    mark->show();
    Tap(mark);   // an empty bill: nothing to mark
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty());

    Sell({"000001", "000004"});
    // The mark goes on the table's current line, so each Locate in this test picks the line to be
    // marked or read.
    ASSERT_TRUE(DM->vtb_DTL.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000001")));
    Tap(mark);
    EXPECT_TRUE(DM->vtb_DTL.FieldByName(QStringLiteral("RES_LINE_CHK")).AsBoolean());
    ASSERT_TRUE(DM->vtb_DTL.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000004")));
    EXPECT_FALSE(DM->vtb_DTL.FieldByName(QStringLiteral("RES_LINE_CHK")).AsBoolean()) << "only the current line";
    ASSERT_TRUE(DM->vtb_DTL.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000001")));
    // The second tap on the same line takes the mark off: the button toggles.
    Tap(mark);
    EXPECT_FALSE(DM->vtb_DTL.FieldByName(QStringLiteral("RES_LINE_CHK")).AsBoolean());
    EXPECT_FALSE(Logged(mark->Caption())) << "the mark leaves no trail";
}

TEST_P(SaleSmallCommands, TheKeyboardSwitchShowsTheKeyboardUnderTheScreenAndClosesIt)
{
    TF403_keyboard keyboard;
    TF403_keyboard* saved = F403_keyboard;
    // The screen reaches the keyboard through this global pointer, which is put back at the end
    // before the local keyboard is destroyed.
    F403_keyboard = &keyboard;
    auto* button = Sale().findChild<TTavroImgBtn*>(QStringLiteral("btn_KeyBoard7"));
    ASSERT_TRUE(button);
    Sale().move(0, 0);

    Tap(button);
    EXPECT_TRUE(keyboard.isVisible());
    // The keyboard sits 528 pixels below the top of the screen; with the screen moved to 0, 0 that
    // should be the point 0, 528.
    EXPECT_EQ(keyboard.pos(), QPoint(Sale().x(), Sale().y() + 528));
    EXPECT_EQ(keyboard.pCurrForm.data(), &Sale());
    EXPECT_TRUE(button->Down());
    // Group index 100 goes with the pressed state and 0 with the released one, so both change
    // together.
    EXPECT_EQ(button->GroupIndex(), 100);

    Tap(button);
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(button->GroupIndex(), 0);
    // Opening and closing each leave the same line, which makes two.
    EXPECT_EQ(LogLines().count(QStringLiteral("F601_Sale:키보드")), 2);
    F403_keyboard = saved;
}

TEST_P(SaleSmallCommands, TheMinimiseButtonMinimisesTheProgram)
{
    auto* minimise = Sale().findChild<TTavroImgBtn*>(QStringLiteral("TavroTrnBtn4"));
    ASSERT_TRUE(minimise);
    EXPECT_EQ(minimise->Tag, 604);
    Tap(minimise);
    EXPECT_TRUE(Sale().windowState().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(Logged(minimise->Caption()));
    // Brings the screen back from the minimised state before the test ends.
    Sale().showNormal();
}

TEST_P(SaleSmallCommands, EveryHundredIdleSecondsRestartTheCompanionProgram)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile program(home.filePath(QStringLiteral("companion.sh")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // The script sleeps for a minute so that the program is still running when its process id is
    // asked for at 150 and 200.
    program.write("#!/bin/sh\nsleep 60\n");
    program.close();
    // Without the execute permission the script could not be started.
    program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString savedHome = gsHomeDir;
    const QString savedProgram = gInstall.CompanionProgram;
    gsHomeDir = home.path() + u'/';
    gInstall.CompanionProgram = QStringLiteral("companion.sh");

    // The idle seconds are passed in directly, so no real time has to go by. 99 is shown on the
    // label but starts nothing, and the lookup answers -1 for a program not started.
    SaleTopBar::IdleTick(Sale(), 99);
    EXPECT_EQ(Sale().Label72->text(), QStringLiteral("99"));
    EXPECT_EQ(StartedProgramId(QStringLiteral("companion")), -1) << "not yet";
    SaleTopBar::IdleTick(Sale(), 100);
    const qint64 first = StartedProgramId(QStringLiteral("companion"));
    EXPECT_NE(first, -1);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("100배수  100")));
    // 150 is not a multiple of 100, so the same process keeps running.
    SaleTopBar::IdleTick(Sale(), 150);
    EXPECT_EQ(StartedProgramId(QStringLiteral("companion")), first);
    SaleTopBar::IdleTick(Sale(), 200);
    // A different process id at 200 shows a real restart rather than the first program left
    // running.
    const qint64 second = StartedProgramId(QStringLiteral("companion"));
    EXPECT_NE(second, -1);
    EXPECT_NE(second, first) << "stopped and started again";

    // A key resets the count: the next tick shows nothing.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The key goes to the item grid, yet it has to reset the screen's idle count; the timer step
    // called next then leaves the label empty.
    QCoreApplication::sendEvent(Sale().tgd_SaleItems, &key);
    Sale().tmr_idleTimer();
    EXPECT_EQ(Sale().Label72->text(), QString());

    // The script would otherwise go on sleeping after the test, with its file's temporary
    // directory removed.
    StopStartedProgram(QStringLiteral("companion"));
    gsHomeDir = savedHome;
    gInstall.CompanionProgram = savedProgram;
}

TEST_P(SaleSmallCommands, RemoteSupportOpensOnlyAnHttpsPageOfTheSettings)
{
    TUrlCatcher browser;
    // Both schemes are caught, so a plain http page opened by mistake would be counted here
    // instead of starting a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "Open");
    const QString saved = gInstall.RemoteSupportPage;
    struct Case {
        const char* page;
        bool opened;
    };
    // One page that may open and three that may not: http instead of https, no address at all, and
    // https without a host.
    for (const Case& c : {Case{"https://help.example.com/store?id=7", true}, Case{"http://help.example.com/", false},
                          Case{"", false}, Case{"https://", false}}) {
        browser.opened.clear();
        // A script for each case keeps its messages apart, so a refused page has to show exactly
        // one.
        ModalAnswers::Script script;
        gInstall.RemoteSupportPage = QString::fromUtf8(c.page);
        Run(806, QStringLiteral("원격지원"));
        EXPECT_EQ(browser.opened.size(), c.opened ? 1 : 0) << c.page;
        if (c.opened) {
            EXPECT_EQ(browser.opened.first(), QUrl(QString::fromUtf8(c.page)));
        } else {
            EXPECT_EQ(ModalAnswers::AskedMessages(),
                      QStringList{QStringLiteral("원격지원 주소(https)가 설정되어 있지 않습니다. 관리자에게 문의하세요.")})
                << c.page;
        }
    }
    // The handlers point at the local catcher and must be gone before it is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    gInstall.RemoteSupportPage = saved;
}

TEST_P(SaleSmallCommands, TheQuantityKeyOnACourseChangesItsDishes)
{
    // Kind "3" makes this item a course, so registering it opens the course window.
    Item({.code = "000010", .name = "점심코스", .price = 20000, .large = kA01, .mid = kB01, .seq = 5, .kind = "3"});
    ModalAnswers::Script script;
    // The course with the dish of group 2, place 2.
    ModalAnswers::Push("TF612_CourceModify", mrOk, [](QObject* w) {
        auto* d = static_cast<TF612_CourceModify*>(w);
        d->edt_Qty->setText(QStringLiteral("1"));
        // All buttons are let go first, leaving the one pressed below as the only chosen dish.
        // Index 10 is group 2, place 2 when a group has nine buttons: 1 * 9 + 1.
        for (TKeywordImgBtn* b : d->btn_Menu)
            b->SetDown(false);
        d->btn_Menu[10]->HelpKeyword = QStringLiteral("000004");
        d->btn_Menu[10]->SetDown(true);
    });
    ASSERT_TRUE(Sale().RegistItems(QStringLiteral("000010"), QString(), 0));
    TVirtualTable& lines = DM->vtb_DTL;
    ASSERT_TRUE(lines.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000010")));
    // The line indexes are kept as numbers because the cursor moves on, and both lines are looked
    // up by them after the change.
    const int course = lines.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger();
    // This Locate also leaves the dish, not the course, as the current line, which is where the
    // quantity key is pressed later.
    ASSERT_TRUE(lines.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000004")));
    const int jam = lines.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger();

    // On the dish's line the key opens the course in change mode: the jam is
    // let go, butter is chosen in group 1, place 3, twice the course.
    bool changeMode = false;
    // The handler runs inside the key's click further down, while changeMode is still alive, and
    // notes the mode the window was opened in.
    ModalAnswers::Push("TF612_CourceModify", mrOk, [&changeMode, jam](QObject* w) {
        auto* d = static_cast<TF612_CourceModify*>(w);
        changeMode = d->pbMode;
        d->edt_Qty->setText(QStringLiteral("2"));
        TKeywordImgBtn* kept = d->btn_Menu[10];
        // A button's Tag ties it to an existing bill line. The jam carries its own index so that
        // letting it go removes that line; the butter's 0 stands for a dish with no line yet.
        kept->Tag = jam;
        kept->SetDown(false);
        TKeywordImgBtn* chosen = d->btn_Menu[2];
        chosen->Tag = 0;
        chosen->HelpKeyword = QStringLiteral("000005");
        chosen->SetDown(true);
    });
    Sale().tibMenuBtnClick(Sale().BTN_QTYCHANGE);
    EXPECT_TRUE(changeMode);
    EXPECT_FALSE(lines.Locate(QStringLiteral("ITEM_IDX"), jam)) << "the dish let go leaves the bill";
    ASSERT_TRUE(lines.Locate(QStringLiteral("ITEM_CODE"), QStringLiteral("000005")));
    // Group 1, place 3: course + 3, stepped past an index another line holds.
    const int butter = lines.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger();
    // Index 2 gives course + 3 as the lowest value, and the result must stay below course + 10.
    // For a course at 20 that allows 23 to 29.
    EXPECT_GE(butter, course + 0 * 10 + 2 + 1);
    EXPECT_LT(butter, course + 10);
    EXPECT_EQ(lines.FieldByName(QStringLiteral("PARENTID")).AsInteger(), course);
    // The quantity of 2 entered in the window has to reach the course's own line.
    ASSERT_TRUE(lines.Locate(QStringLiteral("ITEM_IDX"), course));
    EXPECT_EQ(lines.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat(), 2.0);
}

TEST_P(SaleSmallCommands, AnOrderBroughtBackToBePaidEndsAtOnce)
{
    ModalAnswers::Script script;
    Sell({"000001"});
    TVirtualTable& header = DM->vtb_MST;
    // These header fields make the bill look like a restored order: an order number, RT_ON off and
    // an empty sale type. They are set after Sell so that a line and its header already exist.
    header.Edit();
    header.FieldByName(QStringLiteral("OG_NUMB")).SetAsInteger(12);
    header.FieldByName(QStringLiteral("RT_ON")).SetAsBoolean(false);
    header.FieldByName(QStringLiteral("SALETYPE")).SetAsString(QString());
    header.Post();
    Run(713, QStringLiteral("주문"));
    const QStringList sales = Sales();
    ASSERT_EQ(sales.size(), 1);
    // One piece of 000001 at 3000 must be stored as a single sale, with no payment step in
    // between.
    EXPECT_TRUE(sales.first().startsWith(QStringLiteral("006 3000"))) << sales.first().toStdString();
    EXPECT_TRUE(DM->vtb_DTL.IsEmpty()) << "the sale ended";
    EXPECT_TRUE(Logged(QStringLiteral("주문")));
}

KV_DATABASE_TEST_SUITE(SaleSmallCommands);

}  // namespace

#include "SaleSmallCommands_test.moc"
