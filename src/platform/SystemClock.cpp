#include "platform/SystemClock.h"
#include "platform/ClockGeneration.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<SystemClock*> installed{nullptr};
std::atomic<int> generation{0};

SystemClock& realClock()
{
    static SystemClock real;
    return real;
}

} // namespace

SystemClock::~SystemClock() = default;

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

bool SystemClock::set(const QDateTime& time)
{
    if (!time.isValid())
        return false;
    const qint64 ms = time.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    if (ts.tv_nsec < 0) {
        ts.tv_sec -= 1;
        ts.tv_nsec += 1000000000L;
    }
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

SystemClock& Clock()
{
    SystemClock* c = installed.load(std::memory_order_acquire);
    return c ? *c : realClock();
}

void InstallClock(SystemClock* c)
{
    installed.store(c, std::memory_order_release);
    generation.fetch_add(1, std::memory_order_acq_rel);
}

int ClockGeneration()
{
    return generation.load(std::memory_order_acquire);
}
