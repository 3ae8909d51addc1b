#pragma once

#include "engine/CompareDecoder.h"
#include "lmlib/lString.h"

#include <cstdint>

// What one compare pass found, LBN by LBN in ascending order, and the verdict it comes to.
class CompareTally {
public:
    // A pass over a drive of lbnCount LBNs.
    explicit CompareTally(uint64_t lbnCount) : LbnCount(lbnCount) {}

    // count LBNs from first on held their own words.
    void Kept(uint64_t first, uint64_t count);
    // count LBNs from first on differed, the first holding decoded and each next one the same
    // content (another LBN's data at the same distance).
    void Differs(uint64_t first, uint64_t count, const DecodedLbn& decoded);

    uint64_t DifferingCount() const;

    // The LBNs the drive was shown to store, when the LBNs compared prove it stores fewer than it
    // claims: the proven wrap distance, or the first LBN of data lost up to the drive's end.
    // 0 when they prove no such size.
    uint64_t RealLbns() const;
    // The addresses were proven to wrap.
    bool Wraps() const { return ProvenWrap() != 0; }

    // "Verdict: " and what the LBNs compared so far tell: how many kept their data and what the
    // others did (a wrap distance, a boundary past which data is lost, counts of damaged LBNs).
    // Empty when no LBN differed.
    lString VerdictLine(uint32_t lbnSize) const;

private:
    // The distance at which the addresses wrap, when the LBNs compared prove it; 0 otherwise.
    uint64_t ProvenWrap() const;
    // The lost LBNs run from LostFirst to the drive's last LBN.
    bool LostToTheEnd() const;

    uint64_t LbnCount;
    uint64_t KeptCount = 0;
    uint64_t KeptFirst = 0;
    uint64_t KeptLast = 0;
    uint64_t Counts[LbnContentCount] = {};
    uint64_t AmbiguousCount = 0;
    // The greatest common divisor of the distances between an LBN and the LBN whose data it
    // holds: the period at which the drive's addresses wrap.
    uint64_t WrapDistance = 0;
    // The lowest LBN whose data was read back, in its own place or (unambiguously) in another.
    uint64_t LowestWriter = UINT64_MAX;
    uint64_t LostFirst = 0; // the LBNs that read back as zeros or FFh bytes
    uint64_t LostLast = 0;
    uint64_t End = 0; // one past the last LBN compared
};
