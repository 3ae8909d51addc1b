#pragma once

#include "cli/ConsoleKeys.h"
#include "cli/ConsoleTester.h"
#include "device/DriveDiscovery.h"
#include "startup/StartupFlags.h"

#include <string>

// The test the keys chose, on one drive of the drive list, its report going to reportFile
// (besides the history) unless that is empty.
ConsoleTestChoice TestChoiceOf(const StartupFlags& flags, const ConsoleOptions& options,
                               const DriveListEntry& drive, const std::string& reportFile);
