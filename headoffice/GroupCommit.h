#pragma once
// The stand-in's writer on SQLite, where one writer at a time may hold the
// file and each commit waits for the disk: the calls that arrive while a
// group is being written run next, together, one after another on one
// thread and connection, in one transaction; one commit makes them all
// durable. A call answers only once its group has committed.
//
// Each call runs in a savepoint of its own (see
// ProcedureRunner::SetCallsInsideTransaction), so a failed call undoes only
// its own changes and the others of its group still commit. A group whose
// commit fails, or whose transaction SQLite gave up, answers every call that
// ran in it with that error; its calls not yet run wait for the next group.
#include <QSqlDatabase>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class GroupCommit {
public:
    // onStart and onEnd run on the writer thread before its first group and
    // after its last; connection gives the writer's SQLite connection there.
    GroupCommit(std::function<void()> onStart, std::function<void()> onEnd,
                std::function<QSqlDatabase&()> connection);
    ~GroupCommit();   // writes what is queued, then ends the thread
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Runs call on the writer, inside its group's transaction, and returns
    // once the group has committed; throws what call threw, or why the group
    // could not commit.
    void Run(const std::function<void()>& call);

    // The most calls one group takes.
    static constexpr size_t kMaxGroup = 64;

private:
    struct Call;
    void Write();
    void WriteGroup(std::deque<std::shared_ptr<Call>>& group);

    std::function<void()> onStart_;
    std::function<void()> onEnd_;
    std::function<QSqlDatabase&()> connection_;
    std::deque<std::shared_ptr<Call>> queue_;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};
