#include "cli/ConsoleFrontEnd.h"

#include "cli/ConsoleChoice.h"
#include "cli/ConsoleDrives.h"
#include "cli/ConsoleHistory.h"
#include "cli/ConsoleKeys.h"
#include "cli/ConsoleLog.h"
#include "cli/ConsoleQuestions.h"
#include "cli/ConsoleStation.h"
#include "cli/ConsoleTester.h"
#include "cli/ConsoleText.h"
#include "cli/EraseConfirmation.h"
#include "cli/InterruptStop.h"
#include "device/IdentityText.h"
#include "engine/PlainAnswer.h"
#include "engine/ReportFiles.h"
#include "engine/ReportHistory.h"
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
#include "startup/ThoroughQuestion.h"
#include "startup/UndoFileCommands.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* StdOutFailedText = "Can't write to standard output: ";
constexpr const char* NoTerminalToDiscardText =
    "Giving up the undo file loses the data it keeps, and there is no terminal to confirm it on: "
    "give /NoWriteWarning to remove it without confirmation.";
constexpr const char* NotDiscardedText = "The undo file stays.";
constexpr const char* NoHistoryFolderText =
    "No earlier results are kept: the system names no data folder for this user.";

// Text printed through the C stream; the library's close ends the process without the C
// runtime's own flush.
void FlushStdOut() {
    std::fflush(stdout);
}

// The erase question of the Start command, on the terminal.
bool EraseAllowed(const StartupFlags& flags, const ConsoleTestChoice& choice) {
    if (flags.NoWriteWarning || !TestTypeWritesToDrive(choice.Type))
        return true;
    if (!platform::StdInIsTerminal()) {
        PrintError(std::string(NoTerminalToConfirmText));
        return false;
    }
    const std::string_view drive = choice.DriveText.CStr();
    if (AskYesNo(std::cin, QuestionStream(),
                 QuickCheckKeepsData(choice.Type, choice.QuickDestructive)
                     ? QuickCheckDriveWarningText(drive)
                     : EraseDriveWarningText(drive)))
        return true;
    PrintError(NotConfirmedText);
    return false;
}

// The question before an undo file is given up, on the terminal; /NoWriteWarning answers it.
bool DiscardAllowed(const StartupFlags& flags, const UndoFileCheck& check) {
    if (flags.NoWriteWarning)
        return true;
    if (!platform::StdInIsTerminal()) {
        PrintError(NoTerminalToDiscardText);
        return false;
    }
    if (AskYesNo(std::cin, QuestionStream(), DiscardUndoQuestionText(check)))
        return true;
    PrintError(NotDiscardedText);
    return false;
}

// The drive /Drive: names, or nullopt after the sentence that refuses it. A second copy is
// refused before the drive is probed or a question asked; the guard itself is taken only once
// the command is sure to run.
std::optional<DriveListEntry> CommandLineDrive(const StartupFlags& flags, DriveTrace* trace) {
    RefuseSecondInstance(flags);
    std::string refusal;
    std::optional<DriveListEntry> drive = FindCommandLineDrive(flags, trace, refusal);
    if (!drive)
        PrintError(refusal);
    return drive;
}

// /Restore or /DiscardUndo on the drive /Drive: names, reached as a test reaches it; the exit
// code.
uint32_t RunUndoCommand(ConsoleOutput& output, const StartupFlags& flags,
                        const ConsoleOptions& options, DriveTrace* trace) {
    const std::optional<DriveListEntry> drive = CommandLineDrive(flags, trace);
    if (!drive)
        return ExitTestFailed;
    const std::string driveName = drive->DriveName.CStr();
    if (!UnmountAllowed(options, driveName))
        return ExitTestFailed;
    std::unique_ptr<platform::DeviceGrant> grant;
    if (const std::string failure = PrepareDrive(driveName, grant); !failure.empty()) {
        PrintError(failure);
        return ExitTestFailed;
    }
    RegisterSingleInstance(flags);
    if (options.Restore) {
        const UndoRestoreResult result =
            RestoreDriveUndoFile(*drive, [&output](std::size_t done, std::size_t total) {
                output.Status("Putting back unit " + std::to_string(done + 1) + " of " +
                              std::to_string(total));
            });
        output.ClearStatus();
        if (!result.Refusal.empty()) {
            PrintError(result.Refusal);
            return ExitTestFailed;
        }
        for (const std::string& line : result.Lines)
            output.Line(line);
        return result.AllBack ? ExitTestPassed : ExitTestFailed;
    }
    lDirIo device(drive->DriveName, dioRead | dioNoFatal, DriveFingerprint{drive->Identity});
    UndoFileCheck check;
    if (const std::string refusal = CheckDriveUndoFile(device, *drive, check); !refusal.empty()) {
        PrintError(refusal);
        return ExitTestFailed;
    }
    if (!DiscardAllowed(flags, check))
        return ExitTestFailed;
    std::string text;
    if (!DiscardUndoFile(check, text)) {
        PrintError(text);
        return ExitTestFailed;
    }
    output.Line(text);
    return ExitTestPassed;
}

