#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Values the command-line keys set before any window or test exists; read afterwards without
// locking because nothing writes them again.
struct StartupFlags {
    int32_t MultiInstance = 0;
    int32_t DebugMode = 0;
    int32_t AllDiskTypes = 0;
    int32_t NoWriteWarning = 0;
    int32_t AllErrorLines = 0; // a log line for every differing LBN
    int32_t QuickThorough = 0; // /Thorough: the quick check rules out a larger cache
    // /Class: the SpeedClass the drive claims, checked after the write pass; 0: none.
    int32_t ClaimedClass = 0;
    // 0: no test starts by itself; otherwise the TestType of the /TestMode: word + 1.
    int32_t AutoTestMode = 0;
    // Keeps the case it was typed in: Linux device paths are case-sensitive.
    std::string CmdLineDriveName;
    // The drives of further /Drive: keys, in the order given: each is tested beside the first.
    std::vector<std::string> MoreDriveNames;
    // /Report: the file every test's JSON report replaces; empty: none.
    std::string ReportFile;
};

// The one set of start-up flags of this process.
StartupFlags& ProcessStartupFlags();
