#pragma once
// Batches handed from the thread that makes them to the one that uses them,
// in order, at most `ahead` of them made and not yet taken: the maker waits
// in Put while that many are waiting. The maker ends with Close, or with Fail,
// whose error the user's Take throws. A user that gives up early calls Stop:
// the maker's Put then answers false, and the maker ends. Batches the user
// gives back are freed by the maker at its next Put: memory goes back to the
// heap of the thread that took it, which spares both threads waiting on
// each other's heap.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

template <class T>
class THandOver {
public:
    explicit THandOver(std::size_t ahead) : ahead_(ahead) {}

    // False once the user stopped: the batch is dropped.
    bool Put(T batch)
    {
        std::deque<T> spent;
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || ready_.size() < ahead_; });
        if (stopped_)
            return false;
        ready_.push_back(std::move(batch));
        spent.swap(spent_);
        changed_.notify_all();
        lock.unlock();
        return true;   // spent freed here, on the maker's thread
    }
    void Close() { end({}); }
    void Fail(std::exception_ptr error) { end(std::move(error)); }

    // The next batch; nothing after the last. Throws the maker's failure.
    std::optional<T> Take()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty() || ended_; });
        if (!ready_.empty()) {
            std::optional<T> batch(std::move(ready_.front()));
            ready_.pop_front();
            changed_.notify_all();
            return batch;
        }
        if (error_)
            std::rethrow_exception(error_);
        return std::nullopt;
    }
    void GiveBack(T batch)
    {
        std::lock_guard lock(mutex_);
        if (!stopped_ && !ended_)
            spent_.push_back(std::move(batch));
    }
    void Stop()
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        ready_.clear();
        spent_.clear();
        changed_.notify_all();
    }

private:
    void end(std::exception_ptr error)
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        error_ = std::move(error);
        changed_.notify_all();
    }

    const std::size_t ahead_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> ready_;
    std::deque<T> spent_;
    std::exception_ptr error_;
    bool ended_ = false;
    bool stopped_ = false;
};
