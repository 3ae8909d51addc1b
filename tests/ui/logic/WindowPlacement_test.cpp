// Where a stored window opens again on one or two screens.

#include <gtest/gtest.h>

#include <vector>

#include "ui/logic/WindowPlacement.h"

namespace {

// Screens and placements are given as x, y, width and height. Sizes that are too small become 727
// by 506. A window partly off the right edge moves to 1920 - 800 = 1120. Far from both screens,
// the nearer second screen takes it at x 3200 - 800 = 2400 and y 200 + 1024 - 600 = 624. The case
// named "negative sizes" gets the screen's size. With no screens, the width is capped at 32767.
TEST(RestoredPlacement, KeepsWhatFitsAndMendsWhatCannotBeReached) {
    const std::vector<ScreenArea> one = {{0, 0, 1920, 1080}};
    const std::vector<ScreenArea> two = {{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}};
    const struct {
        const char* What;
        std::vector<ScreenArea> Screens;
        StoredPlacement Stored;
        ScreenArea Expected;
    } cases[] = {
        {"kept", one, {120, 80, 800, 600}, {120, 80, 800, 600}},
        {"small sizes grow to the template size", one, {10, 10, 300, 0}, {10, 10, 727, 506}},
        {"at the origin stays", one, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {"on the screen's edges stays", one, {1120, 480, 800, 600}, {1120, 480, 800, 600}},
        {"partly off the screen comes on whole",
         one,
         {1800, 1000, 800, 600},
         {1120, 480, 800, 600}},
        {"too large for the screen at its place", one, {150, 120, 1920, 1080}, {0, 0, 1920, 1080}},
        {"right of the screen comes back", one, {5000, 100, 800, 600}, {1120, 100, 800, 600}},
        {"above and left comes back", one, {-3000, -2000, 800, 600}, {0, 0, 800, 600}},
        {"minimised placement comes back", one, {-32000, -32000, 160, 28}, {0, 0, 727, 506}},
        {"negative sizes fit the screen",
         one,
         {0, 0, 4294967291u, 4294967295u},
         {0, 0, 1920, 1080}},
        {"too wide for its screen", two, {2000, 300, 3000, 700}, {1920, 300, 1280, 700}},
        {"wholly on the second screen stays", two, {2000, 300, 1000, 700}, {2000, 300, 1000, 700}},
        {"second screen is nearest", two, {4000, 900, 800, 600}, {2400, 624, 800, 600}},
        {"no screens: sizes limited", {}, {7, 8, 4294967295u, 600}, {7, 8, 32767, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestoredPlacement(c.Stored, c.Screens), c.Expected) << c.What;
}

// A window whose controls need more than the template size is brought back whole.
TEST(RestoredPlacement, LargerMinimumOfTheWindow) {
    const std::vector<ScreenArea> one = {{0, 0, 1600, 1200}};
    // This minimum replaces the template size when it is larger. 800 by 500 grows to 821 by 600
    // and is placed against the right edge at 1600 - 821 = 779. A placement of 1000 by 700 already
    // meets the minimum and is kept. The minimum of 100 by 100 is below the template, so 727 by
    // 506 still applies.
    const WindowMinimum minimum{821, 600};
    EXPECT_EQ(RestoredPlacement({5000, -900, 800, 500}, one, minimum),
              (ScreenArea{779, 0, 821, 600}));
    EXPECT_EQ(RestoredPlacement({10, 20, 1000, 700}, one, minimum),
              (ScreenArea{10, 20, 1000, 700}));
    EXPECT_EQ(RestoredPlacement({10, 20, 300, 0}, one, {100, 100}), (ScreenArea{10, 20, 727, 506}));
}

} // namespace
