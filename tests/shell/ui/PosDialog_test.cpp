// The message dialog on screen: every kind's buttons, the queue, the display
// time, the placement and the answers, driven while its modal loop runs.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "config/MyConfig.h"
#include "platform/SystemClock.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/TestLogFile.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u402_StateDlg.h"

namespace {

// Windows of later screens, known to the dialog only by their class names.
class TF403_keyboard : public QWidget {
    Q_OBJECT
};
// Q_OBJECT matters here: without it className() would answer QWidget, and the dialog could not
// recognise the window.
class TF601_Sale : public QWidget {
    Q_OBJECT
};

// Gives the same time on each call until a test changes it, so that texts and dates taken from the
// clock can be compared exactly.
class FixedClock : public SystemClock {
public:
    explicit FixedClock(QDateTime t) : time(std::move(t)) {}
    QDateTime now() const override { return time; }
    QDateTime time;
};

QColor TextColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// Each test gets a new dialog, installed as the window behind PosDialog, and drives it through
// Ask. The clock, the source of the stored date and gConfig.StartDate are global, so TearDown puts
// them back.
class PosDialogScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An answer left over from another test would be taken by PosDialog, and the dialog would
        // never appear.
        ModalAnswers::Clear();
        savedStartDate = gConfig.StartDate;
        dlg = new TF401_Dialog;
        InstallPosDialogWindow(dlg);
    }
    void TearDown() override
    {
        delete dlg;
        InstallClock(nullptr);
        TF401_Dialog::StoredStartDate = {};
        gConfig.StartDate = savedStartDate;
    }

    // Asks through PosDialog, runs whileShown once the dialog's modal loop
    // runs, and returns PosDialog's answer. A dialog still open after 5 s is
    // closed and the test fails, so a fault never hangs the run.
    int Ask(const QString& message, TPosDlgType kind, int delay, std::function<void()> whileShown = {})
    {
        // Waits in the event queue until PosDialog has entered its modal loop. PosDialog blocks
        // until the dialog closes, so the function may safely refer to the test's local variables.
        if (whileShown)
            QTimer::singleShot(0, dlg, whileShown);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, dlg, [this] {
            if (dlg->isVisible()) {
                ADD_FAILURE() << "the dialog did not close";
                // -1 is not a result of any button, so a forced closing cannot pass for an answer.
                dlg->done(-1);
            }
        });
        guard.start(5000);
        return PosDialog(message, kind, delay);
    }

    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    TF401_Dialog* dlg = nullptr;
    QDateTime savedStartDate;
};

// --- Looks of the kinds ---------------------------------------------------

struct ButtonExpect {
    bool shown;
    // When null, neither the caption nor the position is compared.
    const char* caption;   // checked when not null
    int left;
};

struct KindCase {
    TPosDlgType kind;
    ButtonExpect yes, ok, no;
    bool picker;
    bool timeLine;
    bool redMessage;
};

constexpr ButtonExpect hidden{false, nullptr, 0};

// One button stands at 173, about the middle of the 480 wide window: (480 - 135) / 2 = 172.5.
// Three stand 142 apart, which leaves 7 pixels between them. For dtCard the middle button is
// hidden, yet its caption and place are still checked.
const KindCase kKindCases[] = {
    {dtOK, hidden, {true, "확인", 173}, hidden, false, false, false},
    {dtYesNo, {true, "확인", 115}, hidden, {true, "취소", 261}, false, false, false},
    {dtInfo, hidden, {true, "확인", 173}, hidden, false, false, false},
    {dtSettle, {true, "승인", 115}, hidden, {true, "거절", 261}, false, false, false},
    {dtCpn, {true, "함께적용", 30}, {true, "쿠폰적용", 172}, {true, "할인적용", 314}, false, false, false},
    {dtjoin, {true, "묶음결제", 30}, {true, "단일결제", 172}, {true, "취소", 314}, false, false, false},
    {dtNonono, hidden, hidden, hidden, false, false, false},
    {dtok1, hidden, {true, "재시도", 173}, hidden, false, false, true},
    {dtYesNo1, {true, "확인", 115}, hidden, {true, "취소", 261}, true, false, false},
    {dtclose, {true, "폐점", 51}, hidden, {true, "아니오", 307}, false, true, false},
    {dtstart, {true, "정산", 115}, hidden, {true, "취소", 261}, true, true, false},
    {dtmagam, {true, "마감", 115}, hidden, {true, "아니오", 261}, false, true, false},
    {dtCard, {true, "카드재승인", 29}, {false, "현금", 173}, {true, "취소", 314}, false, false, true},
};

