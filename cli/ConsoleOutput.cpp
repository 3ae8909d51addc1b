#include "cli/ConsoleOutput.h"

#include "platform/terminal.h"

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

// A status line that wrapped could not be erased in place: its first rows would stay on the
// screen. The width is asked at each drawing, so a resized terminal is followed at once; the
// last column stays free, as some terminals wrap as soon as it is written. Drawn where the cursor
// is: at the start of an empty line.
void ConsoleOutput::DrawStatusLocked() {
    if (StatusText.empty())
        return;
    std::string_view shown = StatusText;
    const int columns = platform::StdOutColumns();
    if (columns > 1)
        shown = shown.substr(0, static_cast<std::size_t>(columns - 1));
    WriteLocked(shown);
    StatusShown = true;
}

void ConsoleOutput::Line(std::string_view text) {
    std::lock_guard<std::mutex> hold(Lock);
    EraseStatusLocked();
    WriteLocked(text);
    WriteLocked("\n");
    if (OnTerminal) {
        DrawStatusLocked();
        std::fflush(stdout);
    }
}

void ConsoleOutput::ErrorLine(std::string_view text) {
    std::lock_guard<std::mutex> hold(Lock);
    EraseStatusLocked();
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (OnTerminal) {
        DrawStatusLocked();
        std::fflush(stdout);
    }
}

void ConsoleOutput::Status(std::string_view text) {
    if (!OnTerminal)
        return;
    std::lock_guard<std::mutex> hold(Lock);
    StatusText = text;
    EraseStatusLocked();
    DrawStatusLocked();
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
