// The names, live lines and summary of several drives tested at once, as pure functions.

#include "cli/ConsoleOutput.h"
#include "cli/StationReport.h"
#include "cli/StationView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// FiguresOfStatus splits a progress line into phase, percent, speed and time left. The phase keeps
// any comma-joined detail such as "unit 3 of 40". An empty detail after the phase is dropped. A
// line with no "remaining" part gives an empty time left, and an empty line gives four empty
// figures.
TEST(StationView, FiguresOfEachStatusLine) {
    const struct {
        std::string Status;
        StatusFigures Figures;
    } cases[] = {
        {" Writing test data, 42%, 12.345MB/s, 0:00:10 elapsed, 0:00:14 remaining",
         {"Writing test data", "42%", "12.345MB/s", "0:00:14"}},
        {" Writing units, unit 3 of 40, 23%, 1.234MB/s, 0:00:10 elapsed, 0:00:33 remaining",
         {"Writing units, unit 3 of 40", "23%", "1.234MB/s", "0:00:33"}},
        // The quick check before any work: no time left yet, and a phase without detail.
        {" Checking the first MiB, , 0%, 0.000MB/s, 0:00:00 elapsed",
         {"Checking the first MiB", "0%", "0.000MB/s", ""}},
        {"", {"", "", "", ""}},
    };
    // Each figure is checked on its own and streams the status, so a failure names both the field
    // and the line that broke it.
    for (const auto& c : cases) {
        const StatusFigures f = FiguresOfStatus(c.Status);
        EXPECT_EQ(f.Phase, c.Figures.Phase) << c.Status;
        EXPECT_EQ(f.Percent, c.Figures.Percent) << c.Status;
        EXPECT_EQ(f.Speed, c.Figures.Speed) << c.Status;
        EXPECT_EQ(f.TimeLeft, c.Figures.TimeLeft) << c.Status;
    }
}

// LiveLine is traced through a drive's life: first waiting, then running with figures, then
// finished with a headline, and last with no port.
TEST(StationView, LiveLineFromStartToVerdict) {
    LiveDrive drive;
    drive.Port = "pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0";
    drive.Short = "sdb";
    // 64 MiB is 67,108,864 bytes, and the lines below expect it as "67.1 MB", which is decimal
    // megabytes to one decimal place.
    drive.Bytes = 64ull << 20;
    // Before any status or headline the line ends in "starting", and the long port path is shown
    // only as its "usb-0:2:1.0" part.
    EXPECT_EQ(LiveLine(drive), "usb-0:2:1.0  sdb  67.1 MB  starting");
    drive.Status = " Writing test data, 42%, 12.345MB/s, 0:00:10 elapsed, 0:00:14 remaining";
    // The four figures are joined by two blanks, and the time left gets " left" after it.
    EXPECT_EQ(LiveLine(drive),
              "usb-0:2:1.0  sdb  67.1 MB  Writing test data  42%  12.345MB/s  0:00:14 left");
    // A headline takes the place of the progress figures even though Status is still set.
    drive.Headline = "Good: all 67.1 MB stored and read back correctly.";
    EXPECT_EQ(LiveLine(drive),
              "usb-0:2:1.0  sdb  67.1 MB  Good: all 67.1 MB stored and read back correctly.");
    // An empty port is shown as "-".
    drive.Port = "";
    drive.Short = "sim1";
    EXPECT_EQ(LiveLine(drive),
              "-  sim1  67.1 MB  Good: all 67.1 MB stored and read back correctly.");

    LiveDrive waiting;
    waiting.Short = "sim2";
    // writing is copied from waiting, so it differs only in Short and Status.
    LiveDrive writing = waiting;
    writing.Short = "sim3";
    writing.Status = " Writing test data, 7%, 1.000MB/s, 0:00:01 elapsed, 0:00:14 remaining";
    // The compact form gives each drive's name and one word, joined by " | ". That word is the
    // headline's first word, "-" before any status, or the percent while running.
    EXPECT_EQ(CompactLiveLine({drive, waiting, writing}), "sim1 Good | sim2 - | sim3 7%");
}

// A line that wraps cannot be redrawn in place: it is cut one column short of the width.
TEST(LiveLineWidth, LinesAreCutOneShortOfTheTerminalWidth) {
    const struct {
        int Columns;
        std::string Shown;
    } cases[] = {{0, "abcdef"}, {1, "abcdef"}, {4, "abc"}, {7, "abcdef"}, {6, "abcde"}};
    for (const auto& c : cases)
        EXPECT_EQ(FitToColumns("abcdef", c.Columns), c.Shown) << c.Columns;
}

