#include "cli/ConsoleKeys.h"

#include "startup/KeysHelp.h"

namespace {

constexpr std::string_view ConsoleKeysHelpText =
    "\r\n\t/Infinite\t\t- Repeat the /TestMode: test until stopped with Ctrl+C;"
    "\r\n\t/Log:<file>\t\t- Write the log lines to a file as well;"
    "\r\n\t/List\t\t\t- List the drives that can be tested;"
    "\r\n\t/Unmount\t\t- Unmount the drive's file systems without asking;"
    "\r\n\t/Destructive\t\t- Quick check: don't save and restore the data it writes over;"
    "\r\n\t/Restore\t\t- Put back the data a quick check that did not end kept in the"
    "\r\n\t\t\t\t  drive's undo file, instead of a test;"
    "\r\n\t/DiscardUndo\t\t- Give up the data in the drive's undo file and remove it;"
    "\r\n\t/History\t\t- Show the earlier results of the /Drive: drive, or of every drive,"
    "\r\n\t\t\t\t  instead of a test.";

constexpr std::string_view DemoHintStart =
    "To try a test without a spare drive, name the simulated demo drive (a counterfeit that "
    "claims 2 GiB and keeps 512 MiB):\r\n\tdrevanta-cli /Drive:";
constexpr std::string_view DemoHintEnd = " /TestMode:Full";

} // namespace

std::string ConsoleHelpText() {
    return KeysHelpText() + std::string(ConsoleKeysHelpText);
}

void AddConsoleKeys(CommandLineKeys& keys, ConsoleOptions& options) {
    keys.AddTestKey("infinite", [&options] { options.Infinite = true; });
    keys.AddFlagKey("list", [&options] { options.List = true; });
    keys.AddFlagKey("unmount", [&options] { options.Unmount = true; });
    keys.AddValueKey("log", "a file name",
                     [&options](std::string_view value) { options.LogFile = value; });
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
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (arguments[i].empty())
            return keys.Apply(arguments[i]);
    return {};
}

std::string DemoDriveHint() {
    return std::string(DemoHintStart) + std::string(DemoDriveName) + std::string(DemoHintEnd);
}
