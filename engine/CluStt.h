#pragma once

#include "engine/ClusterState.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// The cluster status map: for every cluster of the device the worst state met there. A cluster
// is 65536 bytes; on a drive past 1 TiB it doubles until the map fits in MaxEntries, since the
// strip that paints it has at most a few hundred columns and a byte per 64 KiB would cost a
// gigabyte (and seconds to clear) for a counterfeit that claims 64 TiB.
//
// The test thread is the only writer while a test runs (Size, Mark, ResetGood); the window reads
// on its own thread through a Reader. Entries and counters are atomics, so a reader may see an
// update late but never torn; the array itself is only replaced under the lock that every Reader
// holds, so a paint never reads an array being replaced.
class CluStt {
public:
    static constexpr uint32_t ClusterShift = 16;
    static constexpr uint64_t MaxEntries = uint64_t{1} << 24;

    // log2 of the cluster size for a device: 16, or the smallest larger shift that keeps the map
    // within MaxEntries. A device whose byte size does not fit 64 bits counts as the largest.
    static uint32_t ClusterShiftFor(uint64_t lbnCount, uint32_t lbnSize);
    // Cluster of an LBN: (lbn * lbnSize) >> shift.
    static uint64_t ClusterOf(uint64_t lbn, uint32_t lbnSize, uint32_t shift = ClusterShift);
    // One more than the number of whole clusters, so a final partial cluster has its entry.
    static uint64_t EntriesFor(uint64_t lbnCount, uint32_t lbnSize);

    // Sizes the map for a device and sets every entry Untested. A larger array replaces the
    // old one; a smaller map reuses it. Ends the program when the array cannot be allocated.
    void Size(uint64_t lbnCount, uint32_t lbnSize);
    // Releases the array; the map has no entries afterwards.
    void Clear();

    enum class MarkResult { Marked, BeyondMap };
    // Records state for the count LBNs from lbn: every cluster they touch rises to state when it
    // is below it (MapChanges grows for each), and CurCluster moves to the last of them. A block
    // of LBNs whose size is no power of two is larger than a cluster and may start inside one.
    // Nothing changes when the cluster of lbn is beyond the map; clusters past it are cut off.
    MarkResult Mark(uint64_t lbn, uint32_t count, ClusterState state);
    // Every Good entry becomes Untested; error states stay. MapChanges counts only rises, so
    // the owner repaints at once.
    void ResetGood();

    // The cluster of lbn in the map as sized now.
    uint64_t ClusterOfLbn(uint64_t lbn) const;
    uint64_t CluSttSize() const { return EntryCount.load(std::memory_order_relaxed); }
    uint32_t LbnSize() const { return LbnBytes.load(std::memory_order_relaxed); }
    uint32_t ClusterSizeShift() const { return Shift.load(std::memory_order_relaxed); }
    int64_t CurCluster() const { return Current.load(std::memory_order_relaxed); }
    void ClearCurCluster() { Current.store(-1, std::memory_order_relaxed); }
    // Only ever compared with an earlier value for a difference, so its wrap is harmless.
    uint32_t MapChanges() const { return Changes.load(std::memory_order_relaxed); }

    // A consistent view for painting; holds the map's lock while it lives.
    class Reader {
    public:
        explicit Reader(const CluStt& map) : Map(map), Hold(map.Lock) {}
        uint64_t Size() const { return Map.EntryCount.load(std::memory_order_relaxed); }
        ClusterState At(uint64_t index) const;
        // The worst state among entries [first, last), Untested for an empty range.
        ClusterState Worst(uint64_t first, uint64_t last) const;

    private:
        const CluStt& Map;
        std::lock_guard<std::mutex> Hold;
    };

private:
    mutable std::mutex Lock;
    std::unique_ptr<std::atomic<uint8_t>[]> Entries;
    uint64_t Capacity = 0;
    std::atomic<uint64_t> EntryCount{0};
    std::atomic<uint32_t> LbnBytes{0};
    std::atomic<uint32_t> Shift{ClusterShift};
    std::atomic<int64_t> Current{-1};
    std::atomic<uint32_t> Changes{0};
};
