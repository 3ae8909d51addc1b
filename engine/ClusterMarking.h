#pragma once

#include "engine/ClusterState.h"

#include <cstdint>

class basetestinterface;
class CluStt;
class ErrorCounters;

// What every owner of a cluster map does in its MarkCluster: a mark beyond the map is reported
// as an internal MsgError and changes nothing; otherwise the call is counted, an error state
// rewrites the error-count text (MsgErrorCount), and the entries of the count LBNs from lbn rise.
// times counts the mark as that many calls. Returns 0.
int MarkClusterOn(basetestinterface& owner, CluStt& map, ErrorCounters& counters, uint64_t lbn,
                  uint32_t count, ClusterState state, uint32_t times = 1);
