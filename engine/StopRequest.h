#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// The Stop command of one test: raised by the front-end (from a signal handler too), cleared by
// the next Start, and read by every part of the test that loops or waits. It counts how often it
// was raised, so a part that cannot stop at once (putting the user's data back) can answer
// every further Stop.
class StopRequest {
public:
    // One lock-free operation.
    void Raise() { Flag.fetch_add(1); }
    void Clear() { Flag.store(0); }
    bool Raised() const { return Flag.load() != 0; }
    uint32_t Times() const { return Flag.load(); }

private:
    std::atomic<uint32_t> Flag{0};
    static_assert(std::atomic<uint32_t>::is_always_lock_free);
};

// A call into the drive that has not returned this long after Stop is left behind: one about to
// return still completes, a hung one is left well within a second.
inline constexpr std::chrono::milliseconds StopGrace{100};
