/*
 * Derives the quick check's sample places, cache-flush blocks and wrap sizes from the geometry
 * alone. QuickPositions takes one generator draw per stratum, adds units on both sides of
 * power-of-two boundaries and the last unit, then sorts, removes duplicates and turns units into
 * first LBNs. FlushBlockBelow needs that ascending LBN list, which it searches by binary search.
 * WrapCandidates collects byte sizes and returns the whole-LBN ones that fit, as LBN counts.
 */
#include "engine/QuickCheckPlan.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint64_t MiB = uint64_t{1} << 20;
constexpr uint64_t FirstBoundaryBytes = 256 * MiB;
constexpr uint64_t FirstWrapBytes = 64 * MiB;
constexpr uint64_t Gb = 1000000000;
constexpr uint64_t LargestDecimalBytes = 2000 * Gb;

// SplitMix64: a small generator whose whole state is the seed, so a geometry always gives the
// same sequence.
class Generator {
public:
    explicit Generator(uint64_t seed) : State(seed) {}
    uint64_t Next() {
        uint64_t z = (State += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

private:
    uint64_t State;
};

// span * stratum / QuickStrata without the product, which may pass 64 bits.
uint64_t StratumStart(uint64_t span, uint64_t stratum) {
    // Example: span 1000, stratum 288 gives 1*288 plus 424*288/576 = 212, so 500, the same as
    // 1000*288/576. The second product stays below 576*577.
    return span / QuickStrata * stratum + span % QuickStrata * stratum / QuickStrata;
}

// odd * 2^k for every k that stays within limit.
template <typename Add> void Doublings(uint64_t odd, uint64_t limit, Add add) {
    for (uint64_t size = odd; size <= limit; size <<= 1) {
        add(size);
        // Stopping before the shift keeps size from overflowing and wrapping round to a small
        // value when limit is near 2^64.
        if (size > limit / 2)
            break;
    }
}

void SortUnique(std::vector<uint64_t>& values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

} // namespace

std::vector<uint64_t> QuickPositions(const QuickGeometry& geometry) {
    std::vector<uint64_t> units;
    if (!geometry.Sampleable())
        return units;
    const uint64_t first = geometry.FirstUnit();
    const uint64_t span = geometry.UnitCount() - first;
    Generator random(geometry.LbnCount * 0x100000001B3u ^ geometry.LbnSize);
    for (uint64_t stratum = 0; stratum < QuickStrata; ++stratum) {
        const uint64_t begin = StratumStart(span, stratum);
        const uint64_t end = StratumStart(span, stratum + 1);
        // A draw is taken even for an empty stratum, so each stratum always gets the same draw.
        const uint64_t draw = random.Next();
        if (end > begin)
            units.push_back(first + begin + draw % (end - begin));
    }
    const uint64_t bytes = geometry.Bytes();
    // boundary becomes 0 once shifting passes 64 bits, which ends the loop.
    for (uint64_t boundary = FirstBoundaryBytes; boundary < bytes && boundary != 0;
         boundary <<= 1) {
        units.push_back(geometry.UnitAt(boundary - 1));
        // The unit at boundary may be a partial unit past UnitCount when the LBN count is not a
        // multiple of UnitLbns.
        if (geometry.UnitAt(boundary) < geometry.UnitCount())
            units.push_back(geometry.UnitAt(boundary));
    }
    units.push_back(geometry.UnitCount() - 1);
    SortUnique(units);
    for (uint64_t& unit : units)
        unit = geometry.LbnOfUnit(unit);
    return units;
}

LbnRange FlushBlockBelow(uint64_t top, uint64_t low, uint32_t blockLbns, uint32_t unitLbns,
                         const std::vector<uint64_t>& units) {
    uint64_t bottom = top - std::min<uint64_t>(top - low, blockLbns);
    // The highest unit that starts below top.
    const auto above = std::lower_bound(units.begin(), units.end(), top);
    if (above != units.begin()) {
        const uint64_t unit = *std::prev(above);
        // Example: unitLbns 8, unit at 100 and top 106 give {100, 0}, so the next block ends below
        // the unit.
        if (unit + unitLbns >= top)
            return {std::max(unit, low), 0};
        bottom = std::max(bottom, unit + unitLbns);
    }
    return {bottom, static_cast<uint32_t>(top - bottom)};
}

std::vector<uint64_t> WrapCandidates(const QuickGeometry& geometry) {
    std::vector<uint64_t> sizes;
    const uint64_t bytes = geometry.Bytes();
    // A size is tested only if the farther reference unit, read past it, still lies on the drive.
    const uint64_t reach = WrapReferenceBytes[1] + geometry.UnitBytes();
    if (bytes <= reach)
        return sizes;
    const uint64_t limit = bytes - reach; // the largest size whose reads stay on the drive
    const auto add = [&](uint64_t size) {
        if (size <= limit && size % geometry.LbnSize == 0)
            sizes.push_back(size / geometry.LbnSize);
    };
    for (uint64_t odd : {1, 3, 5, 7}) {
        uint64_t smallest = odd;
        // For 3 this gives 96 MiB, since 48 MiB is below the first size.
        while (smallest < FirstWrapBytes)
            smallest <<= 1;
        Doublings(smallest, limit, add);
    }
    for (uint64_t odd : {1, 3, 5, 7, 125})
        Doublings(odd * Gb, std::min(limit, LargestDecimalBytes), add);
    SortUnique(sizes);
    return sizes;
}
