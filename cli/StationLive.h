#pragma once

#include "cli/ConsoleOutput.h"
#include "cli/StationView.h"

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

// The live lines of the drives under test, below their log lines on a terminal: each test thread
// reports its drive's status here, and every change redraws them all. Off a terminal nothing is
// drawn; on one that cannot go up a row, all drives share one compact line.
class StationLive {
public:
    explicit StationLive(ConsoleOutput& output) : Output(output) {}

    // A drive's line, shown until Clear; returns its index.
    std::size_t Add(LiveDrive drive);
    void Status(std::size_t index, std::string_view status);
    // The test has ended: its line shows the headline.
    void Done(std::size_t index, std::string_view headline);
    // Takes every line away, before the summary; a drive's later report is not shown.
    void Clear();

private:
    void RedrawLocked();

    ConsoleOutput& Output;
    std::mutex Lock;
    std::vector<LiveDrive> Drives;
};
