/*
 * Holds the prompts and refusal sentences used before a test starts. Each check returns true when
 * the test may go on. Otherwise it prints its sentence on standard error through PrintError and
 * returns false, and the caller drops the drive or ends.
 */
#include "cli/ConsoleQuestions.h"

#include "cli/ConsoleText.h"
#include "cli/EraseConfirmation.h"
#include "engine/ReportFiles.h"
#include "platform/device_access.h"
#include "platform/terminal.h"
#include "startup/DrivePreparation.h"
#include "startup/ThoroughQuestion.h"

#include <cstdio>
#include <iostream>

namespace {

constexpr const char* NotUnmountedText = "Test cancelled: the drive's file systems stay mounted.";
constexpr const char* LogFileFailedStart = "The log file ";
constexpr const char* FileFailedKeyStart = " cannot be written: give ";
constexpr const char* FileFailedKeyEnd = " another name or folder, or leave the key out.\r\n";
constexpr const char* ReportFileFailedStart = "The report file ";
constexpr const char* ReportKey = "/Report:";

// Puts each drive on its own tab-indented line of the question text.
std::string DriveLinesText(const std::vector<std::string>& driveLines) {
    std::string text;
    for (const std::string& line : driveLines)
        text += "\r\n\t" + line;
    return text;
}

} // namespace

void PrintError(const std::string& text) {
    // Standard output is flushed first, so the error appears after every line already written
    // there.
    std::fflush(stdout);
    std::fputs((ConsoleText(text) + "\n").c_str(), stderr);
    std::fflush(stderr);
}

std::ostream& QuestionStream() {
    // When standard output is redirected, the question goes to standard error, which still reaches
    // the user.
    return platform::StdOutIsTerminal() ? std::cout : std::cerr;
}

bool UnmountAllowed(const ConsoleOptions& options, const std::string& driveName) {
    const std::vector<std::string> mounted = platform::MountedFileSystems(driveName);
    // Nothing mounted, or /Unmount given, needs no question. Without a terminal on standard input
    // nobody can answer, so the test is refused.
    if (mounted.empty() || options.Unmount)
        return true;
    if (!platform::StdInIsTerminal()) {
        PrintError(UnmountRefusalText(driveName, mounted));
        return false;
    }
    if (AskYesNo(std::cin, QuestionStream(), UnmountQuestionText(driveName, mounted)))
        return true;
    PrintError(NotUnmountedText);
    return false;
}

bool ThoroughAllowed(const StartupFlags& flags, const ConsoleTestChoice& choice) {
    // Only a quick check with /Thorough and no /NoWriteWarning is asked. The read speed is
    // measured first because the question names the flush's time.
    if (flags.NoWriteWarning || choice.Type != TestQuick || !choice.QuickThorough)
        return true;
    const DriveSpeed drive = MeasureDriveReadSpeed(choice.DriveName.CStr());
    if (AskYesNo(std::cin, QuestionStream(),
                 ThoroughQuestionText(choice.DriveText.CStr(), drive, !choice.QuickDestructive)))
        return true;
    PrintError(NotConfirmedText);
    return false;
}

std::string SeveralDrivesWarningText(bool keepsData, const std::vector<std::string>& driveLines) {
    // keepsData picks the quick check's wording, which promises the data back, over the erase
    // warning.
    if (keepsData)
        return "The quick check writes to sampled places on each of these drives" +
               DriveLinesText(driveLines) +
               "\r\nand puts their data back afterwards; on a drive that is not what it "
               "claims,\r\nsome data may be lost. Do you want to continue?";
    return "This test will erase all existing data on each of these drives" +
           DriveLinesText(driveLines) + "\r\nDo you want to continue?";
}

bool OpenLogFile(ConsoleLog& log, const std::string& name, std::string_view key) {
    lString error;
    if (log.OpenFile(name.c_str(), error))
        return true;
    PrintError(LogFileFailedStart + name + FileFailedKeyStart + std::string(key) +
               FileFailedKeyEnd + error.CStr());
    return false;
}

bool ReportFileUsable(const std::string& name) {
    if (name.empty())
        return true;
    // An empty problem text means the file can be written. The key sentence's two halves are
    // shared with the log file's refusal.
    const std::string problem = ReportFileProblem(name);
    if (problem.empty())
        return true;
    PrintError(ReportFileFailedStart + name + FileFailedKeyStart + ReportKey + FileFailedKeyEnd +
               problem);
    return false;
}
