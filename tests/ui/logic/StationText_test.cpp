// What a row of the several-drives view shows, the list entry for the drives and the question
// before they are written.

#include "ui/logic/StationText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case pairs a status line with the phase, percent, speed and remaining time expected from
// it. A value of -1 or an empty string means the figure is absent or cannot be read.
TEST(StationText, StatusLinesGiveTheirFigures) {
    const struct {
        const char* Status;
        const char* Phase;
        int Percent;
        double Speed;
        const char* Remaining;
    } cases[] = {
        {" Writing test data, 45%, 12.345MB/s, 0:00:10 elapsed, 0:00:12 remaining",
         "Writing test data", 45, 12.345, "0:00:12"},
        {" Reading and comparing data, 100%, 0.000MB/s, 0:00:01 elapsed, 0:00:00 remaining",
         "Reading and comparing data", 100, 0, "0:00:00"},
        // The quick check puts its detail before the figures.
        {" Writing units, 120 of 400, 23%, 1.234MB/s, 0:00:10 elapsed, 0:00:33 remaining",
         "Writing units", 23, 1.234, "0:00:33"},
        {" Flushing the cache,", "Flushing the cache", -1, -1, ""},
        {"", "", -1, -1, ""},
        // Figures that are not whole are no figures.
        {" Odd, x%, 12.3.4MB/s, %, MB/s,  remaining", "Odd", -1, -1, ""},
    };
    for (const auto& c : cases) {
        const StatusFigures figures = StatusFiguresOf(c.Status);
        EXPECT_EQ(figures.Phase, c.Phase) << c.Status;
        EXPECT_EQ(figures.Percent, c.Percent) << c.Status;
        EXPECT_DOUBLE_EQ(figures.MbPerSecond, c.Speed) << c.Status;
        EXPECT_EQ(figures.Remaining, c.Remaining) << c.Status;
    }
}

TEST(StationText, OverallPercentCountsEveryPassAlike) {
    // Bits 0 and 2 give two passes, so each counts for half. Pass 0 at 50% gives 25, and pass 2 at
    // 0% gives 50 because the first pass is over. The single-pass mask 1u << 1 passes the percent
    // through unchanged. 250 is clamped to 100, -5 to 0, and an empty mask gives 0.
    constexpr uint32_t full = (1u << 0) | (1u << 2); // write, then compare
    const struct {
        uint32_t Mask;
        uint32_t Pass;
        int Percent;
        int Expected;
    } cases[] = {
        {full, 0, 0, 0},     {full, 0, 50, 25},   {full, 0, 100, 50},
        {full, 2, 0, 50},    {full, 2, 100, 100}, {1u << 1, 1, 37, 37},
        {full, 2, 250, 100}, {full, 0, -5, 0},    {0, 0, 50, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverallPercent(c.Mask, c.Pass, c.Percent), c.Expected)
            << c.Mask << " " << c.Pass << " " << c.Percent;
}

TEST(StationText, SpeedAndEntryTexts) {
    // The speed is shown with one decimal, so 12.345 becomes 12.3. A negative speed stands for no
    // figure and gives an empty text.
    EXPECT_EQ(SpeedText(12.345), "12.3 MB/s");
    EXPECT_EQ(SpeedText(0), "0.0 MB/s");
    EXPECT_EQ(SpeedText(-1), "");
    // The entry gives the number of drives, then their names separated by commas.
    EXPECT_EQ(StationEntryText({"sim1", "sdb", "E"}), "3 drives: sim1, sdb, E");
}

TEST(StationText, TheQuestionNamesEveryDriveOnce) {
    const std::vector<std::string> drives = {"sim:64m 64MB, \"a\", 512b",
                                             "sdb 1910MB, \"b\", 512b"};
    for (const bool keeps : {false, true}) {
        const std::string question = StationWriteQuestion(drives, keeps);
        for (const std::string& drive : drives) {
            // Each description must stand on its own tab-indented line between CRLFs. The second
            // find, starting after that line, checks that the drive is not named a second time.
            const size_t at = question.find("\r\n\t" + drive + "\r\n");
            ASSERT_NE(at, std::string::npos) << question;
            EXPECT_EQ(question.find(drive, at + 1 + drive.size()), std::string::npos);
        }
        EXPECT_NE(question.find("these 2 drives"), std::string::npos) << question;
        // "erase" must appear exactly when the drives' data is not kept.
        EXPECT_EQ(question.find("erase") != std::string::npos, !keeps) << question;
    }
}

} // namespace
