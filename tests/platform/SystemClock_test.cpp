/*
 * Checks that Clock() gives the real clock until InstallClock puts another in its place, and gives
 * the real one again after InstallClock(nullptr). The fake lives on the test's stack, so it has to
 * be uninstalled before the test returns.
 */
#include "platform/SystemClock.h"

#include <gtest/gtest.h>

namespace {

class FixedClock : public SystemClock {
public:
    explicit FixedClock(QDateTime t) : time(std::move(t)) {}
    QDateTime now() const override { return time; }
    bool set(const QDateTime& t) override
    {
        time = t;
        return true;
    }
    QDateTime time;
};

TEST(SystemClock, RealClockTellsTheLocalTime)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Clock().now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
}

TEST(SystemClock, RefusesAnInvalidTimeWithoutTouchingTheMachine)
{
    // A default QDateTime is invalid, and set answers false for it.
    EXPECT_FALSE(Clock().set(QDateTime()));
}

TEST(SystemClock, InstalledClockIsUsedUntilRemoved)
{
    FixedClock fake(QDateTime(QDate(2013, 5, 2), QTime(23, 59, 59)));
    // Kept to prove at the end that the very same object comes back.
    SystemClock* const real = &Clock();
    InstallClock(&fake);
    EXPECT_EQ(&Clock(), &fake);
    EXPECT_EQ(Clock().now(), fake.time);
    EXPECT_TRUE(Clock().set(QDateTime(QDate(2014, 1, 1), QTime(0, 0))));
    EXPECT_EQ(Clock().now().date(), QDate(2014, 1, 1));
    InstallClock(nullptr);
    EXPECT_EQ(&Clock(), real);
}

} // namespace
