/*
 * Holds the cluster status map. Size picks a cluster shift that fits the device into MaxEntries,
 * allocates or reuses the atomic byte array under Lock and resets every entry to Untested. Mark
 * raises entries without the lock, so severity only climbs. Reader::Worst folds a span of entries
 * into one state for a column of the strip.
 */
#include "engine/CluStt.h"

#include "lmlib/LmReport.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {
constexpr const char* NoMapText = "CluStt == NULL";

uint8_t EntryOf(ClusterState state) {
    return static_cast<uint8_t>(StateIndex(state));
}

uint64_t DeviceBytes(uint64_t lbnCount, uint32_t lbnSize) {
    constexpr uint64_t Largest = std::numeric_limits<uint64_t>::max();
    // The product saturates rather than wraps. For example, 2^60 LBNs of 4096 bytes give the
    // maximum, and the shift then stops at 40, since (2^64 - 1) >> 40 is below 2^24.
    return lbnSize != 0 && lbnCount > Largest / lbnSize ? Largest : lbnCount * lbnSize;
}
} // namespace

uint32_t CluStt::ClusterShiftFor(uint64_t lbnCount, uint32_t lbnSize) {
    const uint64_t bytes = DeviceBytes(lbnCount, lbnSize);
    uint32_t shift = ClusterShift;
    // For example, a 2 TiB device (2^41 bytes) gives 2^25 entries at shift 16 and 2^24 at 17, so
    // the shift ends at 18 with 256 KiB clusters.
    while ((bytes >> shift) >= MaxEntries)
        ++shift;
    return shift;
}

uint64_t CluStt::ClusterOf(uint64_t lbn, uint32_t lbnSize, uint32_t shift) {
    return (lbn * lbnSize) >> shift;
}

uint64_t CluStt::EntriesFor(uint64_t lbnCount, uint32_t lbnSize) {
    // For example, 1,000,000 LBNs of 512 bytes are 512,000,000 bytes, which is 7812 whole clusters
    // plus 1, so 7813 entries. An exact multiple also gets the extra entry.
    return (DeviceBytes(lbnCount, lbnSize) >> ClusterShiftFor(lbnCount, lbnSize)) + 1;
}

void CluStt::Size(uint64_t lbnCount, uint32_t lbnSize) {
    const uint64_t n = EntriesFor(lbnCount, lbnSize);
    std::lock_guard<std::mutex> hold(Lock);
    // The old array is released before the new one is allocated, so the two are never held at
    // once. EntryCount is 0 in between, and a Reader, which waits on the lock, never sees the gap.
    if (n > Capacity) {
        Entries.reset();
        Capacity = 0;
        EntryCount.store(0, std::memory_order_relaxed);
        Entries.reset(new (std::nothrow) std::atomic<uint8_t>[n]);
        if (!Entries)
            LmInternal(NoMapText);
        Capacity = n;
    }
    for (uint64_t i = 0; i < n; ++i)
        Entries[i].store(EntryOf(ClusterState::Untested), std::memory_order_relaxed);
    LbnBytes.store(lbnSize, std::memory_order_relaxed);
    Shift.store(ClusterShiftFor(lbnCount, lbnSize), std::memory_order_relaxed);
    EntryCount.store(n, std::memory_order_relaxed);
}

void CluStt::Clear() {
    std::lock_guard<std::mutex> hold(Lock);
    Entries.reset();
    Capacity = 0;
    EntryCount.store(0, std::memory_order_relaxed);
}

uint64_t CluStt::ClusterOfLbn(uint64_t lbn) const {
    return ClusterOf(lbn, LbnSize(), ClusterSizeShift());
}

CluStt::MarkResult CluStt::Mark(uint64_t lbn, uint32_t count, ClusterState state) {
    // No lock: only the marking thread replaces the array, so it cannot change under us here.
    const uint64_t first = ClusterOfLbn(lbn);
    const uint64_t size = CluSttSize();
    if (first >= size)
        return MarkResult::BeyondMap;
    // A count of 0 is treated as 1, so the cluster of lbn is always marked. With lbn 100, count
    // 200 and 512-byte LBNs, the last byte is 153599, and clusters 0 to 2 are marked.
    const uint64_t endByte = (lbn + std::max(count, 1u)) * LbnSize() - 1;
    const uint64_t last = std::min(endByte >> ClusterSizeShift(), size - 1);
    for (uint64_t c = first; c <= last; ++c) {
        auto& entry = Entries[c];
        // Entries only rise, so a later Good mark never hides an earlier error in the same
        // cluster.
        if (entry.load(std::memory_order_relaxed) < EntryOf(state)) {
            entry.store(EntryOf(state), std::memory_order_relaxed);
            Changes.fetch_add(1, std::memory_order_relaxed);
        }
    }
    Current.store(static_cast<int64_t>(last), std::memory_order_relaxed);
    return MarkResult::Marked;
}

void CluStt::ResetGood() {
    const uint64_t n = CluSttSize();
    for (uint64_t i = 0; i < n; ++i)
        if (Entries[i].load(std::memory_order_relaxed) == EntryOf(ClusterState::Good))
            Entries[i].store(EntryOf(ClusterState::Untested), std::memory_order_relaxed);
}

ClusterState CluStt::Reader::At(uint64_t index) const {
    return static_cast<ClusterState>(Map.Entries[index].load(std::memory_order_relaxed));
}

ClusterState CluStt::Reader::Worst(uint64_t first, uint64_t last) const {
    uint8_t worst = EntryOf(ClusterState::Untested);
    // An empty or inverted range, or one starting past Size(), returns Untested.
    for (uint64_t i = first; i < last && i < Size(); ++i) {
        const uint8_t e = Map.Entries[i].load(std::memory_order_relaxed);
        worst = e > worst ? e : worst;
    }
    return static_cast<ClusterState>(worst);
}
