#pragma once
// Earlier results in words, the same for the console and the window.

#include "engine/DriveHistory.h"

#include <cstdint>
#include <string>

// The local date and time of a moment in seconds since 1970-01-01 00:00 UTC: "2026-12-14 22:47".
std::string LocalDateTimeText(int64_t unixSeconds);

// One result on a line: date, [drive,] test type, class, usable size, file and what changed.
std::string HistoryLine(const HistoryRow& row, bool withDrive);

// The window's line about a drive's earlier results: "Tested 3 times before; last on
// 2026-12-01: fake, 8.6 GB", with a weak match said; empty without earlier results.
std::string EarlierResultsSummary(const DriveResults& results);
