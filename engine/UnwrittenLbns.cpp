/*
 * Records failed blocks as sorted half-open ranges, merging adjacent ones, and tests membership by
 * binary search.
 */
#include "engine/UnwrittenLbns.h"

#include <algorithm>

void UnwrittenLbns::Add(uint64_t lbn, uint32_t count) {
    if (!Ranges.empty() && Ranges.back().second == lbn)
        Ranges.back().second += count;
    else
        Ranges.emplace_back(lbn, lbn + count);
}

bool UnwrittenLbns::Holds(uint64_t lbn) const {
    // The first range that ends past lbn.
    const auto range = std::upper_bound(
        Ranges.begin(), Ranges.end(), lbn,
        [](uint64_t value, const std::pair<uint64_t, uint64_t>& r) { return value < r.second; });
    // False past the last range's end, or when lbn falls in a gap before the range found.
    return range != Ranges.end() && range->first <= lbn;
}
