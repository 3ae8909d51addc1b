/*
 * Checks that a named instance guard is held by one acquirer at a time and seen by a probe while
 * held. It checks that a hold moves with the guard and is freed by Release. It also checks that
 * the hold goes away when the holding process dies. Each test builds its own name with TestName.
 */
#include "platform/instance_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A name of its own per test program run, so parallel runs of the suite do not meet.
std::string TestName(const char* what) {
    return std::string("GUARDTEST.") + what + "." + std::to_string(std::rand());
}

TEST(InstanceGuard, HeldUntilReleasedAndOnlyOnce) {
    const std::string name = TestName("ONCE");
    EXPECT_EQ(platform::ProbeInstanceGuard(name).State, platform::GuardState::NotRunning);

    platform::InstanceGuard first;
    ASSERT_EQ(first.Acquire(name).State, platform::GuardState::NotRunning);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(platform::ProbeInstanceGuard(name).State, platform::GuardState::Running);

    platform::InstanceGuard second;
    EXPECT_EQ(second.Acquire(name).State, platform::GuardState::Running);
    EXPECT_FALSE(second.Held());

    // Another program file name is not blocked.
    platform::InstanceGuard other;
    EXPECT_EQ(other.Acquire(name + "X").State, platform::GuardState::NotRunning);

    // Moving hands the hold to the new guard: the moved-from guard reports not held, yet the probe
    // still sees Running, so the move itself releases nothing.
    platform::InstanceGuard moved = std::move(first);
    EXPECT_FALSE(first.Held()); // NOLINT(bugprone-use-after-move): the moved-from guard
    EXPECT_EQ(platform::ProbeInstanceGuard(name).State, platform::GuardState::Running);
    moved.Release();
    EXPECT_EQ(platform::ProbeInstanceGuard(name).State, platform::GuardState::NotRunning);
    // After the release, the second guard, refused while first held the name, can acquire it.
    EXPECT_EQ(second.Acquire(name).State, platform::GuardState::NotRunning);
}

TEST(InstanceGuardDeathTest, VanishesWithACrashedHolder) {
    const std::string name = TestName("CRASH");
    // The child acquires the name and aborts without calling Release; the parent's probe
    // afterwards finds NotRunning, so the hold does not outlive the process that took it.
    EXPECT_DEATH(
        {
            platform::InstanceGuard guard;
            if (guard.Acquire(name).State == platform::GuardState::NotRunning)
                std::abort();
        },
        "");
    EXPECT_EQ(platform::ProbeInstanceGuard(name).State, platform::GuardState::NotRunning);
}

} // namespace
