#pragma once

#include "app/StartupFlags.h"
#include "lmlib/lString.h"

#include <optional>
#include <string>
#include <vector>

// One entry of the drive list: the name the device object opens and the entry's text
// ("sdb 1910MB, "identity", 512b").
struct ConsoleDrive {
    lString Name;
    lString Text;
};

// Shown by /List when no drive answers.
inline constexpr const char* NoDriveFoundText = "No flash drive/card found";

// The drive list as the window builds it: the removable whole disks (every kind with
// /AllDiskTypes) that open and identify, then the drive named by /Drive:.
std::vector<ConsoleDrive> ListConsoleDrives(const StartupFlags& flags);

// The entry of the drive named by /Drive:, or nothing with the reason in refusal: the device's
// own error sentence when it cannot be opened or identified, or a hint when it is not removable
// and /AllDiskTypes was not given.
std::optional<ConsoleDrive> FindCommandLineDrive(const StartupFlags& flags, std::string& refusal);
