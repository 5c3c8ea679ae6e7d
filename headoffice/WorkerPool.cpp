/*
 * Passes jobs through one locked queue to a fixed set of threads, with each caller blocked until
 * its job is done.
 */
#include "WorkerPool.h"

#include <future>

WorkerPool::WorkerPool(size_t threads, std::function<void()> onStart, std::function<void()> onEnd)
    : onStart_(std::move(onStart)), onEnd_(std::move(onEnd))
{
    threads_.reserve(threads);
    for (size_t i = 0; i < threads; ++i)
        threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

// A job must not call Run on its own pool: with one thread it would wait for itself forever.
void WorkerPool::Run(const std::function<void()>& job)
{
    std::packaged_task<void()> task(job);
    std::future<void> done = task.get_future();
    {
        std::lock_guard lock(mutex_);
        // The queue refers to task on this stack, so Run has to stay until the future is ready.
        tasks_.emplace_back([&task] { task(); });
    }
    wake_.notify_one();
    done.get();
}

void WorkerPool::Work()
{
    if (onStart_)
        onStart_();
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Empty here means stopping; queued jobs are still run first.
            if (tasks_.empty())
                break;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
    if (onEnd_)
        onEnd_();
}
