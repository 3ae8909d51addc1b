#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/threads.h"

namespace {

TEST(MilliTicks, Advances) {
    const std::uint32_t first = platform::MilliTicks();
    platform::SleepMs(20);
    EXPECT_NE(platform::MilliTicks(), first);
}

TEST(LocalNow, FieldsInRange) {
    const platform::LocalTime t = platform::LocalNow();
    EXPECT_GE(t.Day, 1u);
    EXPECT_LE(t.Day, 31u);
    EXPECT_GE(t.Month, 1u);
    EXPECT_LE(t.Month, 12u);
    EXPECT_GE(t.Year, 2000u);
    EXPECT_LT(t.Hour, 24u);
    EXPECT_LT(t.Minute, 60u);
    EXPECT_LT(t.Second, 61u);
    EXPECT_LT(t.Millisecond, 1000u);
}

} // namespace
