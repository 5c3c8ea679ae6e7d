#pragma once
// The server's worker threads. Each thread runs onStart before its first task
// and onEnd after its last, on itself: a database connection belongs to the
// thread that opened it, so each worker opens and closes its own there.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool : public httplib::TaskQueue {
public:
    WorkerPool(size_t threads, std::function<void()> onStart, std::function<void()> onEnd);
    ~WorkerPool() override;

    void enqueue(std::function<void()> task) override;
    // Runs what is queued, then ends and joins every thread.
    void shutdown() override;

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
