#include "engine/ErrorCounters.h"

#include "lmlib/SFormat.h"

namespace {
constexpr const char* ErrorCountFormat =
    "Read Fatal/Recoverable: %qu/%qu, Write Fatal/Recoverable: %qu/%qu, Comparison: %qu";
} // namespace

void ErrorCounters::Zero() {
    for (auto& counter : Counters)
        counter.store(0, std::memory_order_relaxed);
}

void ErrorCounters::Add(ClusterState state) {
    // Only the test thread writes, so a load and a store cannot lose a count.
    auto& counter = Counters[StateIndex(state) % ClusterStateCount];
    counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

uint64_t ErrorCounters::Count(ClusterState state) const {
    return Counters[StateIndex(state) % ClusterStateCount].load(std::memory_order_relaxed);
}

lString ErrorCounters::ErrorCountLine() const {
    return SFormat(ErrorCountFormat, Count(ClusterState::ReadFatal),
                   Count(ClusterState::ReadRecoverable), Count(ClusterState::WriteFatal),
                   Count(ClusterState::WriteRecoverable), Count(ClusterState::CompareError));
}
