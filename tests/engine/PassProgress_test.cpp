/*
 * Checks the status and log lines a pass's progress sends to a recording tester, under a clock
 * that moves only when a test adds to Now. Begin starts a pass with its LBN count and size, and
 * Update reports the LBN reached and may send a status line. Completed or Aborted end the pass
 * with a heading, a size and speed line, and an error line. The time shown there is that of the
 * pass's last Update. TotalsLine is checked on its own, with error counters filled by hand.
 */
#include "engine/PassProgress.h"

#include "RecordingTester.h"
#include "engine/TestPass.h"

#include <gtest/gtest.h>

namespace {

// A clock the test sets by hand, in hundredths of a second.
struct ManualClock {
    uint32_t Now = 1000;
    TickSource Source() {
        // The lambda captures the clock itself, so each reading sees whatever Now a test has set
        // since, not its value when Source was called.
        return [this] { return Now; };
    }
};

// A pass's progress with a hand-set clock and a tester that records what it is sent.
class ProgressTest : public ::testing::Test {
protected:
    ManualClock Clock;
    RecordingTester Tester;
    // Declared after Clock so the clock is built before Progress takes its source; the source
    // reads Clock through a pointer, so Clock must outlive Progress.
    PassProgress Progress{Clock.Source()};
};

// An hour in centiseconds: 3600 seconds times 100.
constexpr uint32_t Hour = 360000;

struct StatusCase {
    const char* Name;
    uint64_t LbnCount;
    uint32_t LbnSize;
    uint64_t Lbn;
    uint32_t Elapsed; // centiseconds since the pass start
    const char* Line;
};

class StatusLineTest : public ProgressTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLineTest, ShowsPercentSpeedElapsedAndRemaining) {
    const StatusCase& c = GetParam();
    Progress.Begin(PassWrite, c.LbnCount, c.LbnSize);
    // Added after Begin, so Elapsed is the time from the pass start to the Update.
    Clock.Now += c.Elapsed;
    Progress.Update(c.Lbn, Tester);
    EXPECT_EQ(Tester.MessagesOf(MsgStatus), std::vector<std::string>{c.Line});
}

// Worked through RemainingOf8EiB: 2^54 LBNs of 512 bytes is 8 EiB, and 2^20 LBNs (512 MiB) in 1000
// s is 524 KiB/s, shown 0.524. The rest takes (2^34 - 1) * 1000 s, which is 4772185884 hours and
// 10 minutes. In OneHourTwoMinutes, 3723.45 s have passed at exactly half, so remaining equals
// elapsed.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusLineTest,
    ::testing::Values(
        // 3584 KiB in one second: the digits after the point are KiB, not thousandths.
        StatusCase{"Speed3512", 100000, 512, 7168, 100,
                   " Writing test data, 7%, 3.512MB/s, 0:00:01 elapsed, 0:00:12 remaining"},
        StatusCase{"Speed1999", 100000, 512, 4094, 100,
                   " Writing test data, 4%, 1.999MB/s, 0:00:01 elapsed, 0:00:23 remaining"},
        // No ceiling on the speed: 100 MiB/s is shown as such.
        StatusCase{"Speed100", 1ull << 24, 512, 204800, 100,
                   " Writing test data, 1%, 100.000MB/s, 0:00:01 elapsed, 0:01:20 remaining"},
        StatusCase{"FirstBlock", 1000000, 512, 0, 0,
                   " Writing test data, 0%, 0.000MB/s, 0:00:00 elapsed, 2:46:40 remaining"},
        StatusCase{"OneHourTwoMinutes", 1000000, 512, 500000, Hour + 6000 * 2 + 345,
                   " Writing test data, 50%, 0.067MB/s, 1:02:03 elapsed, 1:02:03 remaining"},
        // Whole hours are never reduced by a day.
        StatusCase{"ThirtyHours", 2000000, 512, 1000000, 30 * Hour,
                   " Writing test data, 50%, 0.004MB/s, 30:00:00 elapsed, 30:00:00 remaining"},
        // 4 TiB in a second is 2^32 KiB/s; the LBNs left times the time spent pass 2^64.
        StatusCase{"Speed4TiBPerSecond", 5ull << 31, 512, 1ull << 33, 100,
                   " Writing test data, 80%, 4194304.000MB/s, 0:00:01 elapsed, 0:00:00 remaining"},
        StatusCase{"RemainingOf8EiB", 1ull << 54, 512, 1ull << 20, 100000,
                   " Writing test data, 0%, 0.524MB/s, 0:16:40 elapsed, 4772185884:10:00 "
                   "remaining"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProgressTest, UpdatesOnNewPercentageOrEvery3MiB) {
    // After the first Update, a line goes out only when the percentage changes or the LBN passes
    // the last reported one by more than 6144. At exactly 6144 (LBN 6144, 16144) nothing is sent.
    Progress.Begin(PassRead, 1000000, 512);
    // 1% is 10000 LBNs; 3 MiB is 6144 LBNs of 512 bytes.
    for (uint64_t lbn : {0, 128, 6144, 6272, 9984, 10000, 10112, 16144, 16145})
        Progress.Update(lbn, Tester);
    const auto lines = Tester.MessagesOf(MsgStatus);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 23), " Reading test data, 0%,");
    EXPECT_EQ(lines[1].substr(0, 23), " Reading test data, 0%,"); // 6272 > 0 + 6144
    EXPECT_EQ(lines[2].substr(0, 23), " Reading test data, 1%,"); // 10000
    EXPECT_EQ(lines[3].substr(0, 23), " Reading test data, 1%,"); // 16145 > 10000 + 6144
}

