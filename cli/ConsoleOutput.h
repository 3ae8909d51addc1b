#pragma once

#include <mutex>
#include <string>
#include <string_view>

// Standard output of the console front-end: finished lines, and on a terminal one live status
// line below them that each new line pushes down. Lines may come from the test thread and the
// main thread at once; each is written whole. Error lines go to standard error, on a line of
// their own.
//
// Off a terminal the output is fully buffered (a counterfeit drive can produce millions of
// lines); Flush() before anything else writes to the same stream or the process ends.
class ConsoleOutput {
public:
    explicit ConsoleOutput(bool terminal);

    bool Terminal() const { return OnTerminal; }

    void Line(std::string_view text);
    // A line on standard error; the live status line makes way for it and comes back below.
    void ErrorLine(std::string_view text);
    // The live status line; ignored off a terminal, where it would only repeat itself.
    void Status(std::string_view text);
    // Takes the live status line away (the test has ended; its totals say the rest).
    void ClearStatus();
    void Flush();

private:
    void EraseStatusLocked();
    void DrawStatusLocked();
    void WriteLocked(std::string_view text);

    std::mutex Lock;
    const bool OnTerminal;
    std::string StatusText;
    bool StatusShown = false;
};
