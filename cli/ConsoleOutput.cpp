#include "cli/ConsoleOutput.h"

#include "platform/console.h"

namespace {

// Carriage return, then erase to the end of the line: the live line is redrawn in place.
constexpr std::string_view EraseLine = "\r\x1b[K";

} // namespace

ConsoleOutput::ConsoleOutput(bool terminal) : OnTerminal(terminal) {}

void ConsoleOutput::WriteLocked(const std::string& chunk) {
    if (Error == 0 && !chunk.empty())
        Error = platform::WriteStdOut(chunk.data(), chunk.size());
}

void ConsoleOutput::EraseStatusLocked(std::string& chunk) {
    if (StatusShown) {
        chunk += EraseLine;
        StatusShown = false;
    }
}

void ConsoleOutput::Line(std::string_view text) {
    std::lock_guard<std::mutex> hold(Lock);
    std::string chunk;
    EraseStatusLocked(chunk);
    chunk += text;
    chunk += '\n';
    if (OnTerminal && !StatusText.empty()) {
        chunk += StatusText;
        StatusShown = true;
    }
    WriteLocked(chunk);
}

void ConsoleOutput::Status(std::string_view text) {
    if (!OnTerminal)
        return;
    std::lock_guard<std::mutex> hold(Lock);
    StatusText = text;
    WriteLocked(std::string(EraseLine) + StatusText);
    StatusShown = true;
}

void ConsoleOutput::ClearStatus() {
    std::lock_guard<std::mutex> hold(Lock);
    std::string chunk;
    EraseStatusLocked(chunk);
    StatusText.clear();
    WriteLocked(chunk);
}

int ConsoleOutput::WriteError() {
    std::lock_guard<std::mutex> hold(Lock);
    return Error;
}
