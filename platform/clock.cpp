/*
 * Converts the C library's broken-down time: the month is counted from 0 and the year from 1900,
 * so 1 and 1900 are added; Millisecond stays 0.
 */
#include "platform/clock.h"

namespace platform {

LocalTime LocalTimeOfParts(const std::tm& parts) {
    LocalTime t;
    t.Day = static_cast<std::uint32_t>(parts.tm_mday);
    t.Month = static_cast<std::uint32_t>(parts.tm_mon + 1);
    t.Year = static_cast<std::uint32_t>(parts.tm_year + 1900);
    t.Hour = static_cast<std::uint32_t>(parts.tm_hour);
    t.Minute = static_cast<std::uint32_t>(parts.tm_min);
    t.Second = static_cast<std::uint32_t>(parts.tm_sec);
    return t;
}

} // namespace platform
