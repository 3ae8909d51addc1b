#include "cli/ConsoleFrontEnd.h"

#include "cli/ConsoleDrives.h"
#include "cli/ConsoleKeys.h"
#include "cli/ConsoleLog.h"
#include "cli/ConsoleTester.h"
#include "cli/ConsoleText.h"
#include "cli/EraseConfirmation.h"
#include "cli/InterruptStop.h"
#include "engine/TestRun.h"
#include "lmlib/LmReport.h"
#include "lmlib/LmState.h"
#include "platform/console.h"
#include "platform/device_access.h"
#include "platform/process.h"
#include "platform/std_streams.h"
#include "platform/terminal.h"
#include "startup/CommandLineKeys.h"
#include "startup/DrivePreparation.h"
#include "startup/StartupFlags.h"
#include "startup/TesterStart.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* NotConfirmedText = "Test cancelled: the drive was not erased.";
constexpr const char* NotUnmountedText = "Test cancelled: the drive's file systems stay mounted.";
constexpr const char* LogFileFailedText = "Can't open the log file: ";
constexpr const char* StdOutFailedText = "Can't write to standard output: ";
// Text printed through the C stream; the library's close ends the process without the C
// runtime's own flush.
void FlushStdOut() {
    std::fflush(stdout);
}

void PrintError(const std::string& text) {
    std::fflush(stdout);
    std::fputs((ConsoleText(text) + "\n").c_str(), stderr);
    std::fflush(stderr);
}

bool ErrorsFound(const ErrorCounters& counters) {
    for (uint32_t state = StateIndex(ClusterState::CompareError); state < ClusterStateCount;
         ++state)
        if (counters.Count(static_cast<ClusterState>(state)) != 0)
            return true;
    return false;
}

// Only a test that ran every pass to its end passes: an aborted pass logs the same totals
// lines as a completed one, so the engine's own account of the end decides. An /Infinite test
// ends only by the user's stop, which is then its normal end. The quick check's verdict is its
// end (a fake drive ends Counterfeit, one with more scattered bad units than allowed Failing);
// the units it marks bad do not count again.
uint32_t TestExitCode(TestType type, TestEnd end, const ErrorCounters& counters, bool infinite) {
    const bool ranToItsEnd = end == TestEnd::Completed || (infinite && end == TestEnd::Aborted);
    const bool errorsCount = type != TestQuick;
    return ranToItsEnd && !(errorsCount && ErrorsFound(counters)) ? ExitTestPassed : ExitTestFailed;
}

// The erase question of the Start command, on the terminal.
bool EraseAllowed(const StartupFlags& flags, const ConsoleTestChoice& choice) {
    if (flags.NoWriteWarning || !TestTypeWritesToDrive(choice.Type))
        return true;
    if (!platform::StdInIsTerminal()) {
        PrintError(std::string(NoTerminalToConfirmText));
        return false;
    }
    // The question goes where the user sees it, also when the log lines go to a file.
    std::ostream& question = platform::StdOutIsTerminal() ? std::cout : std::cerr;
    const std::string_view drive = choice.DriveText.CStr();
    if (AskYesNo(std::cin, question,
                 QuickCheckKeepsData(choice.Type, choice.QuickDestructive)
                     ? QuickCheckDriveWarningText(drive)
                     : EraseDriveWarningText(drive)))
        return true;
    PrintError(NotConfirmedText);
    return false;
}

// The question about file systems mounted on the drive, on the terminal; /Unmount answers it.
bool UnmountAllowed(const ConsoleOptions& options, const std::string& driveName) {
    const std::vector<std::string> mounted = platform::MountedFileSystems(driveName);
    if (mounted.empty() || options.Unmount)
        return true;
    if (!platform::StdInIsTerminal()) {
        PrintError(UnmountRefusalText(driveName, mounted));
        return false;
    }
    std::ostream& question = platform::StdOutIsTerminal() ? std::cout : std::cerr;
    if (AskYesNo(std::cin, question, UnmountQuestionText(driveName, mounted)))
        return true;
    PrintError(NotUnmountedText);
    return false;
}

void PrintDriveList(ConsoleOutput& output, const StartupFlags& flags, DriveTrace* trace) {
    const std::vector<DriveListEntry> drives = ListConsoleDrives(flags, trace);
    for (const DriveListEntry& entry : drives)
        output.Line(entry.Text.CStr());
    if (drives.empty())
        output.Line(NoDriveFoundText);
}

bool OpenLogFile(ConsoleLog& log, const std::string& name) {
    lString error;
    if (log.OpenFile(name.c_str(), error))
        return true;
    PrintError(LogFileFailedText + std::string(error.CStr()));
    return false;
}

