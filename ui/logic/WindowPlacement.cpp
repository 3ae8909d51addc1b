#include "ui/logic/WindowPlacement.h"

#include <algorithm>
#include <limits>

namespace {

// Largest window side when no screen limits it.
constexpr uint32_t MaxSide = 32767;

int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

int64_t Gap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    return std::max<int64_t>({0, b0 - a1, a0 - b1});
}

struct Span64 {
    int64_t x0, y0, x1, y1;
};

Span64 SpanOf(int32_t x, int32_t y, uint64_t width, uint64_t height) {
    return {x, y, x + static_cast<int64_t>(width), y + static_cast<int64_t>(height)};
}

int64_t OverlapArea(const Span64& w, const ScreenArea& s) {
    return Overlap(w.x0, w.x1, s.x, int64_t{s.x} + s.width) *
           Overlap(w.y0, w.y1, s.y, int64_t{s.y} + s.height);
}

// The screen the window overlaps most, else the one nearest to it.
const ScreenArea& ScreenOf(const Span64& w, std::span<const ScreenArea> screens) {
    const ScreenArea* best = &screens.front();
    int64_t bestOverlap = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (const ScreenArea& s : screens) {
        const int64_t overlap = OverlapArea(w, s);
        const double dx = static_cast<double>(Gap(w.x0, w.x1, s.x, int64_t{s.x} + s.width));
        const double dy = static_cast<double>(Gap(w.y0, w.y1, s.y, int64_t{s.y} + s.height));
        const double distance = dx * dx + dy * dy;
        if (overlap > bestOverlap ||
            (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = &s;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return *best;
}

} // namespace

ScreenArea RestoredPlacement(const StoredPlacement& stored, std::span<const ScreenArea> screens) {
    const uint32_t width = std::max(stored.width, MinRestoredWidth);
    const uint32_t height = std::max(stored.height, MinRestoredHeight);
    if (screens.empty())
        return {stored.x, stored.y, static_cast<int32_t>(std::min(width, MaxSide)),
                static_cast<int32_t>(std::min(height, MaxSide))};

    const ScreenArea& screen = ScreenOf(SpanOf(stored.x, stored.y, width, height), screens);
    ScreenArea placed{stored.x, stored.y,
                      static_cast<int32_t>(std::min<uint32_t>(width, screen.width)),
                      static_cast<int32_t>(std::min<uint32_t>(height, screen.height))};
    const Span64 fitted = SpanOf(placed.x, placed.y, placed.width, placed.height);
    const bool visible = std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& s) {
        return OverlapArea(fitted, s) > 0;
    });
    if (!visible) {
        placed.x = std::clamp(placed.x, screen.x, screen.x + screen.width - placed.width);
        placed.y = std::clamp(placed.y, screen.y, screen.y + screen.height - placed.height);
    }
    return placed;
}
