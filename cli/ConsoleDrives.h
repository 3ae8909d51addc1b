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
