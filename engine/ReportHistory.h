#pragma once
// The earlier results kept in the history folder: one entry per report file, read back with what
// tells the drive apart and what the test answered.

#include "platform/drive_identity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ReportEntry {
    std::string FileName; // the file's name in the history folder, without the folder
    std::string DriveName;
    platform::DriveIdentity Identity;
    uint64_t CapacityBytes = 0; // 0 when the report does not tell
    std::string TestType;       // "read", "write", "full", "quick"
    std::string Started;        // as written: "2026-12-14T22:47:42+01:00"
    int64_t StartedSeconds = 0; // the same moment in seconds since 1970-01-01 00:00 UTC
    std::string Class;          // "good", "fake", ...
    std::optional<uint64_t> UsableBytes;
    std::string Headline;
};

struct ReportHistory {
    std::vector<ReportEntry> Entries; // newest first
    std::vector<std::string> Skipped; // names of the files that are not reports of ours
};

// The entry of one report's text, or nothing when the text is not a report of ours: not JSON, a
// schema other than "drevanta-report/...", or without the drive's name, the test's type and
// start or the verdict's class.
std::optional<ReportEntry> ParseReport(std::string_view text, const std::string& fileName);

// Every "*.json" file of folder, newest first; a folder that does not exist has none.
ReportHistory ReadReportHistory(const std::string& folder);
