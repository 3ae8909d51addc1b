#include "engine/ErrorCounters.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace {
// "Read Fatal/Recoverable: %qu/%qu, Write Fatal/Recoverable: %qu/%qu, Comparison: %qu", built
// without the formatter: the test thread rewrites it with every block of comparison errors.
constexpr std::string_view ErrorCountParts[] = {
    "Read Fatal/Recoverable: ", "/", ", Write Fatal/Recoverable: ", "/", ", Comparison: "};
} // namespace

void ErrorCounters::Zero() {
    for (auto& counter : Counters)
        counter.store(0, std::memory_order_relaxed);
}

void ErrorCounters::Add(ClusterState state, uint32_t times) {
    // Only the test thread writes, so a load and a store cannot lose a count.
    auto& counter = Counters[StateIndex(state) % ClusterStateCount];
    counter.store(counter.load(std::memory_order_relaxed) + times, std::memory_order_relaxed);
}

uint64_t ErrorCounters::Count(ClusterState state) const {
    return Counters[StateIndex(state) % ClusterStateCount].load(std::memory_order_relaxed);
}

lString ErrorCounters::ErrorCountLine() const {
    const uint64_t counts[] = {Count(ClusterState::ReadFatal), Count(ClusterState::ReadRecoverable),
                               Count(ClusterState::WriteFatal),
                               Count(ClusterState::WriteRecoverable),
                               Count(ClusterState::CompareError)};
    char text[160];
    char* at = text;
    for (size_t i = 0; i < std::size(counts); ++i) {
        at = std::copy(ErrorCountParts[i].begin(), ErrorCountParts[i].end(), at);
        at = std::to_chars(at, text + sizeof text, counts[i]).ptr;
    }
    *at = 0;
    return lString(text);
}
