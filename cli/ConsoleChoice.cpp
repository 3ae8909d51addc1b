/*
 * Builds the console's test choice from the startup flags, the console options and one drive-list
 * entry. It also copies the program's arguments, without the first, as the choice's keys.
 */
#include "cli/ConsoleChoice.h"

#include "platform/process.h"

#include <vector>

ConsoleTestChoice TestChoiceOf(const StartupFlags& flags, const ConsoleOptions& options,
                               const DriveListEntry& drive, const std::string& reportFile) {
    ConsoleTestChoice choice;
    // AutoTestMode counts from 1, with 0 meaning no test mode, so mode 1 becomes test type 0.
    choice.Type = static_cast<TestType>(flags.AutoTestMode - 1);
    choice.Infinite = options.Infinite;
    choice.AllErrorLines = flags.AllErrorLines != 0;
    choice.QuickDestructive = options.Destructive;
    choice.QuickThorough = flags.QuickThorough != 0;
    choice.ClaimedClass = static_cast<SpeedClass>(flags.ClaimedClass);
    choice.DriveName = drive.DriveName;
    choice.DriveText = drive.Text;
    choice.DriveIdentity = drive.Identity;
    const std::vector<std::string> arguments = platform::ProgramArguments();
    // Drops the first argument only when there is one, so an empty list copies nothing.
    choice.Keys.assign(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    if (!reportFile.empty())
        choice.ReportFiles.push_back(reportFile);
    return choice;
}