void ExpectButton(QPushButton* b, const ButtonExpect& e, TPosDlgType kind)
{
    SCOPED_TRACE(qPrintable(b->objectName()));
    EXPECT_EQ(b->isVisible(), e.shown) << "kind " << kind;
    if (e.caption) {
        EXPECT_EQ(b->text(), QString::fromUtf8(e.caption)) << "kind " << kind;
        EXPECT_EQ(b->x(), e.left) << "kind " << kind;
    }
}

// One dialog goes through all the kinds in turn, so whatever a kind leaves behind shows up in the
// next. After the red dtok1, for example, dtYesNo1 must be black again.
TEST_F(PosDialogScreenTest, EveryKindShowsItsButtonsPickerTimeLineAndColour)
{
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30)));
    InstallClock(&clock);
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.kind);
        const int result = Ask("종류 확인", c.kind, 0, [&] {
            ExpectButton(dlg->btn_Yes, c.yes, c.kind);
            ExpectButton(dlg->btn_OK, c.ok, c.kind);
            ExpectButton(dlg->btn_No, c.no, c.kind);
            EXPECT_EQ(dlg->DtPicker->isVisible(), c.picker);
            // The clock's 14:07:30 appears without its seconds. Kinds without a time line must
            // have an empty text, not the one from the kind before.
            EXPECT_EQ(dlg->la_waringDt->text(), c.timeLine ? QString("현재시간 03월 05일 14시 07분") : QString());
            EXPECT_EQ(TextColor(dlg->lb_Message), c.redMessage ? QColor(Qt::red) : QColor(Qt::black));
            EXPECT_EQ(dlg->lb_Message->text(), "종류 확인");
            // Only dtInfo counts as not modal.
            EXPECT_EQ(dlg->gb_Modal, c.kind != dtInfo);
            // The buttons shown lie side by side inside the window.
            QList<QRect> shown;
            for (QPushButton* b : {dlg->btn_Yes, dlg->btn_OK, dlg->btn_No})
                if (b->isVisible()) {
                    for (const QRect& other : shown)
                        EXPECT_FALSE(b->geometry().intersects(other)) << qPrintable(b->text());
                    EXPECT_TRUE(dlg->rect().contains(b->geometry())) << qPrintable(b->text());
                    shown << b->geometry();
                }
            // Ends the modal loop from within, which makes PosDialog return mrCancel for every
            // kind.
            dlg->reject();
        });
        EXPECT_EQ(result, mrCancel);
    }
}

