/*
 * Reads the local clock into lTime and turns times into fixed text: dates as day-Mon-yy, clock
 * times with an optional fraction, and durations in hundredths as hh:mm:ss.hh.
 */
#include "lmlib/LmHelpers.h"
#include "lmlib/SFormat.h"
#include "platform/clock.h"

namespace {

constexpr const char* MonthNames[] = {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::uint32_t MonthCount = 12;

constexpr std::uint32_t HundredthsPerHour = 360000;
constexpr std::uint32_t HundredthsPerMinute = 6000;
constexpr std::uint32_t HundredthsPerSecond = 100;

} // namespace

// Copies the platform's local time into lTime field by field.
lTime LmNow() {
    const platform::LocalTime now = platform::LocalNow();
    lTime t;
    t.Day = now.Day;
    t.Month = now.Month;
    t.Year = now.Year;
    t.Hour = now.Hour;
    t.Minute = now.Minute;
    t.Second = now.Second;
    t.Millisecond = now.Millisecond;
    return t;
}

const char* MonthName(std::uint32_t month) {
    return MonthNames[month <= MonthCount ? month : 0];
}

lString DateStr(const lTime& time, char pad) {
    lString text = lString(" ") + DecStr(time.Day) + "-" + MonthName(time.Month) + "-" +
                   DecStr(time.Year % 100, 2);
    // With a one-digit day the text starts with a space and has its '-' at index 2. A nonzero pad
    // replaces that space (pad '0' gives 05-Jan); otherwise the space is deleted.
    if (text[2] == '-' && pad != 0) {
        text[0] = pad;
    } else {
        text.Delete(0, 1);
    }
    return text;
}

lString TimeStr(const lTime& time, std::uint32_t fractionDigits) {
    lString text =
        DecStr(time.Hour, 2) + ":" + DecStr(time.Minute, 2) + ":" + DecStr(time.Second, 2);
    if (fractionDigits > 0 && time.Millisecond != lTime::NoMilliseconds) {
        text += ".";
        // Milliseconds are cut, not rounded: 457 ms gives .4, .45 or .457 for 1, 2 or 3 digits.
        switch (fractionDigits) {
        case 1:
            text += DecStr(time.Millisecond / 100);
            break;
        case 2:
            text += DecStr(time.Millisecond / 10, 2);
            break;
        case 3:
            text += DecStr(time.Millisecond, 3);
            break;
        default:
            break;
        }
    }
    return text;
}

lString NowDateStr(char pad) {
    return DateStr(LmNow(), pad);
}

lString NowTimeStr(std::uint32_t fractionDigits) {
    return TimeStr(LmNow(), fractionDigits);
}

// Hours are not wrapped at 24: 366012 hundredths give 01:01:00.12.
lString ElapsedStr(std::uint32_t hundredths) {
    return SFormat("%02u:%02u:%02u", hundredths / HundredthsPerHour,
                   (hundredths / HundredthsPerMinute) % 60,
                   (hundredths / HundredthsPerSecond) % 60) +
           "." + DecStr(hundredths % HundredthsPerSecond, 2);
}
