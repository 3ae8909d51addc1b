#pragma once

#include "platform/clock.h"

#include <string>

// The local time of a moment with its offset, as ISO 8601 writes it: "2026-12-14T22:47:42+01:00"
// ("Z" is not used: the offset shows which local time the user saw).
std::string IsoLocalTime(const platform::WallTime& time);

// The moment in UTC for a file name that sorts by time: "20261214T214742Z".
std::string UtcFileStamp(const platform::WallTime& time);
