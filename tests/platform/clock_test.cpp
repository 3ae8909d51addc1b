#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/threads.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

std::uint64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

std::int64_t RealTimeMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TEST(MilliTicks, AreTheMonotonicClockInMillisecondsCutTo32Bits) {
    const std::uint64_t before = MonotonicMs();
    const std::uint32_t ticks = platform::MilliTicks();
    const std::uint64_t after = MonotonicMs();
    // Differences in 32 bits stay right across the wrap.
    EXPECT_LE(static_cast<std::uint32_t>(ticks - static_cast<std::uint32_t>(before)),
              static_cast<std::uint32_t>(after - before));
}

TEST(MilliTicks, CountTheTimeASleepTook) {
    const std::uint64_t before = MonotonicMs();
    const std::uint32_t first = platform::MilliTicks();
    platform::SleepMs(50);
    const std::uint32_t second = platform::MilliTicks();
    const std::uint64_t after = MonotonicMs();
    const std::uint32_t elapsed = second - first;
    EXPECT_GE(elapsed, 50u) << "a sleep lasts at least its time";
    EXPECT_LE(elapsed, after - before + 1) << "no more than the system clock saw";
}

// Sets the TZ variable for one test and puts the old value back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            Saved = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (Saved)
            setenv("TZ", Saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> Saved;
};

// Milliseconds since the epoch that the local time stands for in the current zone.
std::int64_t EpochMs(const platform::LocalTime& t) {
    tm parts{};
    parts.tm_year = static_cast<int>(t.Year) - 1900;
    parts.tm_mon = static_cast<int>(t.Month) - 1;
    parts.tm_mday = static_cast<int>(t.Day);
    parts.tm_hour = static_cast<int>(t.Hour);
    parts.tm_min = static_cast<int>(t.Minute);
    parts.tm_sec = static_cast<int>(t.Second);
    parts.tm_isdst = -1;
    return static_cast<std::int64_t>(mktime(&parts)) * 1000 + t.Millisecond;
}

TEST(LocalNow, IsTheCurrentTimeInTheLocalZone) {
    // Zones away from UTC by whole and half hours, either way: a clock in UTC or with a field
    // off by one lands outside the moments read just before and after.
    for (const char* zone : {"UTC0", "<+0530>-5:30", "<-03>3"}) {
        SCOPED_TRACE(zone);
        const TimeZone local(zone);
        const std::int64_t before = RealTimeMs();
        const platform::LocalTime now = platform::LocalNow();
        const std::int64_t after = RealTimeMs();
        const std::int64_t at = EpochMs(now);
        EXPECT_GE(at, before);
        EXPECT_LE(at, after);
    }
}

} // namespace
