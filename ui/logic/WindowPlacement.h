#pragma once
// Where a window stored in the settings file opens again.

#include <cstdint>
#include <span>

// A screen's area, or a window's outer rectangle, in screen coordinates.
struct ScreenArea {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const ScreenArea&) const = default;
};

// A window's stored outer placement; a negative size in the file reads as a huge unsigned one.
struct StoredPlacement {
    int32_t X = 0;
    int32_t Y = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
};

// Smallest size a stored window opens at: the outer size of the main dialog's template.
inline constexpr uint32_t MinRestoredWidth = 727;
inline constexpr uint32_t MinRestoredHeight = 506;

// The smallest outer size the window can take; MinRestored* is the least of it.
struct WindowMinimum {
    uint32_t Width = MinRestoredWidth;
    uint32_t Height = MinRestoredHeight;
};

// The stored placement at least the minimum large, kept as it is when it lies wholly on a screen.
// Otherwise a size larger than the screen the window is on (the one it overlaps most, else the
// nearest) is cut to that screen, and the window moves the least that puts it wholly on it.
// Without screens only the sizes are limited.
ScreenArea RestoredPlacement(const StoredPlacement& stored, std::span<const ScreenArea> screens,
                             WindowMinimum minimum = {});
