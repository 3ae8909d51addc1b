// The speed graph's axes and where a region and a speed are drawn.

#include <gtest/gtest.h>

#include <vector>

#include "ui/logic/SpeedGraphGeometry.h"

namespace {

using namespace SpeedGraphGeometry;

TEST(SpeedGraphAxis, EndsOnTheRoundStepAboveTheFastestWithinTheTicksThatFit) {
    const struct {
        double Most;
        int MaxTicks;
        double Top;
        double Step;
    } cases[] = {
        {200, 5, 200, 50},      // exactly on a step: no empty step above
        {203.4, 5, 250, 50},    // just above: one more step
        {76.9, 4, 80, 20},      // 19.2 rounds up to 20
        {9, 4, 10, 5},          // 2.25 rounds up to 5
        {0.067, 4, 0.08, 0.02}, // a 64 MiB drive in GB
        {31.9, 3, 40, 20},      // 10.6 needs 20, not 10
        {1000, 1, 1000, 1000},  // one tick
        {0, 5, 1, 1},           // nothing measured yet
        {12, 0, 1, 1},          // no room for a tick
    };
    for (const auto& c : cases) {
        const Axis axis = RoundAxis(c.Most, c.MaxTicks);
        EXPECT_DOUBLE_EQ(axis.Top, c.Top) << c.Most << " in " << c.MaxTicks;
        EXPECT_DOUBLE_EQ(axis.Step, c.Step) << c.Most << " in " << c.MaxTicks;
    }
}

TEST(SpeedGraphAxis, ScaleLeavesOutTheFastestFiftiethAndWhatIsNotMeasured) {
    // 100 regions at 20 MB/s, one the cache answered at 6000 and one not measured yet.
    std::vector<double> speeds(100, 20.0);
    speeds[0] = 6000;
    speeds.push_back(0);
    EXPECT_DOUBLE_EQ(ScaleSpeed(speeds), 20);
    // A fast start of a tenth of the drive is kept.
    for (size_t r = 0; r < 10; ++r)
        speeds[r] = 90;
    EXPECT_DOUBLE_EQ(ScaleSpeed(speeds), 90);
    // Of a few regions measured at the start of a pass the fastest counts.
    EXPECT_DOUBLE_EQ(ScaleSpeed({30, 45, 0, 0}), 45);
    EXPECT_DOUBLE_EQ(ScaleSpeed({0, 0}), 0);
}

TEST(SpeedGraphAxis, TicksStopAtTheEndAndLabelsHaveTheDecimalsOfTheStep) {
    EXPECT_EQ(Ticks({250, 50}, 250), (std::vector<double>{0, 50, 100, 150, 200, 250}));
    // A drive of 0.067 GB gets ticks up to 0.06, not up to the axis top.
    const std::vector<double> gb = Ticks({0.08, 0.02}, 0.067);
    ASSERT_EQ(gb.size(), 4u);
    EXPECT_DOUBLE_EQ(gb.back(), 0.06);
    // Seven steps of 0.1 reach 0.7 although 0.1 added seven times falls short of it.
    EXPECT_EQ(Ticks({0.7, 0.1}, 0.7).size(), 8u);
    EXPECT_TRUE(Ticks({1, 0}, 1).empty());

    EXPECT_EQ(TickText(150, 50), "150");
    EXPECT_EQ(TickText(0.06, 0.02), "0.06");
    EXPECT_EQ(TickText(2.5, 0.5), "2.5");
    EXPECT_EQ(TickText(0, 0.5), "0.0");
    EXPECT_EQ(TickText(10, 10), "10");
}

TEST(SpeedGraphAxis, TicksFittingALength) {
    EXPECT_EQ(TicksFitting(300, 60), 5);
    EXPECT_EQ(TicksFitting(50, 60), 1);
    EXPECT_EQ(TicksFitting(300, 0), 1);
}

TEST(SpeedGraphPlace, RegionsTileTheWidthAndSpeedsRiseFromTheBottom) {
    // 200 regions on 400 pixels from x = 30: two pixels each, the last one ends at the right.
    EXPECT_EQ(At(0, 200, 30, 400), 30);
    EXPECT_EQ(At(1, 200, 30, 400), 32);
    EXPECT_EQ(At(100, 200, 30, 400), 230);
    EXPECT_EQ(At(200, 200, 30, 400), 430);
    // A position beyond the drive stays at its end; an empty drive at the start.
    EXPECT_EQ(At(1.5, 1, 30, 400), 430);
    EXPECT_EQ(At(3, 0, 30, 400), 30);

    // A plot from y = 10, 100 pixels high, axis up to 200 MB/s.
    EXPECT_EQ(SpeedRow(0, 200, 10, 100), 110);
    EXPECT_EQ(SpeedRow(50, 200, 10, 100), 85);
    EXPECT_EQ(SpeedRow(200, 200, 10, 100), 10);
    EXPECT_EQ(SpeedRow(350, 200, 10, 100), 10);
}

} // namespace
