#include "cli/ConsoleOutput.h"

#include <cstdio>

namespace {

// Carriage return, then erase to the end of the line: the live line is redrawn in place.
constexpr std::string_view EraseLine = "\r\x1b[K";

} // namespace

ConsoleOutput::ConsoleOutput(bool terminal) : OnTerminal(terminal) {
    if (!OnTerminal) {
        static char buffer[1 << 16];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    }
}

void ConsoleOutput::WriteLocked(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void ConsoleOutput::EraseStatusLocked() {
    if (StatusShown) {
        WriteLocked(EraseLine);
        StatusShown = false;
    }
}

void ConsoleOutput::Line(std::string_view text) {
    std::lock_guard<std::mutex> hold(Lock);
    EraseStatusLocked();
    WriteLocked(text);
    WriteLocked("\n");
    if (OnTerminal) {
        if (!StatusText.empty()) {
            WriteLocked(StatusText);
            StatusShown = true;
        }
        std::fflush(stdout);
    }
}

void ConsoleOutput::Status(std::string_view text) {
    if (!OnTerminal)
        return;
    std::lock_guard<std::mutex> hold(Lock);
    StatusText = text;
    WriteLocked(EraseLine);
    WriteLocked(StatusText);
    StatusShown = true;
    std::fflush(stdout);
}

void ConsoleOutput::ClearStatus() {
    std::lock_guard<std::mutex> hold(Lock);
    EraseStatusLocked();
    StatusText.clear();
    std::fflush(stdout);
}

void ConsoleOutput::Flush() {
    std::lock_guard<std::mutex> hold(Lock);
    std::fflush(stdout);
}