TEST_F(ProgressTest, CompletedPassReportsSizeTimeSpeedAndTotals) {
    Progress.Begin(PassCompare, 1000000, 512);
    Clock.Now += 6000;
    // 999936 LBNs of 512 bytes in 60 s is 8332 whole KiB/s, 8 MiB and 140 KiB, hence 8.140. The
    // total 512000000 bytes is 488 MiB and 288 KiB, hence 488.288.
    Progress.Update(999936, Tester); // the last block starts after one minute
    Clock.Now += 500;                // the end of the pass itself is not timed
    for (ClusterState state : {ClusterState::ReadFatal, ClusterState::WriteRecoverable,
                               ClusterState::CompareError, ClusterState::CompareError})
        Tester.Counters.Add(state);
    Progress.Completed("H: 64MB", Tester.Counters, Tester);
    EXPECT_EQ(Tester.MessagesOf(MsgLog),
              (std::vector<std::string>{
                  "Completed \"Reading and comparing data\" for drive H: 64MB",
                  "Tested total 488.288MB in 0:01:00 with  8.140MB/s",
                  "Total errors: Read fatal=1, Read recoverable=0; Write fatal=0, Write "
                  "recoverable=1; Comparsion=2"}));
}

TEST_F(ProgressTest, TotalsPast4TiBKeepTheirForm) {
    // 5 TiB is 5242880 MiB; the abort at 4 TiB plus two LBNs adds 1 KiB, shown as .001.
    Progress.Begin(PassRead, 5ull << 31, 512); // 5 TiB
    Clock.Now += 100;
    Progress.Update(1ull << 33, Tester); // 4 TiB in a second
    Progress.Completed("sim:5t", Tester.Counters, Tester);
    Progress.Aborted((4ull << 31) + 2, "sim:5t", Tester.Counters, Tester); // 4 TiB and 1 KiB
    const auto lines = Tester.MessagesOf(MsgLog);
    // Completed and Aborted each send three log lines, so the size lines are at 1 and 4.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "Tested total 5242880.000MB in 0:00:01 with 4194304.000MB/s");
    EXPECT_EQ(lines[4], "Tested total 4194304.001MB in 0:00:01 with 4194304.000MB/s");
}

TEST_F(ProgressTest, AbortBeforeFirstBlockReportsNothingDoneAndKeepsEarlierSpeed) {
    Progress.Begin(PassWrite, 1000000, 512);
    Clock.Now += 100;
    Progress.Update(7168, Tester); // 3.512MB/s
    Progress.Begin(PassCompare, 1000000, 512);
    Clock.Now += 100;
    // No Update came in the compare pass, so nothing is done and the time is 0:00:00 though a
    // second passed. The speed is still the write pass's.
    Progress.Aborted(0, "H:", Tester.Counters, Tester);
    EXPECT_EQ(Tester.MessagesOf(MsgLog),
              (std::vector<std::string>{
                  "Aborted \"Reading and comparing data\" for drive H:",
                  "Tested total 0.000MB in 0:00:00 with  3.512MB/s",
                  "Total errors: Read fatal=0, Read recoverable=0; Write fatal=0, Write "
                  "recoverable=0; Comparison=0"}));
}

TEST(PassProgress, TotalsLineOfEachPass) {
    ErrorCounters counters;
    counters.Add(ClusterState::WriteFatal);
    counters.Add(ClusterState::ReadRecoverable);
    counters.Add(ClusterState::ReadRecoverable);
    const auto line = [&counters](uint32_t pass, bool aborted) {
        return std::string(PassProgress::TotalsLine(pass, aborted, counters).CStr());
    };
    EXPECT_EQ(line(PassWrite, false), "Total write errors: Fatal=1, Recoverable=0");
    EXPECT_EQ(line(PassWrite, true), "Total write errors: Fatal=1, Recoverable=0");
    EXPECT_EQ(line(PassRead, true), "Total read errors: Fatal=0, Recoverable=2");
    // 3 is none of the passes named here. For the write pass the aborted flag leaves the line
    // unchanged.
    EXPECT_EQ(line(3, false), "Internal error: Undefined pass type.");
}

} // namespace
