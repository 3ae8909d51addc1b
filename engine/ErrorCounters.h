#pragma once

#include "engine/ClusterState.h"
#include "lmlib/lString.h"

#include <array>
#include <atomic>
#include <cstdint>

// Number of MarkCluster calls made with each state since the last Start. The test thread is the
// only writer; the window reads them on its own thread, so each counter is an atomic word. They
// are 64-bit: a compare pass over a 2 TiB counterfeit of 512-byte LBNs can count 2^32 of them.
class ErrorCounters {
public:
    void Zero();
    void Add(ClusterState state, uint32_t times = 1);
    uint64_t Count(ClusterState state) const;
    // The error-count text: "Read Fatal/Recoverable: r/r, Write Fatal/Recoverable: w/w,
    // Comparison: c".
    lString ErrorCountLine() const;

private:
    std::array<std::atomic<uint64_t>, ClusterStateCount> Counters{};
};
