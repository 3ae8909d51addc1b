#include "cli/ConsoleOutput.h"

#include <cstdio>

namespace {

// Carriage return, then erase to the end of the line: the live line is redrawn in place.
constexpr std::string_view EraseLine = "\r\x1b[K";

} // namespace

ConsoleOutput::ConsoleOutput(bool terminal) : terminal_(terminal) {
    if (!terminal_) {
        static char buffer[1 << 16];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    }
}

void ConsoleOutput::WriteLocked(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void ConsoleOutput::EraseStatusLocked() {
    if (statusShown_) {
        WriteLocked(EraseLine);
        statusShown_ = false;
    }
}

void ConsoleOutput::Line(std::string_view text) {
    std::lock_guard<std::mutex> hold(lock_);
    EraseStatusLocked();
    WriteLocked(text);
    WriteLocked("\n");
    if (terminal_) {
        if (!status_.empty()) {
            WriteLocked(status_);
            statusShown_ = true;
        }
        std::fflush(stdout);
    }
}

void ConsoleOutput::Status(std::string_view text) {
    if (!terminal_)
        return;
    std::lock_guard<std::mutex> hold(lock_);
    status_ = text;
    WriteLocked(EraseLine);
    WriteLocked(status_);
    statusShown_ = true;
    std::fflush(stdout);
}

void ConsoleOutput::ClearStatus() {
    std::lock_guard<std::mutex> hold(lock_);
    EraseStatusLocked();
    status_.clear();
    std::fflush(stdout);
}

void ConsoleOutput::Flush() {
    std::lock_guard<std::mutex> hold(lock_);
    std::fflush(stdout);
}
