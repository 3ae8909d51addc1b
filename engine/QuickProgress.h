#pragma once

#include "lmlib/lString.h"

#include <cstddef>
#include <cstdint>

struct QuickGeometry;

// The quick check's overall progress. Work is counted as the check's cost budget counts it:
// bytes moved, each command counting QuickCommandCostBytes more, so that small units and large
// flush blocks weigh what they take on a stick.
inline constexpr uint64_t QuickCommandCostBytes = 20000;

// The work a check of `units` sampled units and `wrapCandidates` wrap sizes plans: the first MiB
// kept and read back twice, the wrap check, keeping, writing and reading each unit twice, a
// flush of `flushBytes` (read and written back when the data is kept) and the write-back.
uint64_t QuickPlannedWork(const QuickGeometry& geometry, std::size_t units,
                          std::size_t wrapCandidates, uint64_t flushBytes, bool keep);

// " 23%, 1.234MB/s, 0:00:10 elapsed, 0:00:33 remaining": the share of the planned work done
// (99% at most, since the plan is an estimate until the check ends), the bytes moved per second,
// and the time left at the pace of the work so far (left out before any work). Ticks are
// hundredths of a second.
lString QuickProgressFigures(uint64_t planned, uint64_t done, uint64_t bytesMoved,
                             uint32_t elapsedTicks);
