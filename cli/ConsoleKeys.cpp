/*
 * Registers the console's own keys on the shared key parser, checks how they combine once all keys
 * are applied, and builds the help and demo texts. AddConsoleKeys must run before the arguments
 * are applied, since its handlers write into the ConsoleOptions passed by reference.
 * CheckEmptyArguments and CheckConsoleKeys then turn bad arguments into key errors that carry the
 * full help text.
 */
#include "cli/ConsoleKeys.h"

#include "engine/DriveShortName.h"
#include "engine/TestType.h"
#include "startup/EraseWarning.h"
#include "startup/KeysHelp.h"

namespace {

// ConsoleHelpText appends this after the common keys' help. Each entry starts on a new
// tab-indented line, and continuation lines are indented further, to the description column.
constexpr std::string_view ConsoleKeysHelpText =
    "\r\n\t/Infinite\t\t- Repeat the /TestMode: test until stopped with Ctrl+C;"
    "\r\n\t/Log:<file>\t\t- Write the log lines to a file as well; with several drives,"
    "\r\n\t\t\t\t  one file each, named <file>-<drive>[-<port>];"
    "\r\n\t/LogDir:<folder>\t- Write each drive's log lines to <folder>/<drive>[-<port>].log;"
    "\r\n\t/List\t\t\t- List the drives that can be tested;"
    "\r\n\t/Unmount\t\t- Unmount the drive's file systems without asking;"
    "\r\n\t/Destructive\t\t- Quick check: don't save and restore the data it writes over;"
    "\r\n\t/Watch\t\t\t- Keep running until Ctrl+C and test every drive plugged in;"
    "\r\n\t/Restore\t\t- Put back the data a quick check that did not end kept in the"
    "\r\n\t\t\t\t  drive's undo file, instead of a test;"
    "\r\n\t/DiscardUndo\t\t- Give up the data in the drive's undo file and remove it;"
    "\r\n\t/History\t\t- Show the earlier results of the /Drive: drive, or of every drive,"
    "\r\n\t\t\t\t  instead of a test.";

// Refusal sentences of CheckConsoleKeys, each shown above the full help.
constexpr const char* LogKeysTogetherText =
    "The keys \"/log:\" and \"/logdir:\" both name where the log goes: give one of them.";
constexpr const char* LogDirWithoutTestText =
    "The key \"/logdir:\" applies to a test that /TestMode: starts, and none was given.";
constexpr const char* WatchWritesText = "/Watch with a test that writes needs /NoWriteWarning: no "
                                        "one is there to answer the erase question.";

// DemoDriveHint puts DemoDriveName between these two halves, giving a complete command line to
// copy.
constexpr std::string_view DemoHintStart =
    "To try a test without a spare drive, name the simulated demo drive (a counterfeit that "
    "claims 2 GiB and keeps 512 MiB):\r\n\tdrevanta-cli /Drive:";
constexpr std::string_view DemoHintEnd = " /TestMode:Full";

} // namespace

std::string ConsoleHelpText() {
    return KeysHelpText() + std::string(ConsoleKeysHelpText);
}

void AddConsoleKeys(CommandLineKeys& keys, ConsoleOptions& options) {
    // The handlers capture options (and keys, for /Watch) by reference, so both must outlive the
    // Apply calls that run them.
    keys.AddTestKey("infinite", [&options] { options.Infinite = true; });
    keys.AddFlagKey("list", [&options] { options.List = true; });
    keys.AddFlagKey("unmount", [&options] { options.Unmount = true; });
    keys.AddValueKey("log", "a file name",
                     [&options](std::string_view value) { options.LogFile = value; });
    keys.AddValueKey("logdir", "a folder name",
                     [&options](std::string_view value) { options.LogDir = value; });
    // The drives come as they are plugged in: a test mode needs no /Drive: then.
    keys.AddTestKey("watch", [&options, &keys] {
        options.Watch = true;
        keys.AllowTestWithoutDrive();
    });
    // The window has a check box instead.
    keys.AddQuickCheckKey("destructive", [&options] { options.Destructive = true; });
    keys.AddCommandKey("restore", [&options] { options.Restore = true; });
    keys.AddCommandKey("discardundo", [&options] { options.DiscardUndo = true; });
    keys.AddCommandKey(
        "history", [&options] { options.History = true; }, CommandLineKeys::CommandDrive::Optional);
    // "--help" reaches the keys as "-help" after its first "-".
    keys.AddHelpKey("-help");
    keys.AddHelpKey("h");
    keys.RefuseArgumentsThatAreNotKeys();
}

KeyResult CheckEmptyArguments(CommandLineKeys& keys, const std::vector<std::string>& arguments) {
    // Index 0 is the program path. The first empty argument is handed to the key parser and its
    // error is returned; with none, the empty KeyResult means Run.
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (arguments[i].empty())
            return keys.Apply(arguments[i]);
    return {};
}

bool WatchNeedsAnswer(const StartupFlags& flags, const ConsoleOptions& options) {
    // No answer is needed when /NoWriteWarning gives it or when no test was chosen (AutoTestMode
    // 0). Otherwise the mode is one above the test type, so mode 1 is type 0.
    if (flags.NoWriteWarning != 0 || flags.AutoTestMode == 0)
        return false;
    const auto type = static_cast<uint32_t>(flags.AutoTestMode - 1);
    // The quick check that puts the data back is the one test meant to run unasked; /Thorough
    // asks about the time of its flush.
    if (QuickCheckKeepsData(type, options.Destructive))
        return flags.QuickThorough != 0;
    return TestTypeWritesToDrive(type);
}

KeyResult CheckConsoleKeys(const StartupFlags& flags, const ConsoleOptions& options) {
    const auto refused = [](std::string_view message) {
        return KeyResult{KeyOutcome::KeyError, ComposeKeysHelp(message, ConsoleHelpText())};
    };
    // Checked in this order; the first conflict found is the one reported.
    if (!options.LogFile.empty() && !options.LogDir.empty())
        return refused(LogKeysTogetherText);
    if (!options.LogDir.empty() && flags.AutoTestMode == 0)
        return refused(LogDirWithoutTestText);
    if (options.Watch && WatchNeedsAnswer(flags, options))
        return refused(WatchWritesText);
    return {};
}

bool TestsSeveralDrives(const StartupFlags& flags, const ConsoleOptions& options) {
    // Any one of the four is enough; a single /Drive:removable already may name several drives.
    return !flags.MoreDriveNames.empty() || NamesRemovableDrives(flags.CmdLineDriveName) ||
           options.Watch || !options.LogDir.empty();
}

std::string DemoDriveHint() {
    return std::string(DemoHintStart) + std::string(DemoDriveName) + std::string(DemoHintEnd);
}
