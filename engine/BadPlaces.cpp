/*
 * Note keeps the tallies of BadPlaces. It skips Untested and Good marks and empty marks, sets the
 * flags for lost, read and write errors, and merges the span into ordered ranges that never touch.
 */
#include "engine/BadPlaces.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr std::size_t MaxRanges = 65536;
} // namespace

void BadPlaces::Note(uint64_t lbn, uint32_t count, ClusterState state) {
    if (state == ClusterState::Untested || state == ClusterState::Good || count == 0)
        return;
    Lost =
        Lost || (state != ClusterState::ReadRecoverable && state != ClusterState::WriteRecoverable);
    const bool write = state == ClusterState::WriteFatal || state == ClusterState::WriteRecoverable;
    Writes = Writes || write;
    Reads = Reads || !write;
    uint64_t first = lbn;
    uint64_t end = lbn + count;
    // Merges every range that touches [first, end).
    auto next = Ranges.upper_bound(first);
    // Starting one range back catches a range that reaches first. With [10,20) and [22,30), a new
    // [15,25) removes both and stores [10,30), so Places drops by one.
    if (next != Ranges.begin() && std::prev(next)->second >= first)
        --next;
    std::size_t merged = 0;
    while (next != Ranges.end() && next->first <= end) {
        first = std::min(first, next->first);
        end = std::max(end, next->second);
        ErrorLbns -= next->second - next->first;
        next = Ranges.erase(next);
        ++merged;
    }
    ErrorLbns += end - first;
    // Past MaxRanges a new separate range is only counted. ErrorLbns already includes it.
    if (merged == 0 && Ranges.size() >= MaxRanges) {
        ++Places;
        return;
    }
    Ranges.emplace(first, end);
    Places = Places + 1 - merged;
}
