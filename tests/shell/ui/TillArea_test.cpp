// The till's own monitor when the customer display shares its X screen.
#include "controls/TillArea.h"

#include "config/MyConfig.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(TillArea, EndsWhereTheCustomerDisplayBegins)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // gConfig is shared by the whole program, so both fields are saved here and put back at the
    // end.
    const bool on = gConfig.SubMonitor;
    const qint16 left = gConfig.SubLeft;

    gConfig.SubMonitor = false;
    // SubLeft already lies inside the screen here, which shows that SubMonitor alone switches the
    // split off.
    gConfig.SubLeft = qint16(screen.width() / 2);
    EXPECT_EQ(TillArea(), screen) << "no display: the whole screen";

    gConfig.SubMonitor = true;
    EXPECT_EQ(TillArea(), QRect(screen.topLeft(), QSize(screen.width() / 2 - screen.left(), screen.height())));
    EXPECT_EQ(CentredOnTill(QSize(100, 50)).center(), TillArea().center());

    // QRect::right() is the last column inside, so one more is the first column outside: 1024 on a
    // screen 1024 wide starting at 0.
    gConfig.SubLeft = qint16(screen.right() + 1);
    EXPECT_EQ(TillArea(), screen) << "a display on a monitor of its own";

    gConfig.SubMonitor = on;
    gConfig.SubLeft = left;
}

} // namespace
