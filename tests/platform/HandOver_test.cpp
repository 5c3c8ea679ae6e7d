// Batches handed from a making thread to the one that uses them: in order,
// never more than asked ahead, a failure after the batches before it, a stop
// that releases the maker, and given-back batches freed by the maker.
#include "platform/HandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(HandOver, BatchesArriveInOrderAndNeverMoreThanAskedAhead)
{
    THandOver<int> handOver(2);
    std::atomic<int> put{0};
    std::jthread maker([&] {
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(handOver.Put(int(i)));
            ++put;
        }
        handOver.Close();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(put.load(), 2) << "the maker waits while two are untaken";
    for (int i = 0; i < 100; ++i) {
        const std::optional<int> batch = handOver.Take();
        ASSERT_TRUE(batch);
        EXPECT_EQ(*batch, i);
    }
    EXPECT_FALSE(handOver.Take());
    EXPECT_FALSE(handOver.Take()) << "the end stays the end";
}

TEST(HandOver, AFailureReachesTheUserAfterTheBatchesBeforeIt)
{
    THandOver<int> handOver(4);
    std::jthread maker([&] {
        handOver.Put(1);
        handOver.Put(2);
        handOver.Fail(std::make_exception_ptr(std::runtime_error("malformed row")));
    });
    EXPECT_EQ(handOver.Take(), 1);
    EXPECT_EQ(handOver.Take(), 2);
    try {
        handOver.Take();
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "malformed row");
    }
}

TEST(HandOver, AStopReleasesAWaitingMaker)
{
    THandOver<int> handOver(1);
    int refused = 0;
    {
        std::jthread maker([&] {
            for (int i = 0;; ++i)
                if (!handOver.Put(int(i))) {
                    refused = i;
                    return;
                }
        });
        EXPECT_EQ(handOver.Take(), 0);
        handOver.Stop();
    }   // joined: the maker ended
    EXPECT_GE(refused, 1);
}

// Records the thread that frees it.
struct TFreedBy {
    std::shared_ptr<std::vector<std::thread::id>> freers;
    std::shared_ptr<std::mutex> mutex;
    TFreedBy(std::shared_ptr<std::vector<std::thread::id>> f, std::shared_ptr<std::mutex> m)
        : freers(std::move(f)), mutex(std::move(m))
    {
    }
    TFreedBy(TFreedBy&&) = default;
    TFreedBy& operator=(TFreedBy&&) = default;
    ~TFreedBy()
    {
        if (freers) {
            std::lock_guard lock(*mutex);
            freers->push_back(std::this_thread::get_id());
        }
    }
};

TEST(HandOver, BatchesGivenBackAreFreedOnTheMakersThread)
{
    auto freers = std::make_shared<std::vector<std::thread::id>>();
    auto mutex = std::make_shared<std::mutex>();
    THandOver<TFreedBy> handOver(1);
    std::thread::id makerId;
    std::jthread maker([&] {
        makerId = std::this_thread::get_id();
        for (int i = 0; i < 4; ++i)
            handOver.Put(TFreedBy(freers, mutex));
        handOver.Close();
    });
    while (std::optional<TFreedBy> batch = handOver.Take())
        handOver.GiveBack(std::move(*batch));
    maker.join();
    std::lock_guard lock(*mutex);
    // The first two are given back before the maker's last Put, which waits
    // for the third to be taken; later ones may wait for the hand-over's end.
    ASSERT_GE(freers->size(), 2u);
    EXPECT_EQ((*freers)[0], makerId);
    EXPECT_EQ((*freers)[1], makerId);
}

} // namespace