TEST_F(PosDialogScreenTest, WindowAndButtonsHaveTheirFixedShape)
{
    Ask("모양", dtCpn, 0, [&] {
        EXPECT_EQ(dlg->size(), QSize(480, 230));
        EXPECT_TRUE(dlg->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(dlg->lb_Caption->text(), "알림창");
        EXPECT_TRUE(dlg->lb_Message->wordWrap());
        EXPECT_EQ(dlg->lb_Message->alignment(), Qt::AlignCenter);
        EXPECT_EQ(dlg->tmr_Stay->interval(), 100);
        for (QPushButton* b : {dlg->btn_Yes, dlg->btn_OK, dlg->btn_No}) {
            EXPECT_EQ(b->size(), QSize(135, 41));
            EXPECT_EQ(b->y(), dlg->btn_OK->y());
        }
        EXPECT_EQ(dlg->btn_OK->property("Tag").toInt(), 301);
        EXPECT_EQ(dlg->btn_Yes->property("Tag").toInt(), 302);
        EXPECT_EQ(dlg->btn_No->property("Tag").toInt(), 303);
        dlg->reject();
    });
    EXPECT_EQ(QString(dlg->metaObject()->className()), "TF401_Dialog");
    EXPECT_EQ(dlg->objectName(), "TF401_Dialog");
    EXPECT_EQ(F401_Dialog, dlg);
}

// --- Answers ----------------------------------------------------------------

TEST_F(PosDialogScreenTest, EachButtonGivesItsResult)
{
    struct Case {
        TPosDlgType kind;
        // Names the button by member, as the table is independent of the dialog object that each
        // test creates.
        QPushButton* TF401_Dialog::*button;
        int result;
    };
    // The OK of dtInfo is the exception: it gives mrCancel, while the OK of the other kinds listed
    // gives mrOk.
    const Case cases[] = {
        {dtOK, &TF401_Dialog::btn_OK, mrOk},         {dtYesNo, &TF401_Dialog::btn_Yes, mrYes},
        {dtYesNo, &TF401_Dialog::btn_No, mrNo},      {dtInfo, &TF401_Dialog::btn_OK, mrCancel},
        {dtSettle, &TF401_Dialog::btn_Yes, mrYes},   {dtCpn, &TF401_Dialog::btn_OK, mrOk},
        {dtCpn, &TF401_Dialog::btn_No, mrNo},        {dtjoin, &TF401_Dialog::btn_Yes, mrYes},
        {dtjoin, &TF401_Dialog::btn_OK, mrOk},       {dtok1, &TF401_Dialog::btn_OK, mrOk},
        {dtclose, &TF401_Dialog::btn_No, mrNo},      {dtmagam, &TF401_Dialog::btn_Yes, mrYes},
        {dtCard, &TF401_Dialog::btn_Yes, mrYes},     {dtYesNo1, &TF401_Dialog::btn_No, mrNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Ask("결과", c.kind, 0, [&] { Click(dlg->*c.button); }), c.result);
        EXPECT_FALSE(dlg->isVisible());
    }
}

// Nobody presses anything: the 150 ms run out and the dialog returns mrCancel.
TEST_F(PosDialogScreenTest, InfoWithDisplayTimeClosesByItself)
{
    EXPECT_EQ(Ask("잠시 후 닫힙니다", dtInfo, 150), mrCancel);
    EXPECT_FALSE(dlg->isVisible());
}

// The press must also stop the stay timer; with about three seconds left, it could otherwise run
// into a later message.
TEST_F(PosDialogScreenTest, InfoOkBeforeTheDisplayTimeClosesAtOnceWithCancel)
{
    TTestLogFile log;
    EXPECT_EQ(Ask("정보", dtInfo, 3000, [&] { Click(dlg->btn_OK); }), mrCancel);
    EXPECT_FALSE(dlg->tmr_Stay->isActive());
    EXPECT_FALSE(log.text().contains("TF401_Dialog:"));   // the information OK is not logged
}

// A question that runs out of time gives mrCancel. None of the buttons of these kinds gives that
// result, so the caller can tell silence from an answer.
TEST_F(PosDialogScreenTest, QuestionKindsWithDisplayTimeCloseByThemselves)
{
    for (TPosDlgType kind : {dtOK, dtNonono, dtYesNo}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Ask("시간 초과", kind, 150), mrCancel);
    }
}

// A display time of 0 means no limit. With no button either, only the program can close the
// dialog; after 400 ms it must still be there.
TEST_F(PosDialogScreenTest, KindWithoutButtonsAndNoDisplayTimeStaysOpen)
{
    bool stillOpen = false;
    const int r = Ask("처리중", dtNonono, 0, [&] {
        QTimer::singleShot(400, dlg, [&] {
            stillOpen = dlg->isVisible();
            dlg->reject();
        });
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(r, mrCancel);
}

// The calls made while the dialog is open return mrNone at once and only add to the queue. Each
// message then has its own 150 ms, and the outer call returns after the last one.
TEST_F(PosDialogScreenTest, QueuedInfoMessagesShowOneAfterAnotherThenClose)
{
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Notes a text only when it differs from the last one, so polling every 5 ms gives one
        // entry per message.
        if (dlg->isVisible() && (seen.isEmpty() || seen.last() != dlg->lb_Message->text()))
            seen << dlg->lb_Message->text();
    });
    poll.start(5);
    int second = -1, third = -1;
    const int r = Ask("첫째", dtInfo, 150, [&] {
        second = PosDialog("둘째", dtInfo, 150);
        third = PosDialog("셋째", dtInfo, 150);
    });
    EXPECT_EQ(second, mrNone);
    EXPECT_EQ(third, mrNone);
    EXPECT_EQ(r, mrCancel);
    EXPECT_EQ(seen, (QStringList{"첫째", "둘째", "셋째"}));
    EXPECT_TRUE(dlg->gsl_Message.isEmpty());
}

