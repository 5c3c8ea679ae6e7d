// The progress window: its two bars, their arithmetic and its placement.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u402_StateDlg.h"

namespace {

class StateDlgTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees texts or positions left in
    // the window by another.
    TF402_StateDlg state;
};

TEST_F(StateDlgTest, DetailStepMovesTheMainBarByItsShareOfTheRange)
{
    struct Case {
        int bigPos, range, smlMax, smlPos, bigExpected;
    };
    // The main bar ends at bigPos + range * smlPos / smlMax, cut to a whole number and held at the
    // maximum of 100. For {10, 20, 3, 2} that is 10 + 13.33, so 23; {95, 10, 10, 10} would reach
    // 105 and stops at 100; the last row gives 69.99997 and must not round up to 70.
    const Case cases[] = {
        {10, 20, 50, 25, 20},     // half of the step
        {10, 20, 3, 1, 16},       // 6.67: the whole part
        {10, 20, 3, 2, 23},       // 13.3
        {10, 20, 0, 5, 10},       // no detail maximum: the main bar stays
        {0, 100, 100, 100, 100},  // the whole bar
        {95, 10, 10, 10, 100},    // past the end: a full bar
        {40, 30, 1000000, 999999, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bigPos << "/" << c.range << "/" << c.smlMax << "/" << c.smlPos);
        // One window serves all rows, so each row sets both maxima and the step start again before
        // SetSmlPos, which works from them.
        state.SetBigStat("마스터 수신", 100);
        state.SetBigPos(c.bigPos, c.range);
        state.SetSmlStat("상품", c.smlMax);
        state.SetSmlPos(c.smlPos);
        EXPECT_EQ(state.rbp_Big->value(), c.bigExpected);
        // With a detail maximum of 0 and position 5 the detail bar is expected at 0, not at 5.
        EXPECT_EQ(state.rbp_Sml->value(), std::min(c.smlPos, c.smlMax));
    }
}

TEST_F(StateDlgTest, SettersKeepTextsMaximaAndStepStart)
{
    state.SetTitle("승인 요청중");
    state.SetBigStat("전송 준비중...", 200);
    state.SetBigPos(15, 5);
    state.SetSmlStat("전문 생성중...", 40);
    EXPECT_EQ(state.lb_Title->text(), "승인 요청중");
    EXPECT_EQ(state.lb_BigName->text(), "전송 준비중...");
    EXPECT_EQ(state.rbp_Big->maximum(), 200);
    EXPECT_EQ(state.rbp_Big->value(), 15);
    // SetBigPos keeps the start and length of the step as well as moving the bar; SetSmlPos needs
    // both to place the main bar.
    EXPECT_EQ(state.piBigPos, 15);
    EXPECT_EQ(state.piRange, 5);
    EXPECT_EQ(state.lb_SmlName->text(), "전문 생성중...");
    EXPECT_EQ(state.rbp_Sml->maximum(), 40);
}

TEST_F(StateDlgTest, EverySetterLetsPendingEventsRun)
{
    const std::function<void()> setters[] = {
        [&] { state.SetTitle("t"); },         [&] { state.SetBigStat("b", 100); },
        [&] { state.SetBigPos(1, 2); },       [&] { state.SetSmlStat("s", 10); },
        [&] { state.SetSmlPos(3); },
    };
    for (const auto& set : setters) {
        bool ran = false;
        // A zero timer fires only when events are processed. Nothing else here runs an event loop,
        // so ran can turn true only inside the setter.
        QTimer::singleShot(0, [&] { ran = true; });
        set();
        EXPECT_TRUE(ran);
    }
}

TEST_F(StateDlgTest, ShowingClearsEverythingAndCentresTheWindow)
{
    state.SetTitle("이전 작업");
    state.SetBigStat("이전 단계", 100);
    state.SetBigPos(50, 10);
    state.SetSmlStat("이전 세부", 100);
    state.SetSmlPos(70);
    state.show();
    EXPECT_TRUE(state.lb_Title->text().isEmpty());
    EXPECT_TRUE(state.lb_BigName->text().isEmpty());
    EXPECT_TRUE(state.lb_SmlName->text().isEmpty());
    EXPECT_EQ(state.rbp_Big->value(), 0);
    EXPECT_EQ(state.rbp_Sml->value(), 0);
    EXPECT_EQ(state.size(), QSize(509, 410));
    // The window is centred on the point (512, 384). Integer halves give 512 - 254 = 258 and 384 -
    // 205 = 179.
    EXPECT_EQ(state.pos(), QPoint(512 - 509 / 2, 384 - 410 / 2));
    EXPECT_TRUE(state.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(StateDlgTest, ShownWhileTheMessageDialogShowsItSitsAboveIt)
{
    TF401_Dialog dialog;
    InstallPosDialogWindow(&dialog);
    QPoint at;
    // PosDialog blocks in its modal loop, so the timer does the work from inside it: the state
    // window is shown while the dialog is up, its place is noted, and reject() lets PosDialog
    // return.
    QTimer::singleShot(0, &dialog, [&] {
        state.show();
        at = state.pos();
        dialog.reject();
    });
    PosDialog("메시지", dtInfo);
    // The window is 410 high, so this top puts its lower edge right at the dialog's upper edge;
    // only the horizontal place stays centred.
    EXPECT_EQ(at, QPoint(512 - 509 / 2, dialog.y() - 410));
}

TEST_F(StateDlgTest, CloseButtonHidesTheWindow)
{
    EXPECT_EQ(state.btn_Close->property("Tag").toInt(), 605);
    state.show();
    QTest::mouseClick(state.btn_Close, Qt::LeftButton);
    EXPECT_FALSE(state.isVisible());
}

TEST_F(StateDlgTest, TheGlobalForgetsADeletedWindow)
{
    auto* w = new TF402_StateDlg;
    // The test sets the global itself. After the delete it must be null, or code that tests the
    // pointer before use would reach freed memory.
    F402_StateDlg = w;
    delete w;
    EXPECT_EQ(F402_StateDlg, nullptr);
}

} // namespace
