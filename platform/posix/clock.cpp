/*
 * Reads the system clocks: a monotonic millisecond counter for intervals, and the realtime clock
 * broken into local calendar time with its UTC offset.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

std::uint32_t MilliTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Cut to 32 bits, so the counter wraps about every 49.7 days; an unsigned difference of two
    // ticks stays right across one wrap.
    return static_cast<std::uint32_t>(ms);
}

namespace {

LocalTime LocalTimeOf(time_t seconds) {
    tm parts{};
    localtime_r(&seconds, &parts);
    return LocalTimeOfParts(parts);
}

} // namespace

LocalTime LocalNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    LocalTime t = LocalTimeOf(now.tv_sec);
    t.Millisecond = static_cast<std::uint32_t>(now.tv_nsec / 1000000);
    return t;
}

LocalTime LocalTimeAt(std::int64_t unixSeconds) {
    return LocalTimeOf(static_cast<time_t>(unixSeconds));
}

WallTime WallNow() {
    const time_t now = time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    // tm_gmtoff is the local offset east of UTC in seconds, daylight saving included.
    return {static_cast<std::int64_t>(now), static_cast<std::int32_t>(parts.tm_gmtoff)};
}

} // namespace platform
