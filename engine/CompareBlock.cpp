#include "engine/CompareBlock.h"

#include "engine/CompareRuns.h"
#include "engine/TestPattern.h"

#include <cstring>

void CompareBlock(void* expected, const void* read, uint32_t count, uint64_t lbn, uint32_t lbnSize,
                  CompareRuns& runs) {
    runs.MarkCluster(lbn, count, ClusterState::Good);
    const auto* got = static_cast<const unsigned char*>(read);
    // A run of another LBN's data or of filler goes on LBN after LBN: checked in one sweep. Deep
    // inside a counterfeit's run the block needs no expected words at all.
    const uint32_t continued = runs.Continue(got, lbn, count);
    if (continued != 0)
        runs.MarkClusterTimes(lbn, count, ClusterState::CompareError, continued);
    if (continued == count)
        return;
    // A good block is checked where it lies, in one read of it; the expected words are written
    // out only to find what differs.
    if (continued == 0 && LbnsHoldingPattern(got, lbn, count, lbnSize) == count)
        return runs.Kept(lbn, count);
    FillPattern(expected, lbn, count, lbnSize);
    const auto* want = static_cast<const unsigned char*>(expected);
    want += static_cast<size_t>(continued) * lbnSize;
    got += static_cast<size_t>(continued) * lbnSize;
    for (uint32_t i = continued; i < count;) {
        if (const uint32_t n = runs.Continue(got, lbn + i, count - i); n != 0) {
            runs.MarkClusterTimes(lbn, count, ClusterState::CompareError, n);
            i += n;
            want += static_cast<size_t>(n) * lbnSize;
            got += static_cast<size_t>(n) * lbnSize;
            continue;
        }
        if (std::memcmp(want, got, lbnSize) == 0) {
            runs.Kept(lbn + i, 1);
        } else {
            uint32_t off = 0;
            while (LoadPatternWord(want + off) == LoadPatternWord(got + off))
                off += 4;
            runs.Differs({lbn + i, off, LoadPatternWord(want + off), LoadPatternWord(got + off)},
                         got);
            runs.MarkCluster(lbn, count, ClusterState::CompareError);
        }
        ++i;
        want += lbnSize;
        got += lbnSize;
    }
}
