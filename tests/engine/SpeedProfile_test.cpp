/*
 * Checks a drive's speed profile and the report lines built from it by feeding a SpeedProfile
 * whole simulated passes, where a function of the LBN sets each block's speed. PassOver calls
 * Begin once, then Add for every block in LBN order. The tests then read Regions, Speeds,
 * MovedBytes, RegionStart and RunningSpeed. Speeds and MovedBytes go to Summarize, FallAfterBurst
 * and the line builders, which give a median, slow zones, a speed fall, a speed-class verdict and
 * their text. Speeds go in as MiB/s and come back as decimal MB/s, so 40 MiB/s reads 41.94.
 */
#include "engine/SpeedProfile.h"
#include "engine/SpeedReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using std::chrono::nanoseconds;

// 2^21 LBNs of 512 bytes are exactly 1 GiB, and 128 of them make one 64 KiB block.
constexpr uint64_t GiBLbns = uint64_t{1} << 21; // LBNs of 512 bytes
constexpr uint32_t BlockLbns = 128;
constexpr double MiB = 1 << 20;

// The device time of count LBNs of 512 bytes at mibps. For example, 128 LBNs at 40 MiB/s take
// 65536 / 41943040 s, which is 1562500 ns.
nanoseconds TimeAt(uint32_t count, double mibps) {
    return nanoseconds(static_cast<int64_t>(count * 512.0 / (mibps * MiB) * 1e9));
}

// A whole pass over a drive of lbnCount LBNs of 512 bytes in blocks of 128, each block at the
// speed in MiB/s that speedAt gives for its first LBN.
SpeedProfile PassOver(uint64_t lbnCount, const std::function<double(uint64_t)>& speedAt) {
    SpeedProfile profile;
    profile.Begin(lbnCount, 512);
    for (uint64_t lbn = 0; lbn < lbnCount; lbn += BlockLbns) {
        // The min shortens the last block when lbnCount is not a multiple of 128, so the pass
        // never adds LBNs past the drive's end.
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(BlockLbns, lbnCount - lbn));
        profile.Add(lbn, count, TimeAt(count, speedAt(lbn)));
    }
    return profile;
}

// A 1 GiB drive at 40 MiB/s whose LBNs 1048576 to 1310719 (50 % to 62.5 %) move at 8.
double SlowZoneDrive(uint64_t lbn) {
    // With 200 regions of 10485.76 LBNs each, the slow LBNs fill regions 100 to 124 exactly:
    // 1048576 is where region 100 starts and 1310720 is where region 125 starts.
    return lbn >= 1048576 && lbn <= 1310719 ? 8 : 40;
}

// A 1 GiB drive whose first 256 MiB are written at 400 MiB/s, the rest at 100.
double BurstDrive(uint64_t lbn) {
    // 256 << 11 is 524288 LBNs, which is 256 MiB or a quarter of the drive, ending where region 50
    // starts.
    return lbn < (uint64_t{256} << 11) ? 400 : 100;
}

struct RegionsCase {
    const char* Name;
    uint64_t LbnCount;
    uint32_t LbnSize;
    uint32_t Regions;
};

class SpeedRegions : public ::testing::TestWithParam<RegionsCase> {};

TEST_P(SpeedRegions, AreAsManyAsTheMapHasCellsUpTo200AndNoneBelow100) {
    EXPECT_EQ(SpeedProfile::RegionsFor(GetParam().LbnCount, GetParam().LbnSize),
              GetParam().Regions);
}

