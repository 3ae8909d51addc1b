/*
 * Stamps each log line with the elapsed time and sends it to the shared ConsoleOutput and, when
 * one is open, to a log file guarded by FileLock. A failed file write is remembered in Failed, so
 * the caller can still count it as output that failed.
 */
#include "cli/ConsoleLog.h"

#include "lmlib/LmHelpers.h"
#include "lmlib/lLog.h"

ConsoleLog::ConsoleLog(ConsoleOutput& output) : Output(output) {}

ConsoleLog::ConsoleLog(ConsoleOutput& output, std::string prefix, StatusSink status)
    : Output(output), Prefix(std::move(prefix)), OnStatus(std::move(status)) {}

ConsoleLog::~ConsoleLog() {
    CloseFile();
}

bool ConsoleLog::OpenFile(const lString& name, lString& error) {
    auto log = std::make_unique<lLog>(name);
    if (log->GetLastError() != 0) {
        error = log->GetErrorText();
        return false;
    }
    std::lock_guard<std::mutex> hold(FileLock);
    File = std::move(log);
    return true;
}

void ConsoleLog::CloseFile() {
    std::lock_guard<std::mutex> hold(FileLock);
    File.reset();
}

// Callers hold FileLock. After a failed write File is null, so later lines skip the file but still
// reach the console.
void ConsoleLog::LogToFileLocked(char kind, const lString& line) {
    if (!File)
        return;
    File->Log(kind, line);
    // A file that failed once is given up; the console keeps every line.
    if (File->GetLastError() != 0) {
        const lString error = File->GetErrorText();
        File.reset();
        Failed = true;
        Output.ErrorLine(Prefix + std::string(error.CStr(), error.Length()));
    }
}

bool ConsoleLog::FileFailed() {
    std::lock_guard<std::mutex> hold(FileLock);
    return Failed;
}

void ConsoleLog::Append(const lString& text) {
    // The file is written under FileLock and the console line after it is released, since
    // ConsoleOutput takes its own lock.
    const lString line = ElapsedStr(LmTicks()) + " - " + text;
    {
        std::lock_guard<std::mutex> hold(FileLock);
        LogToFileLocked(lLog::KindInfo, line);
    }
    Output.Line(Prefix + std::string(line.CStr(), line.Length()));
}

void ConsoleLog::DebugLog(const lString& line) {
    std::lock_guard<std::mutex> hold(FileLock);
    if (File)
        LogToFileLocked(lLog::KindDebug, line);
    else
        Output.ErrorLine(Prefix + std::string(line.CStr(), line.Length()));
}

void ConsoleLog::Status(const lString& text) {
    // A station drive's status goes to its sink, its live row; a single drive uses the output's
    // own status line.
    if (OnStatus)
        OnStatus({text.CStr(), text.Length()});
    else
        Output.Status({text.CStr(), text.Length()});
}
