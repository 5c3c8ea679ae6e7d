// Hidden windows give their backing store back and are drawn whole again
// when shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>

#include "shell/ui/HiddenWindows.h"

namespace {

// A window in one colour with a label on it; the colour changes while it is
// hidden, as a screen's contents do between uses.
class Painted : public QWidget {
public:
    QColor colour = Qt::red;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

class HiddenWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qApp->installEventFilter(&filter);
        window = std::make_unique<Painted>();
        window->resize(400, 300);
        label = new QLabel(QStringLiteral("합계 12,000"), window.get());
        label->setGeometry(20, 20, 200, 40);
    }
    void TearDown() override
    {
        window.reset();
        qApp->removeEventFilter(&filter);
    }

    bool showAndSettle()
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        return QTest::qWaitFor([&] { return window->backingStore()->size() == window->size(); });
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // What the window shows on the screen: the picture it was drawn into.
    QImage onScreen() const
    {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    QImage drawn() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    HiddenWindows filter;
    std::unique_ptr<Painted> window;
    QLabel* label = nullptr;
};

TEST_F(HiddenWindowsTest, AHiddenWindowGivesItsPictureBackAndIsDrawnWholeWhenShownAgain)
{
    ASSERT_TRUE(showAndSettle());
    EXPECT_EQ(onScreen(), drawn());

    window->hide();
    settle();
    EXPECT_LT(window->backingStore()->size().width() * window->backingStore()->size().height(), 100);

    window->colour = Qt::blue;
    label->setText(QStringLiteral("합계 0"));
    ASSERT_TRUE(showAndSettle());
    QTest::qWait(20);
    const QImage shown = onScreen();
    EXPECT_EQ(shown.size(), QSize(400, 300));
    EXPECT_EQ(shown, drawn());
    EXPECT_EQ(shown.pixelColor(399, 299), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::blue));
}

// Hidden and shown again before the events run (a window restacked): the
// picture stays and the window still shows what it should.
TEST_F(HiddenWindowsTest, AWindowShownAgainAtOnceKeepsItsPicture)
{
    ASSERT_TRUE(showAndSettle());
    window->hide();
    window->show();
    settle();
    EXPECT_EQ(window->backingStore()->size(), window->size());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(onScreen(), drawn());
}

TEST_F(HiddenWindowsTest, AVisibleWindowAndAChildAreLeftAlone)
{
    ASSERT_TRUE(showAndSettle());
    HiddenWindows::Release(window.get());
    label->hide();
    settle();
    EXPECT_EQ(window->backingStore()->size(), window->size());
    HiddenWindows::Release(nullptr);
    EXPECT_EQ(onScreen(), drawn());
}

// A window closed and opened again many times keeps giving its picture back.
TEST_F(HiddenWindowsTest, EveryHidingGivesThePictureBack)
{
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        window->colour = i % 2 ? Qt::green : Qt::darkCyan;
        ASSERT_TRUE(showAndSettle());
        QTest::qWait(10);
        EXPECT_EQ(onScreen(), drawn());
        EXPECT_EQ(onScreen().pixelColor(300, 200), window->colour);
        window->hide();
        settle();
        EXPECT_NE(window->backingStore()->size(), window->size());
    }
}

}  // namespace
