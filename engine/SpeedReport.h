#pragma once

#include "engine/SpeedProfile.h"
#include "lmlib/lString.h"

#include <optional>

// The log lines that sum up the speeds of a pass over the whole drive. Places are given as parts
// of the drive in per cent and in decimal GB, with plain hyphens, as the log's text is bytes.

// "Writing: median 18.2 MB/s, minimum 3.1 MB/s, maximum 19.0 MB/s; slow zone 61.0-63.0 % (GB
// 39.0-40.3) at 3.1 MB/s"; the verb is the pass's ("Writing", "Reading").
lString SpeedSummaryLine(const char* verb, const SpeedProfile& profile);
// "Writing fell from 142 MB/s to 21 MB/s after the first 6.2 GB", when the speeds show that.
std::optional<lString> SpeedFallLine(const char* verb, const SpeedProfile& profile);
// Whether the write pass keeps the class's minimum over the whole drive, and where it does not.
lString SpeedClassLine(SpeedClass speedClass, const SpeedProfile& profile);
// The negotiated USB link, and the speed it lets be seen when that is low; nothing for 0.
std::optional<lString> UsbLinkLine(double mbps);