// The table gives these counts: 98 blocks of 64 KiB get no regions, 99 blocks get 100, 149 blocks
// at 2048-byte LBNs get 150, and both 1 GiB and 64 TiB stop at 200.
INSTANTIATE_TEST_SUITE_P(Drives, SpeedRegions,
                         ::testing::Values(RegionsCase{"OneMiB", 2048, 512, 0},
                                           RegionsCase{"NinetyNineCells", 98 * 128, 512, 0},
                                           RegionsCase{"HundredCells", 99 * 128, 512, 100},
                                           RegionsCase{"HundredFiftyCells", 149 * 32, 2048, 150},
                                           RegionsCase{"OneGiB", GiBLbns, 512, 200},
                                           RegionsCase{"SixtyFourTiB", uint64_t{1} << 37, 512,
                                                       200}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SpeedProfile, SumsTheTimeOfEveryBlockIntoTheRegionOfItsFirstLbn) {
    // Region starts are not multiples of 128, so a block that straddles a boundary counts wholly
    // toward the region of its first LBN.
    const SpeedProfile profile = PassOver(GiBLbns, SlowZoneDrive);
    ASSERT_EQ(profile.Regions(), 200u);
    EXPECT_TRUE(profile.Complete());
    const std::vector<double> speeds = profile.Speeds();
    EXPECT_NEAR(speeds[99], 40 * MiB / 1e6, 0.01);
    EXPECT_NEAR(speeds[100], 8 * MiB / 1e6, 0.01);
    EXPECT_NEAR(speeds[124], 8 * MiB / 1e6, 0.01);
    EXPECT_NEAR(speeds[125], 40 * MiB / 1e6, 0.01);
    // RegionStart(200), one past the last region, is the drive's end, so region i runs from
    // RegionStart(i) up to RegionStart(i + 1).
    EXPECT_EQ(profile.RegionStart(100), 1048576u);
    EXPECT_EQ(profile.RegionStart(200), GiBLbns);
}

TEST(SpeedProfile, AnAbortedPassIsNotComplete) {
    SpeedProfile profile;
    profile.Begin(GiBLbns, 512);
    // Only the first block is added, so region 1 has no time and its speed reads 0.
    profile.Add(0, BlockLbns, TimeAt(BlockLbns, 40));
    EXPECT_FALSE(profile.Complete());
    EXPECT_EQ(profile.Speeds()[1], 0);
}

TEST(SpeedProfile, RunningSpeedCoversOnlyTheLastFewSecondsOfDeviceTime) {
    SpeedProfile profile;
    profile.Begin(GiBLbns, 512);
    // Ten seconds at 10 MiB/s, then four at 100: the window of three seconds sees only the last.
    uint64_t lbn = 0;
    // 10 MiB/s is 20480 LBNs a second, so 10 * 10 * 2048 LBNs are ten seconds of device time. The
    // next loop adds 4 * 100 * 2048 LBNs at 100 MiB/s, which is four seconds.
    for (; lbn < 10 * 10 * 2048; lbn += BlockLbns)
        profile.Add(lbn, BlockLbns, TimeAt(BlockLbns, 10));
    EXPECT_NEAR(profile.RunningSpeed(), 10 * MiB / 1e6, 0.1);
    for (const uint64_t end = lbn + 4 * 100 * 2048; lbn < end; lbn += BlockLbns)
        profile.Add(lbn, BlockLbns, TimeAt(BlockLbns, 100));
    EXPECT_NEAR(profile.RunningSpeed(), 100 * MiB / 1e6, 0.1);
}

TEST(SpeedMedian, OfAnOddCountIsTheMiddleOfAnEvenCountTheMeanOfTheTwoInTheMiddle) {
    EXPECT_EQ(MedianOf({5, 1, 3}), 3);
    EXPECT_EQ(MedianOf({7, 1, 3, 5}), 4);
    // An empty list has no middle, and its median is 0.
    EXPECT_EQ(MedianOf({}), 0);
}

TEST(SpeedSummary, NamesTheSlowZoneWithinOneRegion) {
    const SpeedProfile profile = PassOver(GiBLbns, SlowZoneDrive);
    const SpeedSummary s = Summarize(profile.Speeds(), profile.MovedBytes());
    EXPECT_NEAR(s.Median, 41.94, 0.01);
    EXPECT_NEAR(s.Minimum, 8.39, 0.01);
    EXPECT_NEAR(s.Maximum, 41.94, 0.01);
    EXPECT_EQ(s.SlowZones, 1u);
    // The zone's GB range of 0.537-0.671 is LBNs 1048576 and 1310720 times 512 bytes, which is
    // 536870912 and 671088640 bytes.
    EXPECT_EQ(s.SlowestZone.First, 100u);
    EXPECT_EQ(s.SlowestZone.Last, 124u);
    // The minimum is one of the zone's regions, which differ by the rounding of their times.
    const std::string line = SpeedSummaryLine("Writing", profile).CStr();
    EXPECT_EQ(line.rfind("Writing: median 41.9 MB/s, minimum 8.4 MB/s at 5", 0), 0u) << line;
    const std::string zone =
        ", maximum 41.9 MB/s; slow zone 50.0-62.5 % (GB 0.537-0.671) at 8.4 MB/s";
    // The min keeps substr's start from wrapping below zero when the line is shorter than the
    // expected ending. In that case the comparison simply fails.
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), zone.size())), zone) << line;
}