// Runs the test until it ends or Ctrl+C stops it; returns the exit code.
uint32_t RunTest(ConsoleOutput& output, ConsoleLog& log, ConsoleTestChoice choice) {
    TestRun run;
    const bool infinite = choice.Infinite;
    const TestType type = choice.Type;
    ConsoleTester tester(log, run, std::move(choice));
    const InterruptStop interrupt(run);
    log.Append(NewTestBanner);
    run.Start(tester);
    // Ctrl+C and output that cannot be written stop the test from where they happen; this thread
    // only waits for its end.
    run.Wait();
    output.ClearStatus();
    return TestExitCode(type, run.LastEnd(), run.Counters, infinite);
}

// The exit code once standard output is done with: a line that could not be written fails the
// run, whatever it was (the help text too).
uint32_t WithStdOutChecked(uint32_t code, ConsoleOutput& output) {
    const int error = output.WriteError();
    // A reader that went away (`| head`) wanted no more; anything else is worth a sentence.
    if (error != 0 && error != platform::kErrBrokenPipe)
        PrintError(StdOutFailedText + std::string(LmSysErrText(error).CStr()));
    return error != 0 ? ExitTestFailed : code;
}

// The same once the log file is done with too.
uint32_t WithOutputsChecked(uint32_t code, ConsoleOutput& output, ConsoleLog& log) {
    code = WithStdOutChecked(code, output);
    return log.FileFailed() ? ExitTestFailed : code;
}

} // namespace

uint32_t RunConsoleFrontEnd() {
    platform::IgnoreBrokenPipe();
    StartupFlags& flags = ProcessStartupFlags();
    ConsoleOptions options;
    CommandLineKeys keys(flags, ConsoleHelpText());
    AddConsoleKeys(keys, options);
    KeyResult keyResult = StartTester(keys);
    if (keyResult.Outcome == KeyOutcome::Run) {
        KeyResult empty = CheckEmptyArguments(keys, platform::ProgramArguments());
        if (empty.Outcome != KeyOutcome::Run)
            keyResult = std::move(empty);
    }
    LmLib::LmAddCloseHook(FlushStdOut);
    ConsoleOutput output(platform::StdOutIsTerminal(), platform::TerminalIsDumb());
    switch (keyResult.Outcome) {
    case KeyOutcome::Help:
        output.Line(ConsoleText(keyResult.Text));
        return WithStdOutChecked(ExitTestPassed, output);
    case KeyOutcome::KeyError:
        PrintError(keyResult.Text);
        return ExitTestFailed;
    case KeyOutcome::Run:
        break;
    }
    if (!keyResult.Text.empty()) {
        // A test mode without a drive: say which drive a new user can try.
        PrintError(keyResult.Text + "\r\n" + DemoDriveHint());
        return ExitTestFailed;
    }

    ConsoleLog log(output);
    if (!options.LogFile.empty() && !OpenLogFile(log, options.LogFile))
        return ExitTestFailed;
    // The probe's trace goes to the log file in debug mode, without one to standard error.
    DriveTrace* trace = flags.DebugMode ? &log : nullptr;
    if (options.List) {
        PrintDriveList(output, flags, trace);
        return WithOutputsChecked(ExitTestPassed, output, log);
    }
    if (flags.AutoTestMode == 0) {
        output.Line(ConsoleText(ConsoleHelpText() + "\r\n\r\n" + DemoDriveHint()));
        return WithOutputsChecked(ExitTestPassed, output, log);
    }

    // A second copy is refused before the drive is probed or the erase question asked; the guard
    // itself is taken only once the test is sure to start.
    RefuseSecondInstance(flags);
    std::string refusal;
    const std::optional<DriveListEntry> drive = FindCommandLineDrive(flags, trace, refusal);
    if (!drive) {
        PrintError(refusal);
        return ExitTestFailed;
    }
    ConsoleTestChoice choice;
    choice.Type = static_cast<TestType>(flags.AutoTestMode - 1);
    choice.Infinite = options.Infinite;
    choice.AllErrorLines = flags.AllErrorLines != 0;
    choice.QuickDestructive = options.Destructive;
    choice.QuickThorough = flags.QuickThorough != 0;
    choice.DriveName = drive->DriveName;
    choice.DriveText = drive->Text;
    choice.DriveIdentity = drive->Identity;
    const std::string driveName = choice.DriveName.CStr();
    if (!UnmountAllowed(options, driveName) || !EraseAllowed(flags, choice))
        return ExitTestFailed;
    // Held until the test ends: every reopen of the drive reuses the access it gives.
    std::unique_ptr<platform::DeviceGrant> grant;
    if (const std::string failure = PrepareDrive(driveName, grant); !failure.empty()) {
        PrintError(failure);
        return ExitTestFailed;
    }
    RegisterSingleInstance(flags);

    const uint32_t code = RunTest(output, log, std::move(choice));
    log.CloseFile();
    return WithOutputsChecked(code, output, log);
}
