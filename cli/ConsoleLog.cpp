#include "cli/ConsoleLog.h"

#include "lmlib/LmHelpers.h"
#include "lmlib/lLog.h"

#include <cstdio>

ConsoleLog::ConsoleLog(ConsoleOutput& output) : output_(output) {}

ConsoleLog::~ConsoleLog() {
    CloseFile();
}

bool ConsoleLog::OpenFile(const lString& name, lString& error) {
    auto log = std::make_unique<lLog>(name);
    if (log->GetLastError() != 0) {
        error = log->GetErrorText();
        return false;
    }
    std::lock_guard<std::mutex> hold(fileLock_);
    file_ = std::move(log);
    return true;
}

void ConsoleLog::CloseFile() {
    std::lock_guard<std::mutex> hold(fileLock_);
    file_.reset();
}

void ConsoleLog::LogToFileLocked(char kind, const lString& line) {
    if (!file_)
        return;
    file_->Log(kind, line);
    // A file that failed once is given up; the console keeps every line.
    if (file_->GetLastError() != 0) {
        const lString error = file_->GetErrorText();
        file_.reset();
        output_.Flush();
        std::fprintf(stderr, "%s\n", error.CStr());
    }
}

void ConsoleLog::Append(const lString& text) {
    const lString line = ElapsedStr(LmTicks()) + " - " + text;
    {
        std::lock_guard<std::mutex> hold(fileLock_);
        LogToFileLocked(lLog::KindInfo, line);
    }
    output_.Line({line.CStr(), line.Length()});
}

void ConsoleLog::DebugLog(const lString& line) {
    std::lock_guard<std::mutex> hold(fileLock_);
    LogToFileLocked(lLog::KindDebug, line);
}

void ConsoleLog::Status(const lString& text) {
    output_.Status({text.CStr(), text.Length()});
}