TEST(SpeedSummary, OfTwoSlowZonesNamesTheSlowerAndCountsBoth) {
    std::vector<double> speeds(100, 40);
    speeds[10] = speeds[11] = 15;
    speeds[70] = speeds[71] = 5;
    // One region alone is no zone, however slow: one command the system held up.
    speeds[90] = 1;
    // Every region moved the same number of bytes, so only the speeds decide. The zone at regions
    // 70 and 71 is slower than the one at 10 and 11, while the lone region 90 only shows as
    // Slowest.
    const SpeedSummary s = Summarize(speeds, std::vector<uint64_t>(100, 1000000));
    EXPECT_EQ(s.SlowZones, 2u);
    EXPECT_EQ(s.SlowestZone.First, 70u);
    EXPECT_EQ(s.SlowestZone.Last, 71u);
    EXPECT_EQ(s.Slowest, 90u);
}

TEST(SpeedSummary, ADriveWithoutSlowZoneSaysSo) {
    const SpeedProfile profile =
        PassOver(GiBLbns, [](uint64_t lbn) { return lbn < 1000 ? 30 : 40; });
    EXPECT_EQ(Summarize(profile.Speeds(), profile.MovedBytes()).SlowZones, 0u);
    EXPECT_NE(std::string(SpeedSummaryLine("Reading", profile).CStr()).find("; no slow zone"),
              std::string::npos);
}

TEST(SpeedFall, AfterABurstGivesBothSpeedsAndWhereItFell) {
    const SpeedProfile profile = PassOver(GiBLbns, BurstDrive);
    const std::optional<SpeedFall> fall = FallAfterBurst(profile.Speeds(), profile.MovedBytes());
    ASSERT_TRUE(fall);
    // The fall is placed at region 50, where the first 256 MiB end. That is 0.268 GB (268435456
    // bytes), and 400 and 100 MiB/s read as 419 and 105 MB/s.
    EXPECT_EQ(fall->FirstSlow, 50u);
    EXPECT_NEAR(fall->Before, 400 * MiB / 1e6, 0.1);
    EXPECT_NEAR(fall->After, 100 * MiB / 1e6, 0.1);
    EXPECT_EQ(std::string(SpeedFallLine("Writing", profile)->CStr()),
              "Writing fell from 419 MB/s to 105 MB/s after the first 0.268 GB");
}

// A burst where the drive stalls every third region and catches up over the next two: twice as
// many fast regions as slow ones, 100 MiB/s over all; then 25 MiB/s. The median of the burst
// would say 200.
TEST(SpeedFall, SpeedsAreBytesOverTimeNotTheMedianOfStallsAndCatchUps) {
    const SpeedProfile profile = PassOver(GiBLbns, [](uint64_t lbn) {
        if (lbn >= (uint64_t{256} << 11))
            return 25.0;
        // lbn * 200 / GiBLbns is the block's region index. Three regions of B bytes take B/50 +
        // 2B/200 = 3B/100 seconds, which is 100 MiB/s over the burst.
        return lbn * 200 / GiBLbns % 3 == 0 ? 50.0 : 200.0;
    });
    const std::optional<SpeedFall> fall = FallAfterBurst(profile.Speeds(), profile.MovedBytes());
    ASSERT_TRUE(fall);
    EXPECT_NEAR(fall->Before, 100 * MiB / 1e6, 5);
    EXPECT_NEAR(fall->After, 25 * MiB / 1e6, 0.1);
}

struct NoFallCase {
    const char* Name;
    std::function<double(uint64_t)> SpeedAt;
};

class NoSpeedFall : public ::testing::TestWithParam<NoFallCase> {};

TEST_P(NoSpeedFall, IsReported) {
    const SpeedProfile profile = PassOver(GiBLbns, GetParam().SpeedAt);
    // Without a fall, FallAfterBurst returns an empty optional and SpeedFallLine returns none
    // either.
    EXPECT_FALSE(FallAfterBurst(profile.Speeds(), profile.MovedBytes()));
    EXPECT_FALSE(SpeedFallLine("Writing", profile));
}

