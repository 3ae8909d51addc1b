// Where the quick check samples a drive: the same places for the same geometry, never in the
// first MiB, and always on both sides of the sizes counterfeits are made with.
#include "engine/QuickCheckPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

constexpr uint64_t MiB = uint64_t{1} << 20;
constexpr uint64_t GiB = uint64_t{1} << 30;

QuickGeometry Drive(uint64_t bytes, uint32_t lbnSize = 512) {
    return QuickGeometry{bytes / lbnSize, lbnSize};
}

bool Sampled(const std::vector<uint64_t>& lbns, uint64_t byte, const QuickGeometry& g) {
    return std::binary_search(lbns.begin(), lbns.end(), g.LbnOfUnit(g.UnitAt(byte)));
}

TEST(QuickCheckPlan, PositionsAreAlignedSortedPastTheFirstMiBAndTheSameForTheSameGeometry) {
    const QuickGeometry drives[] = {Drive(2 * MiB),         Drive(64 * MiB),
                                    Drive(8 * GiB + 4096),  Drive(2000000000000),
                                    Drive(64 * GiB, 4096),  Drive(16 * GiB, 520),
                                    Drive(256 * MiB, 8192), Drive(uint64_t{1} << 63)};
    for (const QuickGeometry& g : drives) {
        const std::vector<uint64_t> lbns = QuickPositions(g);
        SCOPED_TRACE(g.LbnCount);
        ASSERT_FALSE(lbns.empty());
        EXPECT_EQ(lbns, QuickPositions(g));
        EXPECT_TRUE(std::is_sorted(lbns.begin(), lbns.end()));
        EXPECT_EQ(std::set<uint64_t>(lbns.begin(), lbns.end()).size(), lbns.size());
        EXPECT_GE(lbns.front() * g.LbnSize, QuickKeptBytes);
        EXPECT_EQ(lbns.back(), g.LbnOfUnit(g.UnitCount() - 1));
        EXPECT_LE(lbns.back() + g.UnitLbns(), g.LbnCount);
        for (uint64_t lbn : lbns)
            ASSERT_EQ(lbn % g.UnitLbns(), 0u) << lbn;
    }
}

TEST(QuickCheckPlan, AboutSixHundredUnitsOnLargeDrivesOneInEveryStratum) {
    const QuickGeometry g = Drive(2000000000000);
    const std::vector<uint64_t> lbns = QuickPositions(g);
    EXPECT_GE(lbns.size(), 590u);
    EXPECT_LE(lbns.size(), 610u);
    const uint64_t first = g.FirstUnit(), span = g.UnitCount() - first;
    for (uint64_t stratum = 0; stratum < QuickStrata; ++stratum) {
        const uint64_t low = g.LbnOfUnit(first + span * stratum / QuickStrata);
        const uint64_t high = g.LbnOfUnit(first + span * (stratum + 1) / QuickStrata);
        EXPECT_TRUE(std::any_of(lbns.begin(), lbns.end(), [&](uint64_t lbn) {
            return lbn >= low && lbn < high;
        })) << stratum;
    }
    // Another capacity is sampled elsewhere: the seed is the geometry.
    EXPECT_NE(lbns, QuickPositions(Drive(2000000000000 - 65536)));
    // A drive too small to hold the kept MiB and one more is not sampled.
    EXPECT_TRUE(QuickPositions(Drive(2 * MiB - 512)).empty());
    EXPECT_TRUE(QuickPositions(Drive(0)).empty());
}

TEST(QuickCheckPlan, BothSidesOfEveryPowerOfTwoFrom256MiBInsideTheDrive) {
    for (const QuickGeometry& g : {Drive(64 * GiB), Drive(40 * GiB, 4096), Drive(3 * GiB, 520)}) {
        const std::vector<uint64_t> lbns = QuickPositions(g);
        for (uint64_t boundary = 256 * MiB; boundary < g.Bytes(); boundary *= 2) {
            EXPECT_TRUE(Sampled(lbns, boundary - 1, g)) << boundary;
            EXPECT_TRUE(Sampled(lbns, boundary, g)) << boundary;
        }
        EXPECT_FALSE(Sampled(lbns, 128 * MiB, g) && Sampled(lbns, 128 * MiB - 1, g));
    }
}

TEST(QuickCheckPlan, WrapCandidatesAreTheSizesCounterfeitsAreMadeWith) {
    const QuickGeometry g = Drive(2000000000000);
    const std::vector<uint64_t> sizes = WrapCandidates(g);
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    const auto has = [&](uint64_t bytes) {
        return std::binary_search(sizes.begin(), sizes.end(), bytes / 512);
    };
    // 96, 160 and 224 MiB: 3, 5 and 7 times a power of two from 64 MiB on.
    for (uint64_t bytes : {64 * MiB, 96 * MiB, 160 * MiB, 224 * MiB, 8 * GiB, 7 * GiB, 512 * GiB,
                           uint64_t{1000000000}, uint64_t{16000000000}, uint64_t{250000000000},
                           uint64_t{1000000000000}, uint64_t{1536000000000}})
        EXPECT_TRUE(has(bytes)) << bytes;
    for (uint64_t bytes : {32 * MiB, 9 * GiB, uint64_t{9000000000}, uint64_t{2000000000000}})
        EXPECT_FALSE(has(bytes)) << bytes;
    // The farther reference read past the largest candidate stays on the drive.
    EXPECT_LE(sizes.back() * 512 + WrapReferenceBytes[1] + 4096, g.Bytes());
    // Only whole LBNs: 1 GB is no whole number of 4096-byte LBNs.
    const std::vector<uint64_t> big = WrapCandidates(Drive(64 * GiB, 4096));
    EXPECT_FALSE(std::binary_search(big.begin(), big.end(), 1000000000 / 4096));
    EXPECT_TRUE(std::binary_search(big.begin(), big.end(), 8 * GiB / 4096));
    EXPECT_TRUE(WrapCandidates(Drive(64 * MiB)).empty());
    EXPECT_TRUE(WrapCandidates(Drive(65 * MiB)).empty());
    EXPECT_EQ(WrapCandidates(Drive(66 * MiB)), std::vector<uint64_t>{64 * MiB / 512});
}

// The flush's blocks from the top down never overlap a unit the check wrote, and cover every
// other LBN of the region once.
TEST(QuickCheckPlan, FlushBlocksGoAroundEveryUnit) {
    const struct {
        uint64_t Low, High;
        std::vector<uint64_t> Units;
        std::vector<std::pair<uint64_t, uint32_t>> Blocks; // first LBN and count, top down
    } cases[] = {
        {1000, 1300, {}, {{1172, 128}, {1044, 128}, {1000, 44}}},
        {1000, 1300, {1200}, {{1208, 92}, {1072, 128}, {1000, 72}}},
        // A unit at the top, one straddling the bottom, two side by side, one outside.
        {1000, 1300, {996, 1100, 1108, 1292, 2000}, {{1164, 128}, {1116, 48}, {1004, 96}}},
        {1000, 1008, {1000}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<uint64_t, uint32_t>> blocks;
        for (uint64_t top = c.High; top > c.Low;) {
            const LbnRange block = FlushBlockBelow(top, c.Low, 128, 8, c.Units);
            ASSERT_LT(block.Lbn, top);
            if (block.Count != 0)
                blocks.emplace_back(block.Lbn, block.Count);
            top = block.Lbn;
        }
        EXPECT_EQ(blocks, c.Blocks) << c.High;
    }
}

} // namespace
