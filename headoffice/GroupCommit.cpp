/*
 * Callers queue a pointer to their function and sleep; one writer thread takes a group from the
 * queue, runs it between BEGIN IMMEDIATE and COMMIT, then wakes each caller with its own error,
 * the group's error or none. One mutex guards the queue, the stop flag and the done flags. It is
 * released while a group runs, so that new calls can gather for the next one.
 */
#include "GroupCommit.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <stdexcept>

struct GroupCommit::Call {
    // Points at the caller's own function, which stays alive because Run returns only after done
    // is set.
    const std::function<void()>* run = nullptr;
    std::exception_ptr error;
    bool done = false;   // under the mutex
    std::condition_variable answered;   // its caller alone is woken
};

namespace {

void Exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(("the head-office database refused " + sql + ": " + q.lastError().text()).toStdString());
}

// False while the connection holds a transaction.
bool OutsideTransaction(QSqlDatabase& db)
{
    // SQLite's autocommit is on exactly when no transaction is open. A missing handle counts as
    // outside too, so the group is answered with an error.
    const QVariant handle = db.driver()->handle();
    sqlite3* const* connection = static_cast<sqlite3* const*>(handle.constData());
    return !connection || !*connection || sqlite3_get_autocommit(*connection) != 0;
}

} // namespace

GroupCommit::GroupCommit(std::function<void()> onStart, std::function<void()> onEnd,
                         std::function<QSqlDatabase&()> connection)
    : onStart_(std::move(onStart)), onEnd_(std::move(onEnd)), connection_(std::move(connection))
{
    thread_ = std::thread([this] { Write(); });
}

GroupCommit::~GroupCommit()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void GroupCommit::Run(const std::function<void()>& call)
{
    auto c = std::make_shared<Call>();
    c->run = &call;
    std::unique_lock lock(mutex_);
    queue_.push_back(c);
    wake_.notify_one();
    c->answered.wait(lock, [&] { return c->done; });
    if (c->error)
        std::rethrow_exception(c->error);
}

void GroupCommit::Write()
{
    onStart_();
    std::unique_lock lock(mutex_);
    for (;;) {
        // Stopping ends the loop only once the queue is empty, so calls queued before the
        // destructor still run.
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            break;
        std::deque<std::shared_ptr<Call>> group;
        while (!queue_.empty() && group.size() < kMaxGroup) {
            group.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        lock.unlock();
        WriteGroup(group);   // leaves in group the calls it did not run
        lock.lock();
        // Put back from last to first to keep the order: with B and C left over, C goes in front,
        // then B before it, both ahead of later arrivals.
        for (auto it = group.rbegin(); it != group.rend(); ++it)
            queue_.push_front(std::move(*it));
    }
    lock.unlock();
    onEnd_();
}

void GroupCommit::WriteGroup(std::deque<std::shared_ptr<Call>>& group)
{
    std::vector<std::shared_ptr<Call>> ran;
    const auto finish = [&](const std::exception_ptr& groupError) {
        {
            std::lock_guard lock(mutex_);
            for (const auto& c : ran) {
                // A call that failed by itself keeps its own error.
                if (groupError && !c->error)
                    c->error = groupError;
                c->done = true;
            }
        }
        for (const auto& c : ran)   // ran keeps each call alive meanwhile
            c->answered.notify_one();
    };
    QSqlDatabase* db = nullptr;
    try {
        db = &connection_();
        Exec(*db, QStringLiteral("BEGIN IMMEDIATE"));
    } catch (...) {
        // Nothing ran, yet each call is answered with the error; emptying group keeps Write from
        // queueing them again.
        ran.assign(group.begin(), group.end());
        group.clear();
        finish(std::current_exception());
        return;
    }
    while (!group.empty()) {
        std::shared_ptr<Call> c = std::move(group.front());
        group.pop_front();
        try {
            (*c->run)();
        } catch (...) {
            c->error = std::current_exception();
        }
        ran.push_back(std::move(c));
        // SQLite ends the whole transaction on some errors (a full disk, an
        // I/O error): what ran before is lost and what follows waits.
        if (OutsideTransaction(*db)) {
            finish(std::make_exception_ptr(
                std::runtime_error("the head-office database gave up the transaction; nothing was stored")));
            return;
        }
    }
    try {
        Exec(*db, QStringLiteral("COMMIT"));
    } catch (...) {
        // A failed COMMIT can leave the transaction open, and the next group's BEGIN would then be
        // refused.
        QSqlQuery(*db).exec(QStringLiteral("ROLLBACK"));
        finish(std::current_exception());
        return;
    }
    finish(nullptr);
}