INSTANTIATE_TEST_SUITE_P(
    Drives, NoSpeedFall,
    ::testing::Values(
        NoFallCase{"Even", [](uint64_t) { return 40.0; }},
        NoFallCase{"SlowZoneInTheMiddle", SlowZoneDrive},
        // One slow region at the end is a slow zone, not the rest of the drive.
        NoFallCase{"SlowLastRegion",
                   [](uint64_t lbn) { return lbn >= GiBLbns - 10000 ? 2.0 : 40.0; }},
        NoFallCase{"MildStep", [](uint64_t lbn) { return lbn < 500000 ? 40.0 : 30.0; }},
        NoFallCase{"FasterLater", [](uint64_t lbn) { return lbn < 500000 ? 10.0 : 40.0; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SpeedClass, NamesMatchInAnyCaseWithTheirMinimums) {
    const std::pair<const char*, uint32_t> names[] = {
        {"c10", 10}, {"U1", 10}, {"u3", 30}, {"V10", 10}, {"v30", 30}, {"V60", 60}, {"v90", 90}};
    for (const auto& [name, minimum] : names) {
        const SpeedClass speedClass = SpeedClassNamed(name);
        EXPECT_NE(speedClass, SpeedClass::None) << name;
        EXPECT_EQ(SpeedClassMinimum(speedClass), minimum) << name;
    }
    // V31 and V300 resemble class names but are none, and neither is the empty name.
    EXPECT_EQ(SpeedClassNamed("V31"), SpeedClass::None);
    EXPECT_EQ(SpeedClassNamed(""), SpeedClass::None);
    EXPECT_EQ(SpeedClassNamed("V300"), SpeedClass::None);
    // The list uses the upper-case forms in this fixed order, whatever case a lookup used.
    EXPECT_EQ(SpeedClassNames(), "C10, U1, U3, V10, V30, V60, V90");
}

struct ClassCase {
    const char* Name;
    SpeedClass Class;
    std::function<double(uint64_t)> SpeedAt;
    const char* Line;
};

class SpeedClassCheck : public ::testing::TestWithParam<ClassCase> {};

TEST_P(SpeedClassCheck, SaysWhetherTheDriveKeepsTheClassAndWhereNot) {
    const SpeedProfile profile = PassOver(GiBLbns, GetParam().SpeedAt);
    EXPECT_EQ(std::string(SpeedClassLine(GetParam().Class, profile).CStr()), GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(
    Drives, SpeedClassCheck,
    ::testing::Values(
        ClassCase{"SlowDrive", SpeedClass::V30, [](uint64_t) { return 25.0; },
                  "Does not keep V30: 100.0 % of the drive writes slower than 30 MB/s, longest at "
                  "0.0-100.0 % (GB 0.000-1.07) at 26.2 MB/s"},
        ClassCase{"FastDrive", SpeedClass::V30, [](uint64_t) { return 60.0; },
                  "Keeps V30: every part of the drive writes at 30 MB/s or faster (slowest 62.9 "
                  "MB/s)"},
        // 8 MiB/s is 8.4 MB/s: below V10's 10 in the zone, an eighth of the drive.
        ClassCase{"SlowZone", SpeedClass::V10, SlowZoneDrive,
                  "Does not keep V10: 12.5 % of the drive writes slower than 10 MB/s, longest at "
                  "50.0-62.5 % (GB 0.537-0.671) at 8.4 MB/s"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(UsbLink, SaysWhatASlowLinkHidesAndNothingWhenUnknown) {
    EXPECT_EQ(std::string(UsbLinkLine(480)->CStr()),
              "Connected at USB 2.0 speed (480 Mbit/s): read speeds above about 40 MB/s cannot "
              "be seen on this port");
    EXPECT_EQ(std::string(UsbLinkLine(5000)->CStr()), "Connected at USB 3.0 speed (5000 Mbit/s)");
    EXPECT_EQ(std::string(UsbLinkLine(12)->CStr()),
              "Connected at USB 1.1 full speed (12 Mbit/s): read speeds above about 1 MB/s "
              "cannot be seen on this port");
    // A link speed of 0 gives an empty optional and no line, while 5000 Mbit/s gives the speed
    // without the warning about hidden read speeds.
    EXPECT_FALSE(UsbLinkLine(0));
}

} // namespace
