/*
 * Shared marking for the owners of a cluster map. The map decides whether the LBN lies inside it.
 * Only a mark that lands reaches the counters, and for CompareError and worse it also reaches the
 * error-count text.
 */
#include "engine/ClusterMarking.h"

#include "engine/CluStt.h"
#include "engine/ErrorCounters.h"
#include "engine/basetestinterface.h"
#include "lmlib/SFormat.h"

namespace {
constexpr const char* BeyondMapFormat =
    "Internal: CDrevantaDlg::MarkCluster cluster = %qu for LBN = "
    "%qu is greater than array size %qu";
} // namespace

int MarkClusterOn(basetestinterface& owner, CluStt& map, ErrorCounters& counters, uint64_t lbn,
                  uint32_t count, ClusterState state, uint32_t times) {
    const uint64_t size = map.CluSttSize();
    if (map.Mark(lbn, count, state) == CluStt::MarkResult::BeyondMap) {
        owner.ShowMessage(MsgError, SFormat(BeyondMapFormat, map.ClusterOfLbn(lbn), lbn, size));
        return 0;
    }
    counters.Add(state, times);
    // This relies on ClusterState's numeric order: CompareError and every state above it are
    // errors.
    if (state >= ClusterState::CompareError)
        owner.ShowMessage(MsgErrorCount, counters.ErrorCountLine());
    return 0;
}
