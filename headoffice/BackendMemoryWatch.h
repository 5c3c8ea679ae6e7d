#pragma once
// A bound on the memory one PostgreSQL session may take for a free query.
// PostgreSQL has no such setting: work_mem bounds each sort and hash, not the
// values a query builds, and the server-wide limits (temp_file_limit, the
// process limits of the server's start) need a superuser or the server's own
// configuration. So while a free query runs, a thread reads the session's
// private memory (RssAnon in /proc/PID/status) every few milliseconds and
// cancels the query once it has grown by more than the limit. This needs the
// server on this machine; a session of a server elsewhere is not watched.
#include <QSqlDatabase>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct pg_cancel;

class BackendMemoryWatch {
public:
    // db: the session's connection (its libpq handle gives the cancel
    // request); pid: its backend's process id.
    BackendMemoryWatch(QSqlDatabase& db, int pid, qint64 limitBytes);
    ~BackendMemoryWatch();
    BackendMemoryWatch(const BackendMemoryWatch&) = delete;
    BackendMemoryWatch& operator=(const BackendMemoryWatch&) = delete;

    // Whether the query was cancelled for its memory.
    bool Exceeded() const { return exceeded_; }

private:
    void Watch(qint64 limit);

    int pid_;
    pg_cancel* cancel_ = nullptr;
    std::atomic<bool> exceeded_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

// The private memory of a process on this machine in bytes (RssAnon), when it
// is a PostgreSQL server process; -1 otherwise.
qint64 PostgresBackendMemory(int pid);
