/*
 * Checks platform::Thread and StopSignal. A thread is Running from a successful Start until Join,
 * and a move leaves the source handle not running. A raised signal wakes a waiter and stays raised
 * for later waits and checks.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/threads.h"

namespace {

TEST(Thread, RunsItsBodyAndJoins) {
    std::atomic<int> ran{0};
    platform::Thread thread;
    EXPECT_FALSE(thread.Running());
    ASSERT_EQ(thread.Start([&] { ran = 42; }), 0);
    EXPECT_TRUE(thread.Running());
    thread.Join();
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(ran, 42);
}

TEST(Thread, MovesTheHandle) {
    platform::StopSignal done;
    platform::Thread first;
    ASSERT_EQ(first.Start([&] { done.Raise(); }), 0);
    platform::Thread second(std::move(first));
    EXPECT_FALSE(first.Running()); // NOLINT(bugprone-use-after-move): the moved-from handle
    EXPECT_TRUE(second.Running());
    second.Join();
    EXPECT_TRUE(done.Raised());
}

TEST(StopSignal, WakesAWaiterAndStaysRaised) {
    platform::StopSignal signal;
    // Before any Raise, a 1 ms wait times out and returns false.
    EXPECT_FALSE(signal.WaitMs(1));
    platform::Thread raiser;
    ASSERT_EQ(raiser.Start([&] { signal.Raise(); }), 0);
    EXPECT_TRUE(signal.WaitMs(60000));
    raiser.Join();
    EXPECT_TRUE(signal.Raised());
    // A zero wait on a raised signal returns true at once.
    EXPECT_TRUE(signal.WaitMs(0));
}

} // namespace
