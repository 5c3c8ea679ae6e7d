#pragma once
// The one place the program reads or sets the time of day. Tests install a
// clock of their own with InstallClock; they never set the machine's clock.
#include <QDateTime>

class SystemClock {
public:
    virtual ~SystemClock();
    // The current local time.
    virtual QDateTime now() const;
    // Sets the machine's clock (clock_settime). False when the time is invalid
    // or the system refuses (a process without the right to do so); never throws.
    virtual bool set(const QDateTime& time);
};

// The installed clock; the real one unless a test installed another.
SystemClock& Clock();
// Installs c (not owned; it must outlive its use); nullptr restores the real clock.
void InstallClock(SystemClock* c);
