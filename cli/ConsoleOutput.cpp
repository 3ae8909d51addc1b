#include "cli/ConsoleOutput.h"

#include "platform/console.h"
#include "platform/terminal.h"

namespace {

// Carriage return, then erase to the end of the line: the live line is redrawn in place.
constexpr std::string_view EraseLine = "\r\x1b[K";
// Up one row (the cursor keeps its column, the first after EraseLine), then erase that row.
constexpr std::string_view EraseRowAbove = "\x1b[A\x1b[K";

} // namespace

std::string_view FitToColumns(std::string_view line, int columns) {
    if (columns > 1 && line.size() > static_cast<std::size_t>(columns - 1))
        line = line.substr(0, static_cast<std::size_t>(columns - 1));
    return line;
}

ConsoleOutput::ConsoleOutput(bool terminal, bool dumbTerminal)
    : OnTerminal(terminal), Dumb(dumbTerminal) {}

void ConsoleOutput::WriteLocked(const std::string& chunk) {
    if (Error == 0 && !chunk.empty())
        Error = platform::WriteStdOut(chunk.data(), chunk.size());
}

// A dumb terminal takes no escape sequence: the live line is written over with spaces.
void ConsoleOutput::EraseStatusLocked(std::string& chunk) {
    if (!StatusShown)
        return;
    if (Dumb) {
        chunk += '\r' + std::string(ShownWidth, ' ') + '\r';
    } else {
        chunk += EraseLine;
        for (std::size_t row = 1; row < ShownRows; ++row)
            chunk += EraseRowAbove;
    }
    StatusShown = false;
}

// A status line that wrapped could not be erased in place: its first rows would stay on the
// screen. The width is asked at each drawing, so a resized terminal is followed at once. Drawn
// where the cursor is: at the start of an empty line.
// Several live lines stand one below the other, the cursor at the end of the last; a dumb
// terminal, which cannot go up a row, gets the first only.
void ConsoleOutput::DrawStatusLocked(std::string& chunk) {
    if (!OnTerminal || StatusLines.empty())
        return;
    const int columns = platform::StdOutColumns();
    const std::size_t rows = Dumb ? 1 : StatusLines.size();
    for (std::size_t row = 0; row < rows; ++row) {
        const std::string_view shown = FitToColumns(StatusLines[row], columns);
        if (row > 0)
            chunk += '\n';
        chunk += shown;
        ShownWidth = shown.size();
    }
    ShownRows = rows;
    StatusShown = true;
}

void ConsoleOutput::Line(std::string_view text) {
    std::lock_guard<std::mutex> hold(Lock);
    std::string chunk;
    EraseStatusLocked(chunk);
    chunk += text;
    chunk += '\n';
    DrawStatusLocked(chunk);
    WriteLocked(chunk);
}

void ConsoleOutput::ErrorLine(std::string_view text) {
    std::lock_guard<std::mutex> hold(Lock);
    std::string erase;
    EraseStatusLocked(erase);
    WriteLocked(erase);
    const std::string line = std::string(text) + '\n';
    platform::WriteStdErr(line.data(), line.size());
    std::string status;
    DrawStatusLocked(status);
    WriteLocked(status);
}

void ConsoleOutput::Status(std::string_view text) {
    if (text.empty())
        LiveLines({});
    else
        LiveLines({std::string(text)});
}

void ConsoleOutput::LiveLines(std::vector<std::string> lines) {
    if (!OnTerminal)
        return;
    std::lock_guard<std::mutex> hold(Lock);
    StatusLines = std::move(lines);
    std::string chunk;
    EraseStatusLocked(chunk);
    DrawStatusLocked(chunk);
    WriteLocked(chunk);
}

void ConsoleOutput::ClearStatus() {
    std::lock_guard<std::mutex> hold(Lock);
    std::string chunk;
    EraseStatusLocked(chunk);
    StatusLines.clear();
    WriteLocked(chunk);
}

int ConsoleOutput::WriteError() {
    std::lock_guard<std::mutex> hold(Lock);
    return Error;
}
