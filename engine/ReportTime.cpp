/*
 * Converts between seconds since 1970 UTC and calendar text. IsoLocalTime writes a report's start
 * with its offset, UtcFileStamp writes the compact UTC stamp used in history file names, and
 * ParseReportTime reads the ISO form back to UTC seconds for ordering. CivilOf and DaysFromCivil
 * are inverse mappings on the proleptic Gregorian calendar, both counting years from March so the
 * leap day falls last.
 */
#include "engine/ReportTime.h"

#include <cstdint>
#include <cstdio>

namespace {

struct Civil {
    int64_t Year;
    unsigned Month, Day, Hour, Minute, Second;
};

// The calendar date and time of seconds since 1970-01-01 (the proleptic Gregorian calendar, also
// before 1970), by the days-from-civil inverse on 400-year eras.
Civil CivilOf(int64_t seconds) {
    // C++ division truncates toward zero, so negative seconds are moved down one day: -1 gives day
    // -1 and second 86399, which is 23:59:59 of the day before the epoch.
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Adding 719468 makes day 0 fall on 0000-03-01, the day DaysFromCivil maps to -719468. Eras
    // are 400 years of 146097 days, floored for days before that.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0 to 11, and (153*m + 2)/5 is the days before month m. Day 306 of
    // a year gives m = 10, which is January 1, and the year moves up by one.
    const unsigned shifted = (5 * dayOfYear + 2) / 153; // months from March
    const unsigned day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
    const int64_t year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    const auto secondOfDay = static_cast<unsigned>(rest);
    return {year, month, day, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60};
}

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // January and February count as the end of the previous year. The date is not validated here;
    // ParseReportTime checks it first.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t DaysInMonth(int64_t year, int64_t month) {
    constexpr int64_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The digits of text at pos, count of them, as a number; false when one is not a digit.
bool Digits(std::string_view text, std::size_t pos, std::size_t count, int64_t& value) {
    if (pos + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

std::string IsoLocalTime(const platform::WallTime& time) {
    const Civil local = CivilOf(time.UtcSeconds + time.OffsetSeconds);
    const int32_t offset = time.OffsetSeconds;
    // The offset is printed as hours and minutes of its absolute value, and its seconds are
    // dropped: 3600 gives "+01:00", -16200 gives "-04:30".
    const unsigned away = static_cast<unsigned>(offset < 0 ? -offset : offset) / 60;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02u:%02u:%02u%c%02u:%02u",
                  static_cast<long long>(local.Year), local.Month, local.Day, local.Hour,
                  local.Minute, local.Second, offset < 0 ? '-' : '+', away / 60, away % 60);
    return text;
}

std::string UtcFileStamp(const platform::WallTime& time) {
    const Civil utc = CivilOf(time.UtcSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld%02u%02uT%02u%02u%02uZ",
                  static_cast<long long>(utc.Year), utc.Month, utc.Day, utc.Hour, utc.Minute,
                  utc.Second);
    return text;
}

std::optional<int64_t> ParseReportTime(std::string_view text) {
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The first Digits call guarantees 4 characters, and the length test guarantees 19 before any
    // text[...] index. Only YYYY-MM-DDThh:mm:ss with these separators passes.
    if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' ||
        !Digits(text, 5, 2, month) || text[7] != '-' || !Digits(text, 8, 2, day) ||
        text[10] != 'T' || !Digits(text, 11, 2, hour) || text[13] != ':' ||
        !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
        return std::nullopt;
    // Second 60 is accepted for a leap second, and the sum below counts it as the next minute's
    // second 0.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 60)
        return std::nullopt;
    std::size_t pos = 19;
    // Fractions of a second do not change the order of tests started seconds apart.
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t digits = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        if (pos == digits)
            return std::nullopt;
    }
    int64_t offset = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int64_t offsetHours = 0, offsetMinutes = 0;
        // Digits guarantees only pos+3 characters, so the length is tested again before
        // text[pos+3]. The offset must be ±hh:mm with hours up to 23.
        if (!Digits(text, pos + 1, 2, offsetHours) || pos + 3 >= text.size() ||
            text[pos + 3] != ':' || !Digits(text, pos + 4, 2, offsetMinutes) || offsetHours > 23 ||
            offsetMinutes > 59)
            return std::nullopt;
        offset = (offsetHours * 60 + offsetMinutes) * 60 * (text[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    // The date and time are local, so subtracting the offset gives UTC: 22:47:42+01:00 becomes
    // 21:47:42 UTC.
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
}
