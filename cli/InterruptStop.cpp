#include "cli/InterruptStop.h"

#include "engine/TestRun.h"
#include "platform/std_streams.h"

#include <atomic>

namespace {

std::atomic<TestRun*> stopping{nullptr};
static_assert(std::atomic<TestRun*>::is_always_lock_free,
              "the signal handler needs a lock-free pointer");

// Runs in the signal handler: the stop request is one lock-free store.
void OnStop() {
    if (TestRun* run = stopping.load())
        run->RequestStop();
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