// /History: the earlier results of the drive /Drive: names, identified as a test would, or of
// every drive; the exit code. Only reads, so a second copy may run beside it.
uint32_t RunHistoryCommand(ConsoleOutput& output, const StartupFlags& flags, DriveTrace* trace) {
    const std::string folder = ReportHistoryFolder();
    if (folder.empty()) {
        PrintError(NoHistoryFolderText);
        return ExitTestFailed;
    }
    std::optional<DriveKey> key;
    if (!flags.CmdLineDriveName.empty()) {
        std::string refusal;
        const std::optional<DriveListEntry> drive = FindCommandLineDrive(flags, trace, refusal);
        if (!drive) {
            PrintError(refusal);
            return ExitTestFailed;
        }
        key = DriveKey{drive->DriveName.CStr(), drive->Identification,
                       drive->LbnCount * drive->LbnSize};
    }
    for (const std::string& line : HistoryLines(ReadReportHistory(folder), key, folder))
        output.Line(line);
    return ExitTestPassed;
}

void PrintDriveList(ConsoleOutput& output, const StartupFlags& flags, DriveTrace* trace) {
    const std::vector<DriveListEntry> drives = ListConsoleDrives(flags, trace);
    for (const DriveListEntry& entry : drives) {
        output.Line(entry.Text.CStr());
        // Indented, so that an entry's own line stays the one that starts at the margin.
        for (const lString& line : IdentityLines(entry.Identification))
            output.Line(("    " + line).CStr());
    }
    if (drives.empty())
        output.Line(NoDriveFoundText);
}

// Runs the test until it ends or Ctrl+C stops it; returns the exit code.
uint32_t RunTest(ConsoleOutput& output, ConsoleLog& log, ConsoleTestChoice choice) {
    TestRun run;
    ConsoleTester tester(log, run, std::move(choice));
    const InterruptStop interrupt(run);
    log.Append(NewTestBanner);
    run.Start(tester);
    // Ctrl+C and output that cannot be written stop the test from where they happen; this thread
    // only waits for its end.
    run.Wait();
    output.ClearStatus();
    // The answer in plain words comes last, after every detail of the log.
    for (const std::string& line : AnswerLines(run.LastAnswer()))
        log.Append(line.c_str());
    // A report asked for and not written is output that failed, as a log file's would be.
    return run.ReportWritten() ? ExitCodeOfClass(run.LastClass()) : ExitTestFailed;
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
        if (empty.Outcome == KeyOutcome::Run)
            empty = CheckConsoleKeys(flags, options);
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
    // Several drives get a log file each, named after the drive.
    const bool station =
        flags.AutoTestMode != 0 && !options.List && TestsSeveralDrives(flags, options);
    if (!station && !options.LogFile.empty() && !OpenLogFile(log, options.LogFile))
        return ExitTestFailed;
    // The probe's trace goes to the log file in debug mode, without one to standard error.
    DriveTrace* trace = flags.DebugMode ? &log : nullptr;
    if (options.List) {
        PrintDriveList(output, flags, trace);
        return WithOutputsChecked(ExitTestPassed, output, log);
    }
    if (options.History)
        return WithOutputsChecked(RunHistoryCommand(output, flags, trace), output, log);
    if (options.Restore || options.DiscardUndo)
        return WithOutputsChecked(RunUndoCommand(output, flags, options, trace), output, log);
    if (flags.AutoTestMode == 0) {
        output.Line(ConsoleText(ConsoleHelpText() + "\r\n\r\n" + DemoDriveHint()));
        return WithOutputsChecked(ExitTestPassed, output, log);
    }

    if (station)
        return WithStdOutChecked(RunStation(output, flags, options), output);
    if (!ReportFileUsable(flags.ReportFile))
        return ExitTestFailed;
    const std::optional<DriveListEntry> drive = CommandLineDrive(flags, trace);
    if (!drive)
        return ExitTestFailed;
    ConsoleTestChoice choice = TestChoiceOf(flags, options, *drive, flags.ReportFile);
    const std::string driveName = choice.DriveName.CStr();
    if (!UnmountAllowed(options, driveName) || !EraseAllowed(flags, choice))
        return ExitTestFailed;
    // Held until the test ends: every reopen of the drive reuses the access it gives.
    std::unique_ptr<platform::DeviceGrant> grant;
    if (const std::string failure = PrepareDrive(driveName, grant); !failure.empty()) {
        PrintError(failure);
        return ExitTestFailed;
    }
    if (const std::string kept = UndoFileRefusal(driveName, choice.DriveText.CStr(), choice.Type);
        !kept.empty()) {
        PrintError(kept);
        return ExitTestFailed;
    }
    if (!ThoroughAllowed(flags, choice))
        return ExitTestFailed;
    RegisterSingleInstance(flags);

    const uint32_t code = RunTest(output, log, std::move(choice));
    log.CloseFile();
    return WithOutputsChecked(code, output, log);
}
