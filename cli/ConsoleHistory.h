#pragma once
// /History: the earlier results kept in the history folder, as console lines.

#include "engine/DriveMatch.h"
#include "engine/ReportHistory.h"

#include <optional>
#include <string>
#include <vector>

// The lines /History prints: with drive, the results of that drive; without, those of every
// drive with the drive on each line; newest first, and the files skipped named last. folder is
// named when there is no result.
std::vector<std::string> HistoryLines(const ReportHistory& history,
                                      const std::optional<DriveKey>& drive,
                                      const std::string& folder);
