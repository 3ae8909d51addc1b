#include "cli/InterruptStop.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void OnInterrupt(int) {
    interrupted.store(true);
    std::signal(SIGINT, SIG_DFL);
}

} // namespace

InterruptStop::InterruptStop() {
    interrupted.store(false);
    std::signal(SIGINT, OnInterrupt);
}

InterruptStop::~InterruptStop() {
    std::signal(SIGINT, SIG_DFL);
}

bool InterruptStop::Requested() const {
    return interrupted.load();
}
