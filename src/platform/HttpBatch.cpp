#include "platform/HttpBatch.h"

#include "platform/HttpGet.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How often the calling thread hears of the batch while nothing finishes.
constexpr auto kProgressEvery = std::chrono::milliseconds(10);

} // namespace

THttpBatch::THttpBatch(int timeoutMs, int connections) : timeoutMs_(timeoutMs), connections_(std::max(1, connections)) {}

QList<THttpBatchResult> THttpBatch::Fetch(const QStringList& urls, const THttpBatchCheck& check,
                                          const THttpBatchProgress& progress) const
{
    const int total = int(urls.size());
    QList<THttpBatchResult> results(total);
    if (total == 0)
        return results;

    // Each slot is written by the one thread that fetched its file.
    THttpBatchResult* const slot = results.data();
    std::atomic<int> next{0};
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;

    auto fetcher = [&] {
        THttpSession session(timeoutMs_);
        const THttpProgress going = [&stopped](qint64, qint64) { return !stopped.load(); };
        for (int i = next++; i < total && !stopped; i = next++) {
            THttpBatchResult& result = slot[i];
            try {
                QByteArray data = session.Get(urls[i], going);
                QByteArray signature = session.Get(urls[i] + QStringLiteral(".sig"), going);
                if (!check || check(i, data, signature)) {
                    result.ok = true;
                    result.data = std::move(data);
                    result.signature = std::move(signature);
                } else {
                    result.error = QStringLiteral("the check refused the file: ") + urls[i];
                }
            } catch (const std::exception& e) {
                result.error = QString::fromUtf8(e.what());
            }
            {
                std::lock_guard lock(mutex);
                ++done;
            }
            finished.notify_one();
        }
    };

    std::vector<std::thread> fetchers;
    const int count = std::min(connections_, total);
    try {
        for (int i = 0; i < count; ++i)
            fetchers.emplace_back(fetcher);
    } catch (const std::exception&) {
        if (fetchers.empty())
            fetcher();   // no thread to be had: this one fetches them all
    }

    {
        std::unique_lock lock(mutex);
        int told = 0;
        while (done < total && !stopped) {
            finished.wait_for(lock, kProgressEvery, [&] { return done != told; });
            const int now = done;
            if (progress) {
                lock.unlock();
                const bool go = progress(now, total);
                lock.lock();
                if (!go)
                    stopped = true;
            }
            told = now;
        }
    }
    for (std::thread& t : fetchers)
        t.join();
    for (THttpBatchResult& result : results) {
        if (!result.ok && result.error.isEmpty())
            result.error = QStringLiteral("stopped before it was fetched");
    }
    return results;
}
