#include "cli/InterruptStop.h"

#include "engine/TestRun.h"
#include "platform/std_streams.h"

namespace {

std::atomic<const InterruptStop::Entry*> stopping{nullptr};
std::atomic<bool> raised{false};
static_assert(std::atomic<const InterruptStop::Entry*>::is_always_lock_free,
              "the signal handler needs a lock-free pointer");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// Runs in the signal handler: the flag, then one lock-free stop request per test. While the
// user's data is not back on a drive, every further signal is caught too: the test answers it
// with a line, and the program never ends before the data is back.
bool OnStop() {
    raised.store(true);
    bool holds = false;
    for (const InterruptStop::Entry* entry = stopping.load(); entry != nullptr;
         entry = entry->Next) {
        entry->Run->RequestStop();
        holds = entry->Run->HoldsKeptData() || holds;
    }
    return holds;
}

} // namespace

InterruptStop::InterruptStop() {
    raised.store(false);
    stopping.store(nullptr);
    platform::CatchStopSignals(OnStop);
}

InterruptStop::InterruptStop(TestRun& run) : InterruptStop() {
    Add(run);
}

InterruptStop::~InterruptStop() {
    platform::ReleaseStopSignals();
    stopping.store(nullptr);
}

void InterruptStop::Add(TestRun& run) {
    // The entry is whole before the handler can reach it: the store publishes it.
    Entries.push_back({&run, stopping.load()});
    stopping.store(&Entries.back());
}

bool InterruptStop::Raised() const {
    return raised.load();
}
