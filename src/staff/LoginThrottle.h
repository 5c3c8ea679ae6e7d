#pragma once
// Failed password checks counted per key (a staff member, a terminal), so
// that passwords cannot be guessed at speed: after a few failures in a row
// each further one locks the key for a while, twice as long each time up to a
// bound; a key that fails no more for a while starts afresh, and a key whose
// password held starts afresh at once. While a key is locked its password is
// not checked at all; once the lock ends the right password holds again.
// Times come from Clock() (platform/SystemClock.h). Safe across threads.
#include <QDateTime>
#include <QHash>
#include <QString>

#include <mutex>

class LoginThrottle {
public:
    struct Rule {
        int freeFailures = 5;        // failures in a row before the first lock
        qint64 firstLockSecs = 30;
        qint64 longestLockSecs = 15 * 60;
        qint64 forgetAfterSecs = 60 * 60;   // without a failure
    };

    explicit LoginThrottle(Rule rule);

    // Seconds until key may be tried again; 0 when it may now.
    qint64 LockedFor(const QString& key) const;
    // Counts a failure of key; returns the seconds of the lock it starts (0: none).
    qint64 Failed(const QString& key);
    // Failures in a row of key, as counted now.
    int Failures(const QString& key) const;
    void Succeeded(const QString& key);
    // Forgets the failures and locks of every key that starts with prefix.
    void ForgetStartingWith(const QString& prefix);

private:
    struct Entry {
        int failures = 0;
        QDateTime lastFailure;
        QDateTime lockedUntil;
    };

    Rule rule_;
    mutable std::mutex mutex_;
    QHash<QString, Entry> entries_;
};
