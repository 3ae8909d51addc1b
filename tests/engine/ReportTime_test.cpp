// The report's times: the local time with its offset, and the UTC stamp of the history's names.

#include "engine/ReportTime.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportTime, LocalTimeNamesItsOffsetAndUtcStampTheSameMoment) {
    struct Case {
        int64_t UtcSeconds;
        int32_t Offset;
        const char* Local;
        const char* Utc;
    } const cases[] = {
        {0, 0, "1970-01-01T00:00:00+00:00", "19700101T000000Z"},
        // East of UTC the local date is already the next day.
        {1797288462, 3600, "2026-12-14T23:47:42+01:00", "20261214T224742Z"},
        {1797288462, 13 * 3600 + 45 * 60, "2026-12-15T12:32:42+13:45", "20261214T224742Z"},
        // West of UTC, with half an hour: the local date is still the day before.
        {1797206400, -(3 * 3600 + 30 * 60), "2026-12-13T20:30:00-03:30", "20261214T000000Z"},
        // A leap day, and the day after the last of a century year that is a leap year.
        {951782400, 0, "2000-02-29T00:00:00+00:00", "20000229T000000Z"},
        {978220800, 0, "2000-12-31T00:00:00+00:00", "20001231T000000Z"},
        // Before 1970.
        {-1, 0, "1969-12-31T23:59:59+00:00", "19691231T235959Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UtcSeconds);
        EXPECT_EQ(IsoLocalTime({c.UtcSeconds, c.Offset}), c.Local);
        EXPECT_EQ(UtcFileStamp({c.UtcSeconds, c.Offset}), c.Utc);
    }
}

} // namespace