// Cells are padded to the widest entry in their column, and any missing port, identity, usable
// size or speed is shown as "-". A drive with a controller gets its speeds wrapped as "on
// <controller>: ... (measured while N other drives ...)".
TEST(StationView, SummaryRowsInColumns) {
    SummaryRow good;
    good.Short = "sim1";
    good.Identity = "Drevanta Simulated disk";
    good.Test = "Full";
    // 3725 seconds is 1 h, 2 min and 5 s, printed as "1:02:05", while 59 prints as "0:00:59".
    good.Seconds = 3725;
    good.Verdict = "Good: all 67.1 MB stored and read back correctly.";
    good.Usable = "67.1 MB";
    good.Speeds = "write 20.0 MB/s, compare 30.0 MB/s";
    SummaryRow shared;
    shared.Short = "sdb";
    shared.Port = "pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0";
    shared.Identity = "Maker Stick";
    shared.Test = "Full";
    shared.Seconds = 59;
    shared.Verdict = "Fake: this drive says 268.4 MB but stores 67.1 MB (64 MiB).";
    shared.Speeds = "write 9.0 MB/s";
    shared.Controller = "usb2 at 0000:00:14.0";
    shared.OthersRan = 2;
    // vanished copies shared and clears the identity, usable size and speeds. Each of these shows
    // as "-", even inside the controller note.
    SummaryRow vanished = shared;
    vanished.Short = "sdc";
    vanished.Identity.clear();
    vanished.Usable.clear();
    vanished.Speeds.clear();
    // A count of 1 takes the singular "other drive".
    vanished.OthersRan = 1;
    EXPECT_THAT(
        SummaryLines({good, shared, vanished}),
        ElementsAre(
            "Summary:",
            "sim1  -                                          Drevanta Simulated disk  Full  "
            "1:02:05  Good: all 67.1 MB stored and read back correctly.            67.1 MB  "
            "write 20.0 MB/s, compare 30.0 MB/s",
            "sdb   pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0  Maker Stick              Full  "
            "0:00:59  Fake: this drive says 268.4 MB but stores 67.1 MB (64 MiB).  -        "
            "on usb2 at 0000:00:14.0: write 9.0 MB/s (measured while 2 other drives on "
            "this controller ran)",
            "sdc   pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0  -                        Full  "
            "0:00:59  Fake: this drive says 268.4 MB but stores 67.1 MB (64 MiB).  -        "
            "on usb2 at 0000:00:14.0: - (measured while 1 other drive on this controller "
            "ran)"));
}

// Only drives whose tests ran at the same time on the same controller shared its bandwidth.
TEST(StationView, OthersOnTheSameControllerAtTheSameTime) {
    // Each element is the overlap count for the matching run. The first run overlaps only the
    // second, because the third starts exactly as the first ends, so touching does not count. The
    // second overlaps both others, giving 2. The usb2 run is alone, and runs with an empty
    // controller are never counted, even against each other.
    EXPECT_THAT(OthersOnController({{"usb1", 0, 100},
                                    {"usb1", 50, 150},
                                    {"usb1", 100, 200}, // starts as the first ends
                                    {"usb2", 0, 200},
                                    {"", 0, 200},
                                    {"", 0, 200}}),
                ElementsAre(1u, 2u, 1u, 0u, 0u, 0u));
}

// TakeReportFigures reads test.seconds, each pass's mb_per_s and verdict.usable_bytes from the
// JSON text into the row.
TEST(StationReport, FiguresTakenFromTheReport) {
    SummaryRow row;
    row.Seconds = 7;
    TakeReportFigures(
        R"({"test": {"seconds": 62.6, "passes": [{"pass": "write", "mb_per_s": 12.34},
            {"pass": "compare"}, {"pass": "compare", "mb_per_s": 40}]},
            "verdict": {"usable_bytes": 67108864}})",
        row);
    // 62.6 seconds rounds to 63 and replaces the earlier 7.
    EXPECT_EQ(row.Seconds, 63u);
    // The compare pass without mb_per_s is skipped. Speeds print to one decimal place, so 12.34
    // becomes 12.3 and the integer 40 becomes 40.0.
    EXPECT_EQ(row.Speeds, "write 12.3 MB/s, compare 40.0 MB/s");
    EXPECT_EQ(row.Usable, "67.1 MB");

    // What a report of another shape does not tell stays as it was.
    for (const char* report : {"", "not json", "[]", R"({"test": 5, "verdict": []})",
                               R"({"test": {"seconds": "long", "passes": {}}})"}) {
        // Each report here is empty, not JSON, the wrong top-level type or holds fields of the
        // wrong type. In every case Seconds keeps its 7, Usable keeps its "x" and Speeds stays
        // empty.
        SummaryRow kept;
        kept.Seconds = 7;
        kept.Usable = "x";
        TakeReportFigures(report, kept);
        EXPECT_EQ(kept.Seconds, 7u) << report;
        EXPECT_EQ(kept.Speeds, "") << report;
        EXPECT_EQ(kept.Usable, "x") << report;
    }
}

} // namespace
