#include <gtest/gtest.h>

#include "platform/sim/sim_name.h"

namespace platform::sim {
namespace {

TEST(SimSpec, ReadsSizeAndEveryOptionInAnyCase) {
    auto spec = ParseSimSpec(
        "SIM:4G,Real=1g,bad=10-20,badread=30,badwrite=40-41,flaky=50-59x2,flakyread=60-61,"
        "flakywrite=70x3,flip=99,vanish=32M,slow=5,lbn=4096,type=5,fail=inquiry,fail=close,"
        "fail=capacity:transport,fail=read:system");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->sizeBytes, 4ull << 30);
    EXPECT_EQ(spec->realBytes, 1ull << 30);
    ASSERT_EQ(spec->bad.size(), 1u);
    EXPECT_EQ(spec->bad[0].first, 10u);
    EXPECT_EQ(spec->bad[0].last, 20u);
    EXPECT_EQ(spec->badRead[0].first, 30u);
    EXPECT_EQ(spec->badRead[0].last, 30u);
    EXPECT_EQ(spec->badWrite[0].last, 41u);
    EXPECT_EQ(spec->flaky[0].range.last, 59u);
    EXPECT_EQ(spec->flaky[0].failures, 2u);
    EXPECT_EQ(spec->flakyRead[0].failures, 1u); // "xN" left out: one failing attempt
    EXPECT_EQ(spec->flakyWrite[0].failures, 3u);
    EXPECT_EQ(spec->flips, std::vector<std::uint64_t>{99});
    EXPECT_EQ(spec->vanishAfterBytes, 32ull << 20);
    EXPECT_EQ(spec->slowMs, 5u);
    EXPECT_EQ(spec->lbnSize, 4096u);
    EXPECT_EQ(spec->deviceType, 5u);
    ASSERT_EQ(spec->faults.size(), 4u);
    EXPECT_EQ(spec->faults[0].command, Command::Inquiry);
    EXPECT_EQ(spec->faults[0].kind, FaultKind::Status);
    EXPECT_EQ(spec->faults[2].kind, FaultKind::Transport);
    EXPECT_EQ(spec->faults[3].command, Command::Read);
    EXPECT_EQ(spec->faults[3].kind, FaultKind::System);
}

TEST(SimSpec, RepeatedRangesAccumulate) {
    auto spec = ParseSimSpec("sim:64m,bad=1-2,bad=7-9");
    ASSERT_TRUE(spec);
    ASSERT_EQ(spec->bad.size(), 2u);
    EXPECT_EQ(spec->bad[1].first, 7u);
}

TEST(SimSpec, SizesWithoutSuffixAreBytes) {
    auto spec = ParseSimSpec("sim:1000000");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->sizeBytes, 1000000u);
}

TEST(SimSpec, RefusesWhatIsOutsideTheGrammar) {
    for (const char* name : {"sim:",
                             "sim:64x",
                             "sim:m",
                             "sim:64m,",
                             "sim:64m,bad",
                             "sim:64m,bad=9-1",
                             "sim:64m,bad=a",
                             "sim:64m,real=128m",
                             "sim:64m,real=0",
                             "sim:64m,flaky=1-2x0",
                             "sim:64m,flaky=1-2x",
                             "sim:64m,type=256",
                             "sim:64m,lbn=2m",
                             "sim:64m,nosuch=1",
                             "sim:64m,fail=format",
                             "sim:64m,fail=read:bogus",
                             "sim:100",
                             "sim:99999999999999999999",
                             "sim:20000000t",
                             "sim:64m,flaky=0-2000000",
                             "disk:64m"})
        EXPECT_FALSE(ParseSimSpec(name)) << name;
}

TEST(SimSpec, NamesAreRecognisedByPrefixInAnyCase) {
    EXPECT_TRUE(IsSimName("Sim:1m"));
    EXPECT_FALSE(IsSimName("si"));
    EXPECT_FALSE(IsSimName("sdb"));
}

} // namespace
} // namespace platform::sim
