/*
 * Reopens a stored window. Its size is raised to the minimums and its screen is picked by overlap,
 * else by nearness. The size is then cut to that screen, and the window is moved onto it only when
 * no screen holds all of it. Spans are 64-bit, so a huge unsigned stored size cannot overflow a
 * coordinate plus a width.
 */
#include "ui/logic/WindowPlacement.h"

#include <algorithm>
#include <limits>

namespace {

// Largest window side when no screen limits it.
constexpr uint32_t MaxSide = 32767;

int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    // Length shared by [a0,a1) and [b0,b1); 0 when they are apart.
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

int64_t Gap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    // Distance between two intervals, 0 when they touch or overlap. For [0,10) and [15,20) it is
    // 5.
    return std::max<int64_t>({0, b0 - a1, a0 - b1});
}

struct Span64 {
    int64_t X0, Y0, X1, Y1;
};

Span64 SpanOf(int32_t x, int32_t y, uint64_t width, uint64_t height) {
    return {x, y, x + static_cast<int64_t>(width), y + static_cast<int64_t>(height)};
}

int64_t OverlapArea(const Span64& w, const ScreenArea& s) {
    return Overlap(w.X0, w.X1, s.X, int64_t{s.X} + s.Width) *
           Overlap(w.Y0, w.Y1, s.Y, int64_t{s.Y} + s.Height);
}

// The screen the window overlaps most, else the one nearest to it.
const ScreenArea& ScreenOf(const Span64& w, std::span<const ScreenArea> screens) {
    const ScreenArea* best = &screens.front();
    // Starting at -1 means the first screen is always taken, since any overlap is at least 0.
    // Distance only decides between screens while none overlaps; screens must not be empty.
    int64_t bestOverlap = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (const ScreenArea& s : screens) {
        const int64_t overlap = OverlapArea(w, s);
        const double dx = static_cast<double>(Gap(w.X0, w.X1, s.X, int64_t{s.X} + s.Width));
        const double dy = static_cast<double>(Gap(w.Y0, w.Y1, s.Y, int64_t{s.Y} + s.Height));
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

ScreenArea RestoredPlacement(const StoredPlacement& stored, std::span<const ScreenArea> screens,
                             WindowMinimum minimum) {
    const uint32_t width = std::max({stored.Width, minimum.Width, MinRestoredWidth});
    const uint32_t height = std::max({stored.Height, minimum.Height, MinRestoredHeight});
    // Without screens, each side is limited to MaxSide and the position is kept.
    if (screens.empty())
        return {stored.X, stored.Y, static_cast<int32_t>(std::min(width, MaxSide)),
                static_cast<int32_t>(std::min(height, MaxSide))};

    const ScreenArea& screen = ScreenOf(SpanOf(stored.X, stored.Y, width, height), screens);
    ScreenArea placed{stored.X, stored.Y,
                      static_cast<int32_t>(std::min<uint32_t>(width, screen.Width)),
                      static_cast<int32_t>(std::min<uint32_t>(height, screen.Height))};
    const Span64 fitted = SpanOf(placed.X, placed.Y, placed.Width, placed.Height);
    const bool whole = std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& s) {
        // True when some screen, not only the chosen one, holds the whole fitted window.
        return OverlapArea(fitted, s) == int64_t{placed.Width} * placed.Height;
    });
    // A window partly off the screen hides its buttons (Start and Stop sit at the right edge):
    // it moves the least that brings all of it onto its screen.
    if (!whole) {
        // The width is already cut to the screen's, so the upper bound is never below the lower
        // one. On a screen 0..1920, an 800-wide window at X 1500 moves to 1120.
        placed.X = std::clamp(placed.X, screen.X, screen.X + screen.Width - placed.Width);
        placed.Y = std::clamp(placed.Y, screen.Y, screen.Y + screen.Height - placed.Height);
    }
    return placed;
}
