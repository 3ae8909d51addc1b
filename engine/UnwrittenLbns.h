#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The LBNs of a write pass whose blocks failed every write attempt. They never held the pattern,
// so the compare pass after it does not judge them: their write errors are the whole finding,
// and comparing them would read as data the drive lost.
class UnwrittenLbns {
public:
    // Forgets every range; keeps the memory for the next pass.
    void Clear() { Ranges.clear(); }
    // The count LBNs from lbn could not be written; lbn lies past every LBN added before.
    void Add(uint64_t lbn, uint32_t count);
    bool Holds(uint64_t lbn) const;

private:
    // [first, end) in ascending order; adjacent blocks share one range.
    std::vector<std::pair<uint64_t, uint64_t>> Ranges;
};
