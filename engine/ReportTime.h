#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The local time of a moment with its offset, as ISO 8601 writes it: "2026-12-14T22:47:42+01:00"
// ("Z" is not used: the offset shows which local time the user saw).
std::string IsoLocalTime(const platform::WallTime& time);

// The moment in UTC for a file name that sorts by time: "20261214T214742Z".
std::string UtcFileStamp(const platform::WallTime& time);

// The moment of an ISO 8601 time with its offset ("2026-12-14T22:47:42+01:00", "...Z") in
// seconds since 1970-01-01 00:00 UTC; nothing for any other text.
std::optional<int64_t> ParseReportTime(std::string_view text);
