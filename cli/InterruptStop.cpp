#include "cli/InterruptStop.h"

#include "engine/TestRun.h"
#include "platform/std_streams.h"

#include <atomic>

namespace {

std::atomic<TestRun*> stopping{nullptr};
static_assert(std::atomic<TestRun*>::is_always_lock_free,
              "the signal handler needs a lock-free pointer");

// Runs in the signal handler: the stop request is one lock-free operation. While the user's
// data is not back on the drive, every further signal is caught too: the test answers it with a
// line, and the program never ends before the data is back.
bool OnStop() {
    TestRun* run = stopping.load();
    if (run == nullptr)
        return false;
    run->RequestStop();
    return run->HoldsKeptData();
}

} // namespace

InterruptStop::InterruptStop(TestRun& run) {
    stopping.store(&run);
    platform::CatchStopSignals(OnStop);
}

InterruptStop::~InterruptStop() {
    platform::ReleaseStopSignals();
    stopping.store(nullptr);
}