// With a message waiting, OK does not close the dialog but shows the next text within the same
// click. The second OK finds the queue empty and closes.
TEST_F(PosDialogScreenTest, InfoOkShowsTheNextQueuedMessage)
{
    QString afterFirstOk;
    const int r = Ask("하나", dtInfo, 0, [&] {
        PosDialog("둘", dtInfo, 0);
        Click(dlg->btn_OK);
        afterFirstOk = dlg->isVisible() ? dlg->lb_Message->text() : QString("(closed)");
        Click(dlg->btn_OK);
    });
    EXPECT_EQ(afterFirstOk, "둘");
    EXPECT_EQ(r, mrCancel);
}

// A message without a display time is not closed by the time of the one before it.
TEST_F(PosDialogScreenTest, QueuedMessageWithoutDisplayTimeWaitsForItsButton)
{
    QString showing;
    const int r = Ask("잠깐", dtInfo, 100, [&] {
        PosDialog("확인을 눌러야 닫힘", dtInfo, 0);
        // Looks after 1000 ms, long after the first message's 100 ms, so a timer still running
        // from it would have closed the dialog by then.
        QTimer::singleShot(1000, dlg, [&] {
            showing = dlg->isVisible() ? dlg->lb_Message->text() : QString("(closed)");
            Click(dlg->btn_OK);
        });
    });
    EXPECT_EQ(showing, "확인을 눌러야 닫힘");
    EXPECT_EQ(r, mrCancel);
}

// The question's buttons and gb_Modal take effect at once, while the text of the information stays
// and the question's own text waits in the queue. The inner call returns mrNone; the answer Yes
// comes back from the outer call.
TEST_F(PosDialogScreenTest, QuestionAskedWhileInfoShowsIsQueuedAndSwitchesTheButtons)
{
    int inner = -1;
    const int r = Ask("정보 표시중", dtInfo, 0, [&] {
        inner = PosDialog("계속하시겠습니까?", dtYesNo);
        EXPECT_TRUE(dlg->btn_Yes->isVisible());
        EXPECT_TRUE(dlg->btn_No->isVisible());
        EXPECT_FALSE(dlg->btn_OK->isVisible());
        EXPECT_TRUE(dlg->gb_Modal);
        EXPECT_EQ(dlg->lb_Message->text(), "정보 표시중");
        EXPECT_EQ(dlg->gsl_Message, QStringList{"계속하시겠습니까?"});
        Click(dlg->btn_Yes);
    });
    EXPECT_EQ(inner, mrNone);
    EXPECT_EQ(r, mrYes);
    EXPECT_TRUE(dlg->gsl_Message.isEmpty());
}

// Two entries are queued for three questions, since the one on screen is not in the queue. Texts
// and display times are held in two lists that belong together, so both must be emptied; a time
// left over would go to a later message.
TEST_F(PosDialogScreenTest, YesAndNoDropEveryQueuedMessage)
{
    for (QPushButton* TF401_Dialog::*button : {&TF401_Dialog::btn_Yes, &TF401_Dialog::btn_No}) {
        Ask("질문 1", dtYesNo, 0, [&] {
            PosDialog("질문 2", dtYesNo);
            PosDialog("질문 3", dtYesNo, 500);
            EXPECT_EQ(dlg->gsl_Message.size(), 2);
            Click(dlg->*button);
        });
        EXPECT_TRUE(dlg->gsl_Message.isEmpty());
        EXPECT_TRUE(dlg->gsl_Delay.isEmpty());
        // The next question shows its own message, not a dropped one.
        QString shown;
        Ask("새 질문", dtOK, 0, [&] {
            shown = dlg->lb_Message->text();
            Click(dlg->btn_OK);
        });
        EXPECT_EQ(shown, "새 질문");
    }
}

