#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// The Stop command of one test: raised by the front-end (from a signal handler too), cleared by
// the next Start, and read by every part of the test that loops or waits.
class StopRequest {
public:
    // One lock-free store.
    void Raise() { Flag.store(1); }
    void Clear() { Flag.store(0); }
    bool Raised() const { return Flag.load() != 0; }

private:
    std::atomic<uint32_t> Flag{0};
    static_assert(std::atomic<uint32_t>::is_always_lock_free);
};

// A call into the drive that has not returned this long after Stop is left behind: one about to
// return still completes, a hung one is left well within a second.
inline constexpr std::chrono::milliseconds StopGrace{100};
