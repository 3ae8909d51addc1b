#pragma once
// What the console shows of several drives tested at once: one live line per drive while they
// run, and the summary table at the end. Pure functions of what the drives reported.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The figures of an engine status line (" Writing test data, 42%, 12.345MB/s, 0:00:10 elapsed,
// 0:00:14 remaining"; the quick check's has its phase and detail first): each empty when the
// line does not give it.
struct StatusFigures {
    std::string Phase;    // "Writing test data"
    std::string Percent;  // "42%"
    std::string Speed;    // "12.345MB/s"
    std::string TimeLeft; // "0:00:14"
};
StatusFigures FiguresOfStatus(std::string_view status);

// One drive on the live lines.
struct LiveDrive {
    std::string Port;     // by-path name; empty when unknown
    std::string Short;    // "sdb", "sim1"
    uint64_t Bytes = 0;   // the size the drive claims
    std::string Status;   // the engine's last status line; empty before the first
    std::string Headline; // the verdict's headline once the test has ended
};

// "usb-0:2:1.0  sdb  67.1 MB  Writing test data  42%  12.345MB/s  0:00:14 left", or the
// headline in place of the figures once done. A by-path name is shown from its USB part, which
// tells the sockets apart.
std::string LiveLine(const LiveDrive& drive);

// Every drive in a few characters on one line, for a terminal that cannot move the cursor up:
// "sim1 42% | sim2 17% | sim3 done".
std::string CompactLiveLine(const std::vector<LiveDrive>& drives);

// One drive's row of the summary.
struct SummaryRow {
    std::string Short;
    std::string Port;       // empty: "-"
    std::string Identity;   // "vendor product"; empty: "-"
    std::string Test;       // "Full"
    uint64_t Seconds = 0;   // how long the test ran
    std::string Verdict;    // the headline
    std::string Usable;     // "67.1 MB"; empty: "-"
    std::string Speeds;     // "write 12.3 MB/s, read 20.1 MB/s"; empty when none measured
    std::string Controller; // the host controller, when another drive shared it
    unsigned OthersRan = 0; // the drives that ran on that controller at the same time
};

// "Summary:" and one row per drive, in columns.
std::vector<std::string> SummaryLines(const std::vector<SummaryRow>& rows);

// When each drive's test ran and on which host controller (empty: not known).
struct ControllerSpan {
    std::string Controller;
    uint64_t Start = 0;
    uint64_t End = 0;
};

// For each drive, how many other drives on its controller ran while it did (their times
// overlapped); 0 for a drive whose controller is not known.
std::vector<unsigned> OthersOnController(const std::vector<ControllerSpan>& spans);
