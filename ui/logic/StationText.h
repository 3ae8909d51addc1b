#pragma once
// The texts of the window's rows when it tests several drives at once: the figures a row shows
// from a drive's status line, the drive-list entry that stands for the drives, and the one
// question asked before any of them is written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a row shows of a status line (" Writing test data, 45%, 12.345MB/s, 0:00:10 elapsed, ..."
// or the quick check's " Writing units, 120 of 400, 23%, 1.234MB/s, ..."): the phase, the
// percentage and the speed of the pass, -1 for a figure the line does not hold, and the time left
// ("0:00:33"), empty when not given.
struct StatusFigures {
    std::string Phase;
    int Percent = -1;
    double MbPerSecond = -1;
    std::string Remaining;
};
StatusFigures StatusFiguresOf(std::string_view status);

// How far the whole test is, 0 to 100, when the pass (a TestPass) of the passes in passMask is
// passPercent done: each pass counts the same.
int OverallPercent(uint32_t passMask, uint32_t pass, int passPercent);

// "12.3 MB/s"; empty for a speed not known (negative).
std::string SpeedText(double mbPerSecond);

// The drive list's entry that stands for the drives tested together: "3 drives: sim1, sdb, E".
std::string StationEntryText(const std::vector<std::string>& shortNames);

// Asked once before a test that writes to several drives, each named by its drive-list entry.
// keepsData: the quick check that puts the data back, which erases nothing on a sound drive.
std::string StationWriteQuestion(const std::vector<std::string>& driveTexts, bool keepsData);
