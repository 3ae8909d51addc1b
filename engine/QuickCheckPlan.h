#pragma once

#include <cstdint>
#include <vector>

// Where the quick check looks: pure functions of the drive's geometry, so the same drive is
// always sampled at the same places and two runs come to the same verdict.

// The sampled unit: 4 KiB, or one LBN when LBNs are larger.
inline constexpr uint32_t QuickUnitBytes = 4096;
// The partition table's MiB at the start of the drive is never written.
inline constexpr uint64_t QuickKeptBytes = uint64_t{1} << 20;
// A drive must hold the kept MiB and one more to be sampled.
inline constexpr uint64_t QuickMinBytes = uint64_t{2} << 20;
inline constexpr uint32_t QuickStrata = 576;

struct QuickGeometry {
    uint64_t LbnCount = 0;
    uint32_t LbnSize = 0;

    // LBNs per unit.
    uint32_t UnitLbns() const { return LbnSize >= QuickUnitBytes ? 1 : QuickUnitBytes / LbnSize; }
    uint64_t UnitBytes() const { return uint64_t{UnitLbns()} * LbnSize; }
    uint64_t Bytes() const { return LbnCount * LbnSize; }
    // Units are aligned to their size; the last one ends at or before the last LBN.
    uint64_t UnitCount() const { return LbnCount / UnitLbns(); }
    // The first unit past the kept MiB.
    uint64_t FirstUnit() const { return (QuickKeptBytes + UnitBytes() - 1) / UnitBytes(); }
    // True when the drive is large enough to be sampled.
    bool Sampleable() const { return Bytes() >= QuickMinBytes && FirstUnit() < UnitCount(); }
    // The unit holding byte `offset` of the drive.
    uint64_t UnitAt(uint64_t offset) const { return offset / UnitBytes(); }
    uint64_t LbnOfUnit(uint64_t unit) const { return unit * UnitLbns(); }
};

// The first LBNs of the units to sample, ascending and each once: one unit per stratum of
// QuickStrata equal strata over [1 MiB, end), chosen by a generator seeded from the geometry
// alone; both sides of every power-of-two byte boundary from 256 MiB on that lies inside the
// drive; and the last unit. Empty for a drive that is not Sampleable.
std::vector<uint64_t> QuickPositions(const QuickGeometry& geometry);

// LBNs lbn to lbn + count - 1.
struct LbnRange {
    uint64_t Lbn = 0;
    uint32_t Count = 0;
};

// The next block of a cache flush that ends at top and goes down to low at the farthest: at most
// blockLbns long, and never overlapping a unit of unitLbns at any first LBN of units (ascending),
// since rewriting a unit would put it into the cache again and hide its loss. Count is 0 when top
// lies inside a unit; the block after the returned one ends at its Lbn.
LbnRange FlushBlockBelow(uint64_t top, uint64_t low, uint32_t blockLbns, uint32_t unitLbns,
                         const std::vector<uint64_t>& units);

// How much of the drive the cache flush may move, by default and with /Thorough; once the units
// failed it goes one doubling step further, up to twice that.
inline constexpr uint64_t QuickFlushBytes = uint64_t{512} << 20;
inline constexpr uint64_t QuickThoroughFlushBytes = uint64_t{4096} << 20;
// The flush moves blocks of this size, in steps that double from the first. It goes up to the
// budget, which rules out a fake cache of that size, and one doubling step past where the units
// failed, so at most twice the budget.
inline constexpr uint32_t QuickFlushBlockBytes = 65536;
inline constexpr uint64_t QuickFirstFlushBytes = uint64_t{4} << 20;
// The units written first, re-read after each flush step.
inline constexpr uint32_t QuickWatchedUnits = 16;

// The reference units of the wrap check: at 1 MiB and 1 MiB + 12 KiB.
inline constexpr uint64_t WrapReferenceBytes[2] = {QuickKeptBytes,
                                                   QuickKeptBytes + uint64_t{12} * 1024};

// The sizes, in LBNs and ascending, at which a counterfeit's addresses may wrap and that the
// wrap check reads past its references: powers of two from 64 MiB; 3, 5 and 7 times powers of
// two from 64 MiB; the decimal sizes 1, 3, 5, 7 and 125 GB times powers of two up to 2000 GB.
// Only sizes that are whole LBNs and leave the farther reference unit on the drive.
std::vector<uint64_t> WrapCandidates(const QuickGeometry& geometry);
