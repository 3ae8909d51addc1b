#pragma once
// Drive discovery: the testable drives, each opened without a lock and identified, as entries of
// the window's and the console's drive list. Runs on one thread; probes take up to a few
// seconds per drive that does not answer.

#include <cstdint>
#include <vector>

#include "lmlib/lString.h"
#include "platform/drive_identity.h"
#include "platform/drives.h"

// Item value of the entry for the drive named on the command line; no drive index equals it.
inline constexpr std::uint32_t CmdLineDrive = 0xFFFFFFFFu;
// The single entry of a list without drives, with item value 0.
inline constexpr const char* NoDriveFoundText = "No flash drive/card found";

struct DriveListEntry {
    lString Text;            // "sdb 1910MB, \"<identity>\", 512b"
    std::uint32_t ItemValue; // drive index (1 = first disk), or CmdLineDrive
    lString DriveName;       // what lDirIo opens for this entry
    // The device the probe reached (lDirIo::Identity), so that a test started later on this
    // entry opens the same one; 0 when not probed.
    std::uint64_t Identity = 0;
    // The size the probe read; 0 when not probed.
    std::uint64_t LbnCount = 0;
    std::uint32_t LbnSize = 0;
    // Who the drive is, as far as the probe and the system tell.
    platform::DriveIdentity Identification{};
};

// Receives the probe's trace lines (the window writes them to its log file in debug mode).
class DriveTrace {
public:
    virtual ~DriveTrace() = default;
    virtual void DebugLog(const lString& line) = 0;
};

struct DriveDiscoveryOptions {
    bool AllDiskTypes = false; // probe every disk, not only removable ones
    lString CmdLineDriveName;  // probed and listed last when not empty
    DriveTrace* Trace = nullptr;
};

// "Removable", "Fixed", "Network", "CD-ROM" or "Unknown".
const char* DriveTypeName(platform::DriveKind kind);

// The machine's disks.
std::vector<DriveListEntry> DiscoverDrives(const DriveDiscoveryOptions& options);

// The same over a given list of disks (position + 1 = drive index).
std::vector<DriveListEntry> DiscoverDrives(const std::vector<platform::DiskEntry>& disks,
                                           const DriveDiscoveryOptions& options);
