// The receipt preview TF615_Preview, the core's preview seam on it, and the
// kitchen printer choice TF676_ChoosePrt.
#include "screens/receipts/ReceiptPreviewWindow.h"
#include "screens/receipts/u615_Preview.h"
#include "screens/receipts/u676_ChoosePrt.h"

#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void Click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Sends one mouse event at a fixed x, so only the height matters. A move reports no changed button
// but the left one as held, and a release reports none held, as Qt does for a real drag. sendEvent
// delivers at once, so the event can live on the stack and the result can be checked on the next
// line.
void Finger(QWidget* w, QEvent::Type type, int y)
{
    const QPointF at(20, y);
    QMouseEvent event(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

TEST(PreviewWindow, ReceiptModeShowsTheStorePaneAlone)
{
    TF615_Preview preview;
    // The mode is set before show, and the sizes and visible buttons are read after it.
    preview.piMode = 1;
    preview.show();
    EXPECT_EQ(preview.width(), 354);
    EXPECT_EQ(preview.pnl_Root->width(), 344);
    EXPECT_TRUE(preview.btn_Store->isVisible());
    EXPECT_FALSE(preview.btn_Both->isVisible());
    EXPECT_FALSE(preview.btn_Kitchen->isVisible());
    EXPECT_EQ(preview.btn_Close->x(), 248);
    EXPECT_EQ(preview.height(), 666);
}

TEST(PreviewWindow, KitchenModeShowsBothPanesAndThreeButtons)
{
    // piMode is left at its default here, which gives the wide window with both panes; the close
    // button moves from 248 to 596 to stay near the right edge.
    TF615_Preview preview;
    preview.show();
    EXPECT_EQ(preview.width(), 700);
    EXPECT_TRUE(preview.btn_Both->isVisible());
    EXPECT_TRUE(preview.btn_Kitchen->isVisible());
    EXPECT_TRUE(preview.cbx_Count2->isVisible());
    EXPECT_EQ(preview.btn_Close->x(), 596);
}

TEST(PreviewWindow, EachButtonGivesItsResult)
{
    struct Case {
        const char* button;
        int result;
    };
    // A new window per button keeps the result of one click from being taken for that of the next.
    for (const Case c : {Case{"btn_Store", 1}, Case{"btn_Both", 10}, Case{"btn_Kitchen", 6}, Case{"btn_Close", 2}}) {
        TF615_Preview preview;
        preview.show();
        // Buttons are found by object name, so renaming one in the window stops this test at the
        // null check.
        auto* button = preview.findChild<QWidget*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        Click(button);
        EXPECT_EQ(preview.result(), c.result) << c.button;
    }
}

TEST(PreviewWindow, CountListsOfferZeroToFour)
{
    TF615_Preview preview;
    ASSERT_EQ(preview.cbx_Count1->count(), 5);
    // The list runs from 0 to 4, so index and count are the same number; 7 is above the range and
    // is held at 4.
    TF615_Preview::SetCount(preview.cbx_Count1, 3);
    EXPECT_EQ(preview.cbx_Count1->currentText(), QStringLiteral("3"));
    TF615_Preview::SetCount(preview.cbx_Count1, 7);
    EXPECT_EQ(preview.cbx_Count1->currentText(), QStringLiteral("4"));
    TF615_Preview::SetCount(preview.cbx_Count1, 0);
    EXPECT_EQ(preview.cbx_Count1->currentIndex(), 0);
}

TEST(PreviewWindow, DraggingScrollsOneLinePerMoveOfMoreThanFivePixels)
{
    TF615_Preview preview;
    preview.piMode = 1;
    // Enough lines are added for the view to scroll, so the bar can stand at 50 with room both
    // ways.
    for (int i = 0; i < 200; ++i)
        preview.Memo1->appendPlainText(QStringLiteral("line %1").arg(i));
    preview.show();
    QScrollBar* bar = preview.Memo1->verticalScrollBar();
    bar->setValue(50);
    QWidget* pad = preview.Image2;

    // Each move is measured from the last height that scrolled, not from the last move. From 200,
    // the move to 195 does nothing and leaves 200 as the reference, so 194 is 6 away and scrolls;
    // 194 then becomes the reference for 164, and 164 for 171.
    Finger(pad, QEvent::MouseButtonPress, 200);
    EXPECT_TRUE(preview.pDown1);
    Finger(pad, QEvent::MouseMove, 195);   // 5 up: nothing
    EXPECT_EQ(bar->value(), 50);
    Finger(pad, QEvent::MouseMove, 194);   // 6 up: one line down
    EXPECT_EQ(bar->value(), 51);
    Finger(pad, QEvent::MouseMove, 164);   // 30 up in one move: one line only
    EXPECT_EQ(bar->value(), 52);
    Finger(pad, QEvent::MouseMove, 171);   // 7 down: one line up
    EXPECT_EQ(bar->value(), 51);
    Finger(pad, QEvent::MouseButtonRelease, 171);
    EXPECT_FALSE(preview.pDown1);
    Finger(pad, QEvent::MouseMove, 100);   // no drag: nothing
    EXPECT_EQ(bar->value(), 51);
}

class PreviewSeam : public ::testing::Test {
protected:
    // Answers are queued globally, so leftovers are dropped before another test can receive them.
    void TearDown() override { ModalAnswers::Clear(); }
};

TEST_F(PreviewSeam, OkGivesTheChosenCopiesAnyOtherCloseNone)
{
    // The first line ends in a zero byte, so its length is given; without it the conversion would
    // stop before that byte. It holds only command bytes and must vanish from the view without
    // leaving an empty line, while the third line loses its prefix and keeps 123.
    const QStringList lines = {QString::fromLatin1("\x1c\x70\x01\x00", 4), QStringLiteral("|  영수증  |"),
                               QStringLiteral("\x1b\x61\x01") + QStringLiteral("123")};
    ModalAnswers::Push(QStringLiteral("TF615_Preview"), mrOk, [](QObject* w) {
        auto* preview = static_cast<TF615_Preview*>(w);
        EXPECT_EQ(preview->piMode, 1);
        EXPECT_EQ(preview->cbx_Count1->currentIndex(), 3);
        EXPECT_EQ(preview->Memo1->toPlainText(), QStringLiteral("|  영수증  |\n123"));
        // The callback changes the copies from 3 to 0, so the call must return the list's final
        // state and not the number passed in.
        preview->cbx_Count1->setCurrentIndex(0);
    });
    ModalAnswers::Push(QStringLiteral("TF615_Preview"), mrCancel);
    TReceiptPreviewWindow window;
    // Zero copies after OK is a real answer and differs from the empty optional that a cancelled
    // preview gives.
    EXPECT_EQ(window.PreviewReceipt(lines, 3), std::optional<int>(0));
    EXPECT_EQ(window.PreviewReceipt(lines, 3), std::nullopt);
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
}

TEST_F(PreviewSeam, PrinterChoiceStaysOnTheScreenAndGivesThePrinter)
{
    ModalAnswers::Push(QStringLiteral("TF676_ChoosePrt"), mrOk, [](QObject* w) {
        auto* choice = static_cast<TF676_ChoosePrt*>(w);
        EXPECT_EQ(choice->size(), QSize(187, 73));
        // At (1010, 760) a window of 187 x 73 would reach 1197 x 833, so it is pushed back until
        // it ends at 1024 x 768. The + 1 is needed because QRect::right() and bottom() name the
        // last pixel inside.
        EXPECT_EQ(choice->geometry().right() + 1, 1024);
        EXPECT_EQ(choice->geometry().bottom() + 1, 768);
        choice->piPrtNo = 2;
    });
    ModalAnswers::Push(QStringLiteral("TF676_ChoosePrt"), mrCancel);
    EXPECT_EQ(ChooseKitchenPrinter(nullptr, QPoint(1010, 760)), 2);
    // Cancel gives 0, which is no printer number, so callers can tell it from 1 and 2.
    EXPECT_EQ(ChooseKitchenPrinter(nullptr, QPoint(500, 400)), 0);
}

TEST(ChoosePrtWindow, EitherButtonClosesWithItsPrinter)
{
    for (const int printer : {1, 2}) {
        TF676_ChoosePrt choice;
        choice.show();
        Click(printer == 1 ? choice.btn_Prt1 : choice.btn_Prt2);
        EXPECT_EQ(choice.result(), mrOk);
        EXPECT_EQ(choice.piPrtNo, printer);
    }
}

} // namespace
