/*
 * Lays out the six columns of a row across a given width. The drive, speed and Stop columns and
 * the gaps take the widths they want. The room left over is shared by the bar, the port and the
 * result, in that order. StationRowMinWidth is the width at which that room just holds the
 * smallest bar and the smallest result.
 */
#include "ui/logic/StationRowLayout.h"

#include <algorithm>

namespace {

int32_t FixedWidth(const StationColumnWants& wants) {
    return wants.Drive + wants.Speed + wants.Stop + (StationColumnCount - 1) * wants.Gap;
}

} // namespace

int32_t StationRowMinWidth(const StationColumnWants& wants) {
    return FixedWidth(wants) + MinProgressWidth + MinResultWidth;
}

StationColumns LayOutStationRow(int32_t width, const StationColumnWants& wants) {
    // Clamped at 0, so a row narrower than its fixed columns gives the bar, port and result
    // nothing instead of negative widths.
    const int32_t rest = std::max(0, width - FixedWidth(wants));
    const int32_t progress =
        std::min(rest, std::clamp(rest / 4, MinProgressWidth, MaxProgressWidth));
    // The port takes what the result can spare beyond its minimum, up to a third of it.
    const int32_t spare = std::max(0, rest - progress - MinResultWidth);
    // Example: rest 500, so the bar gets 125. Spare is 255 and a third of the 375 left is 125. A
    // port wanting 200 gets 125 and the result 250.
    const int32_t port = std::min({wants.Port, spare, (rest - progress) / 3});
    const int32_t result = rest - progress - port;

    StationColumns columns{};
    const int32_t widths[StationColumnCount] = {wants.Drive, port,   progress,
                                                wants.Speed, result, wants.Stop};
    int32_t left = 0;
    for (int i = 0; i < StationColumnCount; ++i) {
        columns[i] = {left, widths[i]};
        left += widths[i] + wants.Gap;
    }
    return columns;
}
