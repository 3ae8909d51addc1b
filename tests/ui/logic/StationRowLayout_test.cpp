// The columns of a row of the several-drives view at every width: in order, never overlapping,
// the port giving way first.

#include "ui/logic/StationRowLayout.h"

#include <gtest/gtest.h>

namespace {

// These wants are shared by both tests: Gap is the space expected between neighbouring columns,
// and Drive and Speed are expected to be kept at full width at every row width.
constexpr StationColumnWants Wants{70, 260, 70, 50, 6};

TEST(StationRowLayout, ColumnsStayInOrderWithinTheWidth) {
    const int32_t minimum = StationRowMinWidth(Wants);
    // The widths include 0 and widths just below the minimum, so columns must stay in order
    // without overlapping even when they cannot fit. Only from the minimum upwards must Stop end
    // exactly at the right edge.
    for (const int32_t width : {0, 100, minimum - 1, minimum, minimum + 1, 700, 1000, 3000}) {
        const StationColumns columns = LayOutStationRow(width, Wants);
        for (int i = 0; i < StationColumnCount; ++i) {
            EXPECT_GE(columns[i].Width, 0) << width << " column " << i;
            if (i > 0) {
                // Each column starts one gap after the previous one ends, so the columns tile the
                // row in order.
                EXPECT_EQ(columns[i].Left, columns[i - 1].Left + columns[i - 1].Width + Wants.Gap)
                    << width << " column " << i;
            }
        }
        const StationColumn& stop = columns[StopColumn];
        if (width >= minimum) {
            EXPECT_EQ(stop.Left + stop.Width, width) << "Stop sits at the right edge";
        }
        EXPECT_EQ(columns[DriveColumn].Width, Wants.Drive);
        EXPECT_EQ(columns[SpeedColumn].Width, Wants.Speed);
        EXPECT_LE(columns[PortColumn].Width, Wants.Port);
    }
}

TEST(StationRowLayout, ThePortGivesWayBeforeTheResult) {
    const int32_t minimum = StationRowMinWidth(Wants);
    const StationColumns narrow = LayOutStationRow(minimum, Wants);
    // At exactly the minimum width the port has already shrunk to nothing, while progress and
    // result still hold their own minimums.
    EXPECT_EQ(narrow[PortColumn].Width, 0);
    EXPECT_EQ(narrow[ProgressColumn].Width, MinProgressWidth);
    EXPECT_EQ(narrow[ResultColumn].Width, MinResultWidth);

    const StationColumns wide = LayOutStationRow(2000, Wants);
    EXPECT_EQ(wide[PortColumn].Width, Wants.Port) << "room for the whole port";
    EXPECT_EQ(wide[ProgressColumn].Width, MaxProgressWidth);
    // At 2000 pixels the port and progress are capped, so the room left over goes to the result
    // column.
    EXPECT_GT(wide[ResultColumn].Width, wide[PortColumn].Width) << "the verdict gets the most";
}

} // namespace
