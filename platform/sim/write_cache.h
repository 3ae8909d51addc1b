#pragma once
// The RAM cache of a counterfeit drive: it keeps the last LBNs written beyond the real size and
// serves them back, so a tester that reads right after writing sees good data where the flash
// keeps none. Oldest out first, counted by LBNs written: an LBN written twice takes two places.
// Not thread-safe: the simulated device serialises access.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sim/sparse_store.h"

namespace platform::sim {

class WriteCache {
public:
    // Holds `slots` LBNs of `lbnSize` bytes; memory is taken as it fills.
    WriteCache(std::uint64_t slots, std::uint32_t lbnSize) : Slots(slots), LbnSize(lbnSize) {}

    bool Holds() const { return Slots != 0; }
    // Throws std::bad_alloc when memory runs out.
    void Put(std::uint64_t lbn, const std::uint8_t* data);
    // Copies the newest data written to `lbn` into `to`; leaves `to` alone when the cache does not
    // hold it.
    void Get(std::uint64_t lbn, std::uint8_t* to) const;

private:
    const std::uint64_t Slots;
    const std::uint32_t LbnSize;
    SparseStore Data;                  // slot i at byte i * LbnSize
    std::vector<std::uint64_t> Owners; // the LBN each slot was last given; grows up to Slots
    std::uint64_t Next = 0;            // the slot the next LBN goes into
    std::unordered_map<std::uint64_t, std::uint64_t> Newest; // LBN -> slot of its newest copy
};

} // namespace platform::sim
