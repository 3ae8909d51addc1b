#include "cli/InterruptStop.h"

#include "platform/std_streams.h"

#include <atomic>

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

void OnStop() {
    interrupted.store(true);
}

} // namespace

InterruptStop::InterruptStop() {
    interrupted.store(false);
    platform::CatchStopSignals(OnStop);
}

InterruptStop::~InterruptStop() {
    platform::ReleaseStopSignals();
}

bool InterruptStop::Requested() const {
    return interrupted.load();
}
