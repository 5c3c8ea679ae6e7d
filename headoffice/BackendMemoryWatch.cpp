#include "BackendMemoryWatch.h"

#include "PostgresHandle.h"

#include <QFile>

#include <chrono>

namespace {

constexpr auto kInterval = std::chrono::milliseconds(10);

} // namespace

qint64 PostgresBackendMemory(int pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly))
        return -1;
    bool postgres = false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Name:"))
            postgres = line.mid(5).trimmed().startsWith("postgres");
        else if (postgres && line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong() * 1024;   // "123 kB"
    }
    return -1;
}

BackendMemoryWatch::BackendMemoryWatch(QSqlDatabase& db, int pid, qint64 limitBytes) : pid_(pid)
{
    const qint64 start = PostgresBackendMemory(pid);
    PGconn* conn = PostgresHandle(db);
    if (start < 0 || !conn)
        return;
    cancel_ = PQgetCancel(conn);
    if (!cancel_)
        return;
    thread_ = std::thread([this, limit = start + limitBytes] { Watch(limit); });
}

BackendMemoryWatch::~BackendMemoryWatch()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (cancel_)
        PQfreeCancel(cancel_);
}

void BackendMemoryWatch::Watch(qint64 limit)
{
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kInterval, [this] { return stop_; })) {
        if (PostgresBackendMemory(pid_) <= limit)
            continue;
        exceeded_ = true;
        char error[256];
        PQcancel(cancel_, error, sizeof error);
        return;
    }
}
