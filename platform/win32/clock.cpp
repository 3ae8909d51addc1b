#include "platform/clock.h"

#include "platform/win32/win32.h"

#include <ctime>

namespace platform {

std::uint32_t MilliTicks() {
    // The 64-bit counter cut to 32 bits wraps like the classic tick count but never jumps.
    return static_cast<std::uint32_t>(GetTickCount64());
}

LocalTime LocalNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    LocalTime t;
    t.Day = now.wDay;
    t.Month = now.wMonth;
    t.Year = now.wYear;
    t.Hour = now.wHour;
    t.Minute = now.wMinute;
    t.Second = now.wSecond;
    t.Millisecond = now.wMilliseconds;
    return t;
}

LocalTime LocalTimeAt(std::int64_t unixSeconds) {
    const __time64_t seconds = unixSeconds;
    tm parts{};
    _localtime64_s(&parts, &seconds);
    return LocalTimeOfParts(parts);
}

namespace {

// 100-ns units since 1601-01-01, as a FILETIME holds them.
std::int64_t Hundreds(const SYSTEMTIME& time) {
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(file.dwHighDateTime) << 32) |
                                     file.dwLowDateTime);
}

constexpr std::int64_t HundredsPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochSeconds = 11644473600;

} // namespace

WallTime WallNow() {
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    utc.wMilliseconds = 0;
    SYSTEMTIME local = utc;
    // The rules of the time zone at that moment, daylight saving time included.
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    const std::int64_t utcSeconds = Hundreds(utc) / HundredsPerSecond;
    return {utcSeconds - UnixEpochSeconds,
            static_cast<std::int32_t>(Hundreds(local) / HundredsPerSecond - utcSeconds)};
}

} // namespace platform
