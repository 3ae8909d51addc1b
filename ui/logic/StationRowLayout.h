#pragma once
// Where the columns of a row of the several-drives view go across its width.

#include <array>
#include <cstdint>

enum StationColumnIndex : uint8_t {
    DriveColumn,    // the row's selector, labelled with the drive's short name
    PortColumn,     // where the drive is plugged in
    ProgressColumn, // the bar
    SpeedColumn,    // MB/s
    ResultColumn,   // the phase while running, the verdict headline once done
    StopColumn,     // the row's own Stop
    StationColumnCount
};

struct StationColumn {
    int32_t Left = 0;
    int32_t Width = 0;
};
using StationColumns = std::array<StationColumn, StationColumnCount>;

// What the columns need, in pixels: the drive, speed and Stop columns their widest text, the port
// its widest text at most (it gives way first, its text cut), and the gap between columns.
struct StationColumnWants {
    int32_t Drive = 0;
    int32_t Port = 0;
    int32_t Speed = 0;
    int32_t Stop = 0;
    int32_t Gap = 0;
};

// The bar's width: a share of the room left, within these bounds.
inline constexpr int32_t MinProgressWidth = 60;
inline constexpr int32_t MaxProgressWidth = 180;
// The result column's width below which its text is cut to nothing useful.
inline constexpr int32_t MinResultWidth = 120;

// The narrowest row that shows every column with a usable bar and result.
int32_t StationRowMinWidth(const StationColumnWants& wants);

// The columns of a row that wide, left to right, Stop at the right edge. Below the minimum
// width the port and then the result give way; nothing overlaps.
StationColumns LayOutStationRow(int32_t width, const StationColumnWants& wants);
