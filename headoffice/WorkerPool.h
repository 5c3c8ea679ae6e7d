#pragma once
// The server's database workers: a fixed number of threads, each owning its
// database connections. Each thread runs onStart before its first job and
// onEnd after its last, on itself: a connection belongs to the thread that
// opened it, so each worker opens and closes its own there. The HTTP
// connection threads hand their database work over with Run.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    WorkerPool(size_t threads, std::function<void()> onStart, std::function<void()> onEnd);
    ~WorkerPool();   // runs what is queued, then ends and joins every thread
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs job on a worker and waits for it; what the job throws is thrown here.
    void Run(const std::function<void()>& job);

private:
    void Work();

    std::function<void()> onStart_;
    std::function<void()> onEnd_;
    std::vector<std::thread> threads_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
};
