// The conversion lock: one lazy initialisation however many threads arrive
// first, mutual exclusion, release on every way out, deletion only if used.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "host/conversion_lock.h"
#include "platform/fakes.h"

namespace {

using zodazi::ConversionLock;
using zodazi::ConversionLockGuard;

class ConversionLockTest : public ::testing::Test {
protected:
    void SetUp() override { fakes::ResetDriverFakes(); }
    void TearDown() override { fakes::ResetDriverFakes(); }
};

TEST_F(ConversionLockTest, FirstAcquisitionsAtOnceInitialiseOnceAndExclude) {
    constexpr int Threads = 8;
    constexpr int Rounds = 200;
    // A slow initialisation keeps the first thread inside it while the others
    // arrive.
    fakes::SetCriticalSectionInitDelay(std::chrono::milliseconds(20));
    ConversionLock lock;
    std::atomic<int> waiting{Threads};
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    // Written only under the lock: the thread sanitizer reports any race.
    int guarded = 0;

    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&] {
            --waiting;
            while (waiting.load() > 0) std::this_thread::yield();
            for (int round = 0; round < Rounds; ++round) {
                ConversionLockGuard guard(&lock);
                if (inside.fetch_add(1) != 0) ++overlaps;
                ++guarded;
                inside.fetch_sub(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    const fakes::CriticalSectionCounts counts = fakes::CriticalSectionCalls();
    EXPECT_EQ(counts.initialised, 1);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(guarded, Threads * Rounds);
    EXPECT_EQ(counts.entered, Threads * Rounds);
    EXPECT_EQ(counts.left, Threads * Rounds);
    // Those that arrived during the initialisation gave way while they waited.
    EXPECT_GT(fakes::ThreadYields(), 0);
}

TEST_F(ConversionLockTest, DeletedAtDestructionOnlyIfEverUsed) {
    { ConversionLock unused; }
    EXPECT_EQ(fakes::CriticalSectionCalls().initialised, 0);
    EXPECT_EQ(fakes::CriticalSectionCalls().deleted, 0);

    {
        ConversionLock used;
        for (int frame = 0; frame < 3; ++frame) ConversionLockGuard guard(&used);
        EXPECT_EQ(fakes::CriticalSectionCalls().deleted, 0);
    }
    EXPECT_EQ(fakes::CriticalSectionCalls().initialised, 1);
    EXPECT_EQ(fakes::CriticalSectionCalls().deleted, 1);
}

TEST_F(ConversionLockTest, ExceptionThroughGuardReleases) {
    ConversionLock lock;
    const auto failingConversion = [&] {
        ConversionLockGuard guard(&lock);
        throw std::runtime_error("kernel failed");
    };
    EXPECT_THROW(failingConversion(), std::runtime_error);
    ASSERT_EQ(fakes::CriticalSectionCalls().left, fakes::CriticalSectionCalls().entered);

    // Another thread takes it next, which an unreleased lock would not allow.
    bool nextFrameLocked = false;
    std::thread next([&] {
        ConversionLockGuard guard(&lock);
        nextFrameLocked = true;
    });
    next.join();
    EXPECT_TRUE(nextFrameLocked);
    EXPECT_EQ(fakes::CriticalSectionCalls().entered, 2);
    EXPECT_EQ(fakes::CriticalSectionCalls().initialised, 1);
}

}  // namespace
