#pragma once

#include "engine/SpeedProfile.h"
#include "lmlib/lString.h"
#include "platform/drive_identity.h"

#include <cstdint>
#include <string>
#include <vector>

// The parameters of one test, filled by the tester's GetSettings at the start of the run and
// never re-read during it.
struct TestSettings {
    uint32_t PassMask = 0; // bit n set: pass n runs
    uint32_t Infinite = 0; // 1: repeat the whole test until stopped
    lString DriveName;     // name the device object opens
    // The device the name led to when the drive was picked (0: not known yet); the size probe
    // refuses another one and fills it in, and every later open must reach the same.
    uint64_t DriveIdentity = 0;
    uint64_t LbnCount = 0;
    uint32_t LbnSize = 0; // bytes per LBN
    lString DriveText;    // the drive-list entry, for "for drive %s"
    // Who the drive is, read when the test starts; for the log's start line and the report.
    platform::DriveIdentity Identification;
    uint32_t AllErrorLines = 0; // 1: a line for every differing LBN, runs are not condensed
    // Quick check only. 1: the sampled units and flushed regions are not saved and restored.
    uint32_t QuickDestructive = 0;
    // Quick check only. 1: the cache flush may reach 1 GiB instead of 512 MiB.
    uint32_t QuickThorough = 0;
    // The speed class the drive claims, checked after the write pass; None: no check.
    SpeedClass ClaimedClass = SpeedClass::None;
    // The command-line keys that chose this test, as given, for its report.
    std::vector<std::string> Keys;
    // Where the report goes when the test ends (each file replaced), and the folder that keeps
    // every report under a name of its own; empty: none.
    std::vector<std::string> ReportFiles;
    std::string ReportHistory;
};