// Escape acts like a refusal of everything that is waiting: the queued question is not shown after
// it.
TEST_F(PosDialogScreenTest, EscapeClosesWithCancelAndDropsTheQueue)
{
    const int r = Ask("질문", dtYesNo, 0, [&] {
        PosDialog("대기", dtYesNo);
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(r, mrCancel);
    EXPECT_TRUE(dlg->gsl_Message.isEmpty());
}

// The entry holds the class name, the caption of the button and the text on screen, so the log
// tells which question was answered and how.
TEST_F(PosDialogScreenTest, ButtonPressIsLoggedWithCaptionAndMessage)
{
    TTestLogFile log;
    Ask("영업을 마감합니다", dtmagam, 0, [&] { Click(dlg->btn_Yes); });
    Ask("다시 시도할까요", dtok1, 0, [&] { Click(dlg->btn_OK); });
    EXPECT_TRUE(log.text().contains("TF401_Dialog:마감--영업을 마감합니다")) << qPrintable(log.text());
    EXPECT_TRUE(log.text().contains("TF401_Dialog:재시도--다시 시도할까요")) << qPrintable(log.text());
}

TEST_F(PosDialogScreenTest, UnreadableDisplayTimeCountsAsNone)
{
    bool stillOpen = false;
    // Put into both lists by hand. The entry already waiting is shown before the question that Ask
    // brings.
    dlg->gsl_Message << "손상된 시간";
    dlg->gsl_Delay << "12a";
    const int r = Ask("질문", dtOK, 0, [&] {
        EXPECT_EQ(dlg->lb_Message->text(), "손상된 시간");
        // "12a" is not a number and counts as 0, so the message stays until its button is pressed.
        EXPECT_EQ(dlg->piDelay, 0);
        QTimer::singleShot(300, dlg, [&] {
            stillOpen = dlg->isVisible();
            Click(dlg->btn_OK);
        });
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(r, mrOk);
}

// --- Date picker -------------------------------------------------------------

TEST_F(PosDialogScreenTest, StartKindSetsThePickerToTheStoredBusinessDate)
{
    // A leap day, which cannot be mistaken for today's date or a default.
    TF401_Dialog::StoredStartDate = [] { return QDate(2024, 2, 29); };
    QDate shown;
    const int r = Ask("위 날짜로 정산을  진행합니다. ", dtstart, 0, [&] {
        shown = dlg->DtPicker->date();
        dlg->DtPicker->setDate(QDate(2024, 3, 1));   // the staff choose another day
        Click(dlg->btn_Yes);
    });
    EXPECT_EQ(shown, QDate(2024, 2, 29));
    EXPECT_EQ(r, mrYes);
    EXPECT_EQ(dlg->DtPicker->date(), QDate(2024, 3, 1));   // the caller reads it after the call
    // Yes takes over the day chosen in the picker, 1 March, not the stored 29 February.
    EXPECT_EQ(dlg->SetCloseDt, QDate(2024, 3, 1));
}

// Both ways of having no stored date lead to the clock's date: no function installed, and a
// function that returns an invalid date.
TEST_F(PosDialogScreenTest, StartKindWithoutStoredDateShowsToday)
{
    FixedClock clock(QDateTime(QDate(2025, 7, 14), QTime(23, 59)));
    InstallClock(&clock);
    for (std::function<QDate()> stored : {std::function<QDate()>{}, std::function<QDate()>([] { return QDate(); })}) {
        TF401_Dialog::StoredStartDate = stored;
        // Set to a different day first, so that a picker left untouched would fail the check.
        dlg->DtPicker->setDate(QDate(2000, 1, 1));
        QDate shown;
        Ask("정산", dtstart, 0, [&] {
            shown = dlg->DtPicker->date();
            Click(dlg->btn_No);
        });
        EXPECT_EQ(shown, QDate(2025, 7, 14));
    }
}

// dtYesNo1 shows the picker too, but leaves it alone: it keeps 25 December although a stored date
// is available. Only dtstart loads that date.
TEST_F(PosDialogScreenTest, YesNo1KeepsThePickersLastDate)
{
    TF401_Dialog::StoredStartDate = [] { return QDate(2024, 2, 29); };
    dlg->DtPicker->setDate(QDate(2023, 12, 25));
    QDate shown;
    Ask("날짜 확인", dtYesNo1, 0, [&] {
        shown = dlg->DtPicker->date();
        Click(dlg->btn_Yes);
    });
    EXPECT_EQ(shown, QDate(2023, 12, 25));
}

// SetCloseDt gets the day of gConfig.StartDate as soon as the dialog opens, before any button is
// pressed.
TEST_F(PosDialogScreenTest, OpeningTakesTheBusinessDate)
{
    gConfig.StartDate = QDateTime(QDate(2024, 1, 2), QTime(5, 0));
    QDate onOpen;
    Ask("열림", dtOK, 0, [&] {
        onOpen = dlg->SetCloseDt;
        Click(dlg->btn_OK);
    });
    EXPECT_EQ(onOpen, QDate(2024, 1, 2));
}

// --- Placement and neighbours --------------------------------------------------

TEST_F(PosDialogScreenTest, SitsInTheMiddleOfTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QPoint at;
    Ask("가운데", dtOK, 0, [&] {
        at = dlg->pos();
        dlg->reject();
    });
    // 240 is half the width of 480. The height is 230, so taking off 150 instead of 115 puts the
    // window 35 pixels above the exact middle. On a 1024 x 768 screen it stands at (272, 234).
    EXPECT_EQ(at, QPoint(screen.width() / 2 - 240, screen.height() / 2 - 150));
}

TEST_F(PosDialogScreenTest, SitsAboveTheOnScreenKeyboard)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TF403_keyboard keyboard;
    keyboard.setGeometry(72, 490, 880, 278);
    keyboard.show();
    QPoint at;
    Ask("키보드 위", dtOK, 0, [&] {
        at = dlg->pos();
        dlg->reject();
    });
    // The dialog is 230 high, so 231 leaves one free pixel above the keyboard. With the keyboard
    // at 490 the dialog stands at 259 and ends just above 489.
    EXPECT_EQ(at, QPoint(screen.width() / 2 - 240, keyboard.y() - 231));

    keyboard.hide();   // a hidden keyboard does not count
    Ask("가운데", dtOK, 0, [&] {
        at = dlg->pos();
        dlg->reject();
    });
    EXPECT_EQ(at.y(), screen.height() / 2 - 150);
}

TEST_F(PosDialogScreenTest, SitsAboveTheProgressWindow)
{
    TF402_StateDlg state;
    F402_StateDlg = &state;
    state.show();
    QPoint at;
    Ask("진행창 위", dtInfo, 0, [&] {
        at = dlg->pos();
        dlg->reject();
    });
    // The same distance as above the keyboard: the height of 230 and one pixel.
    EXPECT_EQ(at.y(), state.y() - 231);
    state.hide();
}

// The screen stays disabled while the question is open and is enabled by the closing, without the
// caller doing anything. It is found although it is not shown.
TEST_F(PosDialogScreenTest, ClosingEnablesTheSaleScreenAgain)
{
    TF601_Sale sale;
    sale.setEnabled(false);
    Ask("판매", dtOK, 0, [&] {
        EXPECT_FALSE(sale.isEnabled());
        Click(dlg->btn_OK);
    });
    EXPECT_TRUE(sale.isEnabled());
}

TEST_F(PosDialogScreenTest, DraggingTheTitleMovesTheWindow)
{
    QPoint before, after;
    Ask("끌기", dtOK, 0, [&] {
        before = dlg->pos();
        QWidget* title = dlg->img_Title;
        // The positions are relative to the title. From (30, 15) to (80, 45) is 50 to the right
        // and 30 down, and the window must move by the same amount.
        QTest::mousePress(title, Qt::LeftButton, {}, QPoint(30, 15));
        QTest::mouseMove(title, QPoint(80, 45));
        QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(80, 45));
        QCoreApplication::processEvents();   // the window system reports the new place
        after = dlg->pos();
        dlg->reject();
    });
    EXPECT_EQ(after, before + QPoint(50, 30));
}

// PosDialog reaches the window through global pointers, so its destructor has to clear them;
// otherwise the next question would go to a deleted window.
TEST_F(PosDialogScreenTest, DeletingTheDialogUninstallsIt)
{
    EXPECT_EQ(PosDialogHandler(), dlg);
    delete dlg;
    // TearDown deletes dlg as well, and deleting a null pointer does nothing.
    dlg = nullptr;
    EXPECT_EQ(F401_Dialog, nullptr);
    EXPECT_EQ(PosDialogHandler(), nullptr);
}

} // namespace

#include "PosDialog_test.moc"
