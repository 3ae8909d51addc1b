#pragma once

#include "device/DriveDiscovery.h"
#include "startup/StartupFlags.h"

#include <optional>
#include <string>
#include <vector>

// The drive list as the window builds it: the removable whole disks (every kind with
// /AllDiskTypes) that open and identify, then the drive named by /Drive:.
std::vector<DriveListEntry> ListConsoleDrives(const StartupFlags& flags, DriveTrace* trace);

// The entry of the drive named by /Drive:, or nothing with the reason in refusal: the device's
// own error sentence when it cannot be opened or identified, or a hint when it is not removable
// and /AllDiskTypes was not given.
std::optional<DriveListEntry> FindCommandLineDrive(const StartupFlags& flags, DriveTrace* trace,
                                                   std::string& refusal);
// The same for any drive's name (one of several /Drive: keys).
std::optional<DriveListEntry> FindNamedDrive(const std::string& driveName,
                                             const StartupFlags& flags, DriveTrace* trace,
                                             std::string& refusal);

// The machine's removable whole disks (every kind with /AllDiskTypes) that open and identify,
// without the drives /Drive: names and without the disks named in skipped ("sdb"), which are
// not probed at all (a drive under test may not answer for a while).
std::vector<DriveListEntry> ListMachineDrives(const StartupFlags& flags, DriveTrace* trace,
                                              const std::vector<std::string>& skipped = {});
