#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The line as a terminal of columns shows it on one row: cut one short of the width, as some
// terminals wrap as soon as the last column is written. 0 columns (not known): the line as it is.
std::string_view FitToColumns(std::string_view line, int columns);

// Standard output of the console front-end: finished lines, and on a terminal one live status
// line below them that each new line pushes down. Lines may come from the test thread and the
// main thread at once; each is written whole, with one system write, when it is reported, so a
// signal or a crash never loses a line already shown. Error lines go to standard error, on a line
// of their own.
//
// The first write that fails is kept (WriteError()) and nothing more is written: the front-end
// stops the test and reports it.
class ConsoleOutput {
public:
    // dumbTerminal: the terminal takes no escape sequences (only a carriage return and spaces).
    ConsoleOutput(bool terminal, bool dumbTerminal);

    bool Terminal() const { return OnTerminal; }
    // Whether live lines below the first can be redrawn: the terminal takes escape sequences.
    bool RedrawsRows() const { return OnTerminal && !Dumb; }

    void Line(std::string_view text);
    // A line on standard error; the live status line makes way for it and comes back below.
    void ErrorLine(std::string_view text);
    // The live status line; ignored off a terminal, where it would only repeat itself.
    void Status(std::string_view text);
    // Several live lines, one below the other, each cut to the terminal's width; on a terminal
    // that does not redraw rows only the first is shown.
    void LiveLines(std::vector<std::string> lines);
    // Takes the live status line away (the test has ended; its totals say the rest).
    void ClearStatus();
    // The system error code of the write that failed, or 0.
    int WriteError();

private:
    void EraseStatusLocked(std::string& chunk);
    void DrawStatusLocked(std::string& chunk);
    void WriteLocked(const std::string& chunk);

    std::mutex Lock;
    const bool OnTerminal;
    const bool Dumb;
    std::vector<std::string> StatusLines;
    bool StatusShown = false;
    std::size_t ShownRows = 0;  // of the live lines on the screen
    std::size_t ShownWidth = 0; // of the last live line on the screen
    int Error = 0;
};
