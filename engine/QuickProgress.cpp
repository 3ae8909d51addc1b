#include "engine/QuickProgress.h"

#include "engine/Hms.h"
#include "engine/MbFigure.h"
#include "engine/QuickCheckPlan.h"
#include "lmlib/SFormat.h"

#include <algorithm>

namespace {

constexpr uint64_t MiB = uint64_t{1} << 20;
constexpr uint32_t MostPercent = 99;

uint64_t Work(uint64_t bytes, uint64_t commands) {
    return bytes + commands * QuickCommandCostBytes;
}

// a * b / c with the product in 128 bits; a quotient past 64 bits shows as the largest figure.
uint64_t MulDiv(uint64_t a, uint64_t b, uint64_t c) {
    const unsigned __int128 q = static_cast<unsigned __int128>(a) * b / c;
    return q > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(q);
}

} // namespace

uint64_t QuickPlannedWork(const QuickGeometry& geometry, std::size_t units,
                          std::size_t wrapCandidates, uint64_t flushBytes, bool keep) {
    const uint64_t unit = Work(geometry.UnitBytes(), 1);
    const uint64_t firstMiB = Work(MiB, (MiB + QuickFlushBlockBytes - 1) / QuickFlushBlockBytes);
    // Kept, written, read, read again after the flush, written back and verified.
    const uint64_t unitMoves = keep ? 6 : 3;
    const uint64_t available = geometry.Bytes() > 2 * MiB ? geometry.Bytes() - 2 * MiB : 0;
    const uint64_t flushed = std::min(flushBytes, available);
    const uint64_t flush =
        Work(flushed, (flushed + QuickFlushBlockBytes - 1) / QuickFlushBlockBytes);
    // The flush doubles from 4 MiB, and the units written first are read after every step.
    uint64_t steps = 0;
    for (uint64_t done = 0; done < flushed; done += std::max(done, QuickFirstFlushBytes))
        ++steps;
    return 3 * firstMiB + (wrapCandidates + 4 + steps * QuickWatchedUnits) * unit +
           units * unitMoves * unit + (keep ? 2 : 1) * flush;
}

lString QuickProgressFigures(uint64_t planned, uint64_t done, uint64_t bytesMoved,
                             uint32_t elapsedTicks) {
    const uint32_t elapsed = std::max<uint32_t>(elapsedTicks, 1);
    const auto percent = static_cast<uint32_t>(
        std::min<uint64_t>(planned == 0 ? 0 : MulDiv(done, 100, planned), MostPercent));
    const MbFigure speed(MulDiv(bytesMoved, 100, uint64_t{elapsed} << 10));
    const Hms spent(elapsedTicks);
    lString figures = SFormat(" %u%%, %qu.%03uMB/s, %qu:%02u:%02u elapsed", percent, speed.Whole,
                              speed.Frac, spent.Hours, spent.Minutes, spent.Seconds);
    // Before any work there is no pace to tell the time left by.
    if (done == 0)
        return figures;
    const Hms remaining(planned > done ? MulDiv(planned - done, elapsed, done) : 0);
    return figures + SFormat(", %qu:%02u:%02u remaining", remaining.Hours, remaining.Minutes,
                             remaining.Seconds);
}
