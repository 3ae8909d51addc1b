#include "platform/clock.h"

#include "platform/win32/win32.h"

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

} // namespace platform
