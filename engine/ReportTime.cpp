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
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153; // months from March
    const unsigned day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
    const int64_t year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    const auto secondOfDay = static_cast<unsigned>(rest);
    return {year, month, day, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60};
}

} // namespace

std::string IsoLocalTime(const platform::WallTime& time) {
    const Civil local = CivilOf(time.UtcSeconds + time.OffsetSeconds);
    const int32_t offset = time.OffsetSeconds;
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
