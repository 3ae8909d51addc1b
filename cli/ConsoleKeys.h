#pragma once

#include "startup/CommandLineKeys.h"

#include <string>
#include <string_view>
#include <vector>

// The simulated counterfeit drive a new user can test without a spare stick: it claims 2 GiB
// and keeps 512 MiB, so the compare pass finds errors.
inline constexpr std::string_view DemoDriveName = "sim:2g,real=512m";

// Keys only the console has, besides the common ones.
struct ConsoleOptions {
    bool Infinite = false;    // /Infinite: repeat the test until Ctrl+C
    bool List = false;        // /List: print the drive list and end
    std::string LogFile;      // /Log:<file>: the log lines go to this file too (case kept)
    std::string LogDir;       // /LogDir:<folder>: each drive's log lines go to a file there
    bool Watch = false;       // /Watch: test every drive that appears, until Ctrl+C
    bool Unmount = false;     // /Unmount: file systems mounted on the drive are unmounted unasked
    bool Destructive = false; // /Destructive: the quick check does not save and restore data
    bool Restore = false;     // /Restore: the drive's undo file is written back instead of a test
    bool DiscardUndo = false; // /DiscardUndo: the drive's undo file is removed instead of a test
    bool History = false;     // /History: earlier results are listed instead of a test
};

// The common help text followed by the console's own keys.
std::string ConsoleHelpText();

// Registers /Infinite, /Log:<file>, /LogDir:<folder>, /List, /Unmount, /Destructive, /Watch,
// /Restore, /DiscardUndo and /History on keys, storing into options, and the console's habits:
// --help and -h show the help, and an argument that is not a key is a key error.
void AddConsoleKeys(CommandLineKeys& keys, ConsoleOptions& options);

// After the keys were applied: the console's keys that do not go together, as a key error, or
// Run. /Log: and /LogDir: both name the log; /LogDir: needs a test; /Watch with a test that
// writes needs /NoWriteWarning, since nobody answers the erase question of a drive plugged in
// later.
KeyResult CheckConsoleKeys(const StartupFlags& flags, const ConsoleOptions& options);

// Whether the test the keys chose needs an answer that nobody gives while /Watch runs unattended:
// the erase question of a test that writes, or the /Thorough question; /NoWriteWarning answers
// them. The quick check that puts the data back runs unasked there.
bool WatchNeedsAnswer(const StartupFlags& flags, const ConsoleOptions& options);

// Whether the keys test several drives at once, each with its own prefix, files and summary
// row: several /Drive: keys, /Drive:removable, /Watch or /LogDir:.
bool TestsSeveralDrives(const StartupFlags& flags, const ConsoleOptions& options);

// The runtime library's command line ends at an empty argument, dropping it and everything after
// it; the process's own arguments (program path first) still show it. Its key error, or Run.
KeyResult CheckEmptyArguments(CommandLineKeys& keys, const std::vector<std::string>& arguments);

// The hint shown when no drive was named: how to try the simulated demo drive.
std::string DemoDriveHint();
