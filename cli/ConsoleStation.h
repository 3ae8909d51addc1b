#pragma once

#include "cli/ConsoleKeys.h"
#include "cli/ConsoleOutput.h"
#include "startup/StartupFlags.h"

#include <cstdint>

// Tests several drives at once, each with its own test thread, log lines ("[sdb] " on standard
// output), log and report files and answer: the drives of every /Drive: key (/Drive:removable
// standing for the removable drives of the drive list), and with /Watch every drive that appears
// until Ctrl+C. One question before any drive is touched; at the end a summary row per drive.
// Returns the exit code of the worst class; 1 when no drive could be tested.
uint32_t RunStation(ConsoleOutput& output, const StartupFlags& flags,
                    const ConsoleOptions& options);
