/*
 * Keeps one entry per key with its failures in a row and the end of its lock, all under one mutex.
 * A caller asks LockedFor before checking a password and reports the outcome through Failed or
 * Succeeded.
 */
#include "staff/LoginThrottle.h"

#include "platform/SystemClock.h"

#include <algorithm>

namespace {

// Far above the staff and terminals of any head office; reached only by churn.
constexpr qsizetype kMaxEntries = 100000;

}  // namespace

LoginThrottle::LoginThrottle(Rule rule) : rule_(rule) {}

qint64 LoginThrottle::LockedFor(const QString& key) const
{
    const QDateTime now = Clock().now();
    std::lock_guard lock(mutex_);
    const auto at = entries_.constFind(key);
    if (at == entries_.constEnd() || !at->lockedUntil.isValid() || at->lockedUntil <= now)
        return 0;
    // Rounds up to whole seconds, so 1001 ms left give 2 and a running lock never reads as 0.
    return std::max<qint64>(1, (now.msecsTo(at->lockedUntil) + 999) / 1000);
}

int LoginThrottle::Failures(const QString& key) const
{
    const QDateTime now = Clock().now();
    std::lock_guard lock(mutex_);
    const auto at = entries_.constFind(key);
    if (at == entries_.constEnd() || at->lastFailure.secsTo(now) > rule_.forgetAfterSecs)
        return 0;
    return at->failures;
}

qint64 LoginThrottle::Failed(const QString& key)
{
    const QDateTime now = Clock().now();
    std::lock_guard lock(mutex_);
    // Only a new key can trigger the clearing; a known key adds no entry.
    if (entries_.size() >= kMaxEntries && !entries_.contains(key)) {
        // Drop what is forgotten anyway; the locks still running stay.
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->lockedUntil.isValid() && it->lockedUntil > now)
                ++it;
            else
                it = entries_.erase(it);
        }
    }
    Entry& e = entries_[key];
    // After a long enough pause the old count and lock time are dropped, and this failure counts
    // as the first.
    if (e.lastFailure.isValid() && e.lastFailure.secsTo(now) > rule_.forgetAfterSecs)
        e = Entry{};
    ++e.failures;
    e.lastFailure = now;
    if (e.failures < rule_.freeFailures)
        return 0;
    const int doublings = std::min(e.failures - rule_.freeFailures, 30);
    // With the default rule the 5th failure locks for 30 seconds, the 6th for 60, and the 10th for
    // 900, since 30 << 5 is 960. Capping the doublings at 30 keeps the shift within range.
    const qint64 secs = std::min(rule_.longestLockSecs, rule_.firstLockSecs << doublings);
    e.lockedUntil = now.addSecs(secs);
    return secs;
}

void LoginThrottle::Succeeded(const QString& key)
{
    std::lock_guard lock(mutex_);
    entries_.remove(key);
}

void LoginThrottle::ForgetStartingWith(const QString& prefix)
{
    std::lock_guard lock(mutex_);
    entries_.removeIf([&](const auto& entry) { return entry.key().startsWith(prefix); });
}
