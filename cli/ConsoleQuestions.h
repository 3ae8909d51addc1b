#pragma once
// The console's questions before a test and the sentences that refuse it, shared by the test of
// one drive and the station of several.

#include "cli/ConsoleKeys.h"
#include "cli/ConsoleLog.h"
#include "cli/ConsoleTester.h"
#include "startup/StartupFlags.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* NotConfirmedText = "Test cancelled: the drive was not erased.";

// A sentence on standard error, after what standard output holds so far.
void PrintError(const std::string& text);

// Where a question goes: where the user sees it, also when the log lines go to a file.
std::ostream& QuestionStream();

// The question about file systems mounted on the drive, on the terminal; /Unmount answers it.
// False after the sentence that refuses the test.
bool UnmountAllowed(const ConsoleOptions& options, const std::string& driveName);

// The /Thorough question, once the drive can be reached: it names the flush's time at the speed
// the drive reads. Only asked where a terminal was there for the erase question.
bool ThoroughAllowed(const StartupFlags& flags, const ConsoleTestChoice& choice);

// The one erase question before several drives are tested (or the quick check's own, when it
// keeps the data): every drive on a line of its own, as driveLines gives them.
std::string SeveralDrivesWarningText(bool keepsData, const std::vector<std::string>& driveLines);

// Opens the log file; false after the sentence that names it, its error and the key to change.
bool OpenLogFile(ConsoleLog& log, const std::string& name, std::string_view key = "/Log:");

// Refuses a report file that cannot be written before the test, not after it: false after the
// sentence that names it. An empty name is no file.
bool ReportFileUsable(const std::string& name);
