#pragma once
// Millisecond tick and local time.
#include <cstdint>
#include <ctime>

namespace platform {

// A millisecond counter that only rises, cut to 32 bits: it wraps about every 49.7 days.
std::uint32_t MilliTicks();

// Broken-down local time; Millisecond is always known here.
struct LocalTime {
    std::uint32_t Day = 0;   // 1..31
    std::uint32_t Month = 0; // 1..12
    std::uint32_t Year = 0;  // four digits
    std::uint32_t Hour = 0;
    std::uint32_t Minute = 0;
    std::uint32_t Second = 0;
    std::uint32_t Millisecond = 0;
};

LocalTime LocalNow();

// The fields of the C library's broken-down time; Millisecond is 0.
LocalTime LocalTimeOfParts(const std::tm& parts);

// The local time of a moment given in seconds since 1970-01-01 00:00 UTC; Millisecond is 0.
LocalTime LocalTimeAt(std::int64_t unixSeconds);

// The moment now: whole seconds since 1970-01-01 UTC, and the local time's distance from UTC then
// (east positive), for a time that names its offset.
struct WallTime {
    std::int64_t UtcSeconds = 0;
    std::int32_t OffsetSeconds = 0;
};

WallTime WallNow();

} // namespace platform
