#pragma once
// Where a test's report is written: the files the user named, and the folder that keeps every
// report. Each is written in one step (engine/AtomicFile.h): a reader never sees half a report.

#include "platform/clock.h"

#include <string>

class basetestinterface;
struct TestSettings;

// The folder that keeps every report (in the user's data folder); empty when there is none.
std::string ReportHistoryFolder();

// Why a report cannot be written at path, as a sentence ("It names a folder or a device, not a
// file."); empty when the path looks writable. Checked before a test, so a long test does not end
// without its report.
std::string ReportFileProblem(const std::string& path);

// Puts the report at path, replacing a file of that name; 0 or the system's error.
int SaveReport(const std::string& path, const std::string& report);

// The name of a report kept in the history folder, without a suffix that makes it unique:
// "<UTC start>-<drive name, other characters than [A-Za-z0-9._-] as '_'>".
std::string HistoryBaseName(const platform::WallTime& started, const std::string& driveName);

// Keeps the report in folder (created if missing) under its history name, "-2", "-3", ... added
// while the name is taken; keptPath receives the file's path. 0 or the system's error.
int KeepReport(const std::string& folder, const platform::WallTime& started,
               const std::string& driveName, const std::string& report, std::string& keptPath);

// Writes the report of the test that ran with settings to each of its report files and keeps it
// in its history folder. A file that cannot be written gets a log line and makes the result
// false; a history folder that cannot keep it only a log line.
bool WriteTestReports(const TestSettings& settings, const platform::WallTime& started,
                      const std::string& report, basetestinterface& tester);
