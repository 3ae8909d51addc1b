/*
 * Runs CompareBlock over drive contents built per LBN and checks what CompareRuns reports through
 * a RecordingTester. The reports are the first error line of each run of differing LBNs, one
 * closing line that says what the run holds, the counters, the map and the verdict. ComparePass
 * sizes the map, fills the settings and calls Begin once; each Block call then fills a block's
 * read buffer and hands it to CompareBlock with Runs as the receiver. The parameterized Verdict
 * suite leaves out the compare step. It feeds CompareTally directly with Kept and Differs ranges,
 * so only the verdict sentence is under test.
 */
#include "engine/CompareBlock.h"
#include "engine/CompareRuns.h"

#include "RecordingTester.h"
#include "engine/TestPattern.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
// With 512-byte LBNs and 128 LBNs per block, each block is 64 KiB; the LBN ranges in the expected
// lines follow from these two values.
constexpr uint32_t LbnSize = 512;
constexpr uint32_t BlockLbns = 128;

// A compare pass over a drive of LbnCount LBNs, block by block, with the drive's data given per
// LBN; events as the owner sees them.
class ComparePass {
public:
    // The map is sized and the settings are filled before Begin, which is called once per pass;
    // allErrorLines becomes 1 or 0 in the settings.
    explicit ComparePass(uint64_t lbnCount, bool allErrorLines = false) : Runs(Tester) {
        Tester.Map.Size(lbnCount, LbnSize);
        TestSettings settings;
        settings.LbnCount = lbnCount;
        settings.LbnSize = LbnSize;
        settings.AllErrorLines = allErrorLines ? 1 : 0;
        Runs.Begin(settings);
    }

    // Compares the block at lbn, whose LBN i holds what data(i) writes into it.
    void Block(uint64_t lbn, const std::function<void(uint64_t, unsigned char*)>& data) {
        // Each buffer covers one whole block. Only read is filled from data, one LbnSize slice per
        // LBN at offset i * LbnSize, with the offset taken in size_t; expected stays
        // value-initialized to zeros.
        std::vector<unsigned char> expected(BlockLbns * LbnSize), read(BlockLbns * LbnSize);
        for (uint32_t i = 0; i < BlockLbns; ++i)
            data(lbn + i, read.data() + size_t(i) * LbnSize);
        // CompareBlock reports what it finds to Runs, and Runs turns that into messages, counts
        // and map states on Tester.
        CompareBlock(expected.data(), read.data(), BlockLbns, lbn, LbnSize, Runs);
    }

    // Keeps the order in which Tester recorded its events but drops any that start with "mark "
    // (rfind at position 0 tests for a prefix), so the expectations list only messages.
    Lines Events() {
        Lines lines;
        for (const std::string& e : Tester.Events)
            if (e.rfind("mark ", 0) != 0)
                lines.push_back(e);
        return lines;
    }

    // Declared before Runs on purpose: members are built in declaration order, and the Runs
    // constructor takes Tester.
    RecordingTester Tester;
    CompareRuns Runs;
};

// The drive's LBNs below `from` are good; from there on LBN n holds the data of n + distance.
std::function<void(uint64_t, unsigned char*)> Shifted(uint64_t from, uint64_t distance) {
    // from and distance are captured by value, so the returned function can be used after Shifted
    // returns. Shifted(128, 0) gives every LBN its own data; Shifted(0, 4096) gives LBN 7 the data
    // of LBN 4103.
    return [=](uint64_t lbn, unsigned char* out) {
        FillPattern(out, lbn < from ? lbn : lbn + distance, 1, LbnSize);
    };
}

// The three blocks cover LBNs 0..383. The run is 5..299, 295 LBNs, each holding the data of the
// LBN 4096 above it: 5 maps to 4101 and 299 to 4395. The verdict counts the other 384 - 295 = 89
// LBNs as kept.
TEST(CompareRuns, RunSpanningBlocksGetsItsFirstLineAndOneClosingLine) {
    ComparePass pass(1 << 20);
    // LBNs 5 to 299 hold the data of LBNs 4096 further on: the run goes through the whole second
    // block and ends inside the third.
    const auto drive = [](uint64_t lbn, unsigned char* out) {
        FillPattern(out, lbn >= 5 && lbn < 300 ? lbn + 4096 : lbn, 1, LbnSize);
    };
    pass.Block(0, drive);
    pass.Block(128, drive);
    pass.Block(256, drive);
    // The run already closed at LBN 300 inside the third block, so its closing line comes before
    // this log line.
    pass.Runs.ShowMessage(MsgLog, "Completed");
    EXPECT_EQ(pass.Events(),
              (Lines{"! Error in data at LBN = 5 (Off: 0h): expected 00002800h, encountered "
                     "00802800h.",
                     "! Error in data at LBN = 5..299 (295 LBNs): they hold the data of LBN = "
                     "4101..4395.",
                     "Completed"}));
    // One count per LBN of the run, summed across all three blocks.
    EXPECT_EQ(pass.Tester.Counters.Count(ClusterState::CompareError), 295u);
    // The block wholly inside the run is marked too.
    CluStt::Reader map(pass.Tester.Map);
    EXPECT_EQ(map.At(1), ClusterState::CompareError);
    pass.Runs.Verdict();
    EXPECT_EQ(pass.Tester.MessagesOf(MsgVerdict),
              Lines{"Verdict: 89 of 384 LBNs compared (0.044MB of 0.192MB) kept their data; 295 "
                    "LBNs hold the data of other LBNs."});
}

// LBNs 10..19 differ inside one block and LBN 20 matches again, so the first line and the closing
// line both arrive before the block ends: two events in all.
TEST(CompareRuns, AGoodLbnClosesTheRunAtOnce) {
    ComparePass pass(1 << 20);
    pass.Block(0, [](uint64_t lbn, unsigned char* out) {
        FillPattern(out, lbn >= 10 && lbn < 20 ? lbn + 4096 : lbn, 1, LbnSize);
    });
    EXPECT_EQ(pass.Events().size(), 2u);
    EXPECT_EQ(pass.Events().back(),
              "! Error in data at LBN = 10..19 (10 LBNs): they hold the data of LBN = 4106..4115.");
}

// Block 0 gives one run, 0..127, still open when the error message comes; that message closes it
// first. The status message closes nothing. Verdict closes the run 256..383 (data of 4352..4479),
// which makes six events.
TEST(CompareRuns, AnotherReportClosesTheRunBeforeItAndEndsIt) {
    ComparePass pass(1 << 20);
    pass.Block(0, Shifted(0, 4096));
    pass.Runs.ShowMessage(MsgError, "Read fatal (3/3) error at LBN = 128");
    pass.Runs.ShowMessage(MsgStatus, "status lines go on without closing anything");
    pass.Block(256, Shifted(0, 4096));
    pass.Runs.Verdict();
    const Lines events = pass.Events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[1], "! Error in data at LBN = 0..127 (128 LBNs): they hold the data of LBN = "
                         "4096..4223.");
    // Events show error messages with "! " in front, while MessagesOf returns the bare text, as
    // the AllErrorLines test shows.
    EXPECT_EQ(events[2], "! Read fatal (3/3) error at LBN = 128");
    EXPECT_EQ(events[3], "! Error in data at LBN = 256 (Off: 0h): expected 00080000h, "
                         "encountered 00880000h.");
    EXPECT_EQ(events[4], "! Error in data at LBN = 256..383 (128 LBNs): they hold the data of "
                         "LBN = 4352..4479.");
    EXPECT_EQ(pass.Tester.MessagesOf(MsgVerdict), Lines{events[5]});
}

// LBNs 0..3 and 4..7 both hold other LBNs' data, but at distances 4096 and 8192, so they form two
// runs. Zeros, FFh bytes, one flipped bit at byte 100 and 0x5A filler each make a run of their
// own; LBN 18 alone is a run of one.
TEST(CompareRuns, ARunEndsWhereTheContentOrTheDistanceChanges) {
    ComparePass pass(1 << 20);
    pass.Block(0, [](uint64_t lbn, unsigned char* out) {
        if (lbn < 4)
            FillPattern(out, lbn + 4096, 1, LbnSize);
        else if (lbn < 8)
            FillPattern(out, lbn + 8192, 1, LbnSize);
        else if (lbn < 12)
            std::memset(out, 0, LbnSize);
        else if (lbn < 14)
            std::memset(out, 0xFF, LbnSize);
        else if (lbn < 16) {
            FillPattern(out, lbn, 1, LbnSize);
            out[100] ^= 0x10;
        } else if (lbn < 18)
            std::memset(out, 0x5A, LbnSize);
        else if (lbn == 18)
            FillPattern(out, lbn + 12288, 1, LbnSize);
        else
            FillPattern(out, lbn, 1, LbnSize);
    });
    // Only the closing lines name a range with "..", so this keeps those lines and drops the first
    // lines.
    Lines runLines;
    for (const std::string& e : pass.Events())
        if (e.find("..") != std::string::npos)
            runLines.push_back(e);
    EXPECT_EQ(
        runLines,
        (Lines{"! Error in data at LBN = 0..3 (4 LBNs): they hold the data of LBN = 4096..4099.",
               "! Error in data at LBN = 4..7 (4 LBNs): they hold the data of LBN = 8196..8199.",
               "! Error in data at LBN = 8..11 (4 LBNs): they read back as zeros.",
               "! Error in data at LBN = 12..13 (2 LBNs): they read back as FFh bytes.",
               "! Error in data at LBN = 14..15 (2 LBNs): the data is changed in a few bits.",
               "! Error in data at LBN = 16..17 (2 LBNs): the data is corrupted."}));
    // Seven runs, each with its first line; the single LBN 18 has no closing line.
    EXPECT_EQ(pass.Events().size(), 13u);
}

// With AllErrorLines, every differing LBN keeps its own error line: 128 lines for the 128 shifted
// LBNs of block 0, and no other error message among them. The verdict still comes once.
TEST(CompareRuns, AllErrorLinesKeepsALinePerLbnAndTheVerdict) {
    ComparePass pass(1 << 20, true);
    pass.Block(0, Shifted(0, 4096));
    pass.Runs.Verdict();
    EXPECT_EQ(pass.Tester.MessagesOf(MsgError).size(), 128u);
    EXPECT_EQ(pass.Tester.MessagesOf(MsgError)[127],
              "Error in data at LBN = 127 (Off: 0h): expected 0003F800h, encountered 0083F800h.");
    EXPECT_EQ(pass.Tester.MessagesOf(MsgVerdict).size(), 1u);
}

// The block starts at g - 64 = 4294967232 and ends at 4294967359, across the 2^32 boundary. Each
// LBN holds the data of the LBN 2^32 + 4096 above it, a source the closing line does not name.
// There are two error messages: the first line and the closing line.
TEST(CompareRuns, RecurringSourcesOnADriveAbove2To32FormOneRunWithoutNamingThem) {
    const uint64_t g = 1ull << 32;
    ComparePass pass(2 * g);
    pass.Block(g - 64, Shifted(0, g + 4096)); // LBN n holds what LBN n + 2^32 + 4096 wrote
    pass.Runs.Verdict();
    const Lines errors = pass.Tester.MessagesOf(MsgError);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], "Error in data at LBN = 4294967232..4294967359 (128 LBNs): they hold the "
                         "data of other LBNs, which cannot be told apart on a drive of more than "
                         "2^32 LBNs.");
    EXPECT_EQ(pass.Tester.MessagesOf(MsgVerdict),
              Lines{"Verdict: 0 of 128 LBNs compared (0.000MB of 0.064MB) kept their data; 128 "
                    "LBNs hold the data of other LBNs, which cannot be told apart on a drive of "
                    "more than 2^32 LBNs."});
}

// Shifted(128, 0) leaves every LBN holding its own data, so neither error lines nor a verdict are
// recorded.
TEST(CompareRuns, NoVerdictWhenEveryLbnKeptItsData) {
    ComparePass pass(1 << 20);
    pass.Block(0, Shifted(128, 0));
    pass.Runs.Verdict();
    EXPECT_TRUE(pass.Events().empty());
}

// One verdict case. Name labels it in test output, LbnCount sizes the tally, Fill calls Kept and
// Differs on it, and Line is the sentence expected back, empty when nothing differed.
struct VerdictCase {
    const char* Name;
    uint64_t LbnCount; // the drive's
    std::function<void(CompareTally&)> Fill;
    const char* Line;
};

// gtest calls this to print a parameter, so a failure shows the case's name instead of its raw
// bytes.
void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.Name;
}

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

// The tally is fed directly, without CompareBlock or CompareRuns; VerdictLine is given the LBN
// size to turn LBN counts into MB.
TEST_P(Verdict, SaysWhatTheDifferingLbnsDid) {
    CompareTally tally(GetParam().LbnCount);
    GetParam().Fill(tally);
    EXPECT_EQ(std::string(tally.VerdictLine(LbnSize).CStr()), GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Verdict,
    ::testing::Values(
        VerdictCase{"NothingDiffered", 1000, [](CompareTally& t) { t.Kept(0, 1000); }, ""},
        // 3 GiB reported, 1 GiB stored: two wrap cycles hold the last one's data.
        VerdictCase{"Wrap", 6144,
                    [](CompareTally& t) {
                        // In these cases, the second value of an OtherLbn content is the LBN whose
                        // data the first LBN of the range holds. Both 0..2047 and 2048..4095 start
                        // on the data at 4096, which shows a wrap every 2048 LBNs.
                        t.Differs(0, 2048, {LbnContent::OtherLbn, 4096});
                        t.Differs(2048, 2048, {LbnContent::OtherLbn, 4096});
                        t.Kept(4096, 2048);
                    },
                    "Verdict: 2048 of 6144 LBNs compared (1.000MB of 3.000MB) kept their data; "
                    "4096 LBNs hold the data of other LBNs: the addresses wrap every 2048 LBNs "
                    "(1.000MB), good data only in LBN = 4096..6143."},
        // 8 laps of 16 LBNs, stopped in the first: a wrap every 16, 56 or any divisor of 112
        // LBNs leaves the last lap's data there.
        VerdictCase{"StoppedInTheFirstLap", 128,
                    [](CompareTally& t) {
                        // Only one lap is seen: 0..7 start on the data at 112, and nothing fixes
                        // the lap length, so the line names no wrap size.
                        t.Differs(0, 8, {LbnContent::OtherLbn, 112});
                    },
                    "Verdict: 0 of 8 LBNs compared (0.000MB of 0.004MB) kept their data; 8 LBNs "
                    "hold the data of other LBNs: the addresses wrap; the LBNs compared do not "
                    "tell where."},
        // The second lap holds the same lap's data: only a wrap every 16 LBNs gives both.
        VerdictCase{"StoppedInTheSecondLap", 128,
                    [](CompareTally& t) {
                        // 0..15 and 16..19 both start on the data at 112, so the two ranges repeat
                        // every 16 LBNs.
                        t.Differs(0, 16, {LbnContent::OtherLbn, 112});
                        t.Differs(16, 4, {LbnContent::OtherLbn, 112});
                    },
                    "Verdict: 0 of 20 LBNs compared (0.000MB of 0.010MB) kept their data; 20 "
                    "LBNs hold the data of other LBNs: the addresses wrap every 16 LBNs "
                    "(0.008MB)."},
        // 4 GiB reported, 3 GiB stored: the first GiB holds the data of the last, which any
        // divisor of 3 GiB down to 1 GiB explains; the kept GiB after it rules them out.
        VerdictCase{"WrapProvenByTheKeptData", 4096,
                    [](CompareTally& t) {
                        // The 1000 kept LBNs from 1024 on are the good range the line names, and
                        // they settle the wrap at the full 3072.
                        t.Differs(0, 1024, {LbnContent::OtherLbn, 3072});
                        t.Kept(1024, 1000);
                    },
                    "Verdict: 1000 of 2024 LBNs compared (0.500MB of 0.999MB) kept their data; "
                    "1024 LBNs hold the data of other LBNs: the addresses wrap every 3072 LBNs "
                    "(1.512MB), good data only in LBN = 1024..2023."},
        VerdictCase{"LostPastABoundary", 4000,
                    [](CompareTally& t) {
                        // All 4000 LBNs were compared, so the zeros from 3000 reach the drive's
                        // end, and the line says the data is lost from there on.
                        t.Kept(0, 3000);
                        t.Differs(3000, 1000, {LbnContent::Zeros});
                    },
                    "Verdict: 3000 of 4000 LBNs compared (1.476MB of 1.976MB) kept their data; "
                    "the data is lost from LBN = 3000 on: 1000 LBNs read back as zeros."},
        // Stopped before the drive's end: the loss may end before it.
        VerdictCase{"LostUpToWhereThePassStopped", 8000,
                    [](CompareTally& t) {
                        // This is the same tally on a drive of 8000 LBNs. Only 4000 were compared,
                        // so the line gives the count of zeros without saying where the loss
                        // begins or ends.
                        t.Kept(0, 3000);
                        t.Differs(3000, 1000, {LbnContent::Zeros});
                    },
                    "Verdict: 3000 of 4000 LBNs compared (1.476MB of 1.976MB) kept their data; "
                    "1000 LBNs read back as zeros."},
        VerdictCase{"LostInTheMiddle", 256,
                    [](CompareTally& t) {
                        // One FFh LBN and 27 zero LBNs are summed into 28 under one phrase; the
                        // kept LBNs are 100 + 128 = 228.
                        t.Kept(0, 100);
                        t.Differs(100, 1, {LbnContent::Ones});
                        t.Differs(101, 27, {LbnContent::Zeros});
                        t.Kept(128, 128);
                    },
                    "Verdict: 228 of 256 LBNs compared (0.114MB of 0.128MB) kept their data; 28 "
                    "LBNs read back as zeros or FFh bytes."},
        VerdictCase{"ScatteredDamage", 102,
                    [](CompareTally& t) {
                        // Changed and corrupted LBNs are counted apart, and a count of one takes
                        // the singular "LBN has".
                        t.Differs(0, 1, {LbnContent::Changed});
                        t.Kept(1, 99);
                        t.Differs(100, 2, {LbnContent::Corrupted});
                    },
                    "Verdict: 99 of 102 LBNs compared (0.049MB of 0.051MB) kept their data; 1 "
                    "LBN has a few bits changed; 2 LBNs are corrupted."},
        // A wrap every 40 LBNs whose last lap has a changed LBN: the good data has a hole.
        VerdictCase{"WrapWithHolesInTheGoodData", 160,
                    [](CompareTally& t) {
                        // Three laps of 40 all start on the data at 120. The kept LBNs are 10 + 29
                        // = 39, and the changed LBN 130 in the last lap keeps the line from naming
                        // a good range.
                        t.Differs(0, 40, {LbnContent::OtherLbn, 120});
                        t.Differs(40, 40, {LbnContent::OtherLbn, 120});
                        t.Differs(80, 40, {LbnContent::OtherLbn, 120});
                        t.Kept(120, 10);
                        t.Differs(130, 1, {LbnContent::Changed});
                        t.Kept(131, 29);
                    },
                    "Verdict: 39 of 160 LBNs compared (0.019MB of 0.080MB) kept their data; 120 "
                    "LBNs hold the data of other LBNs: the addresses wrap every 40 LBNs "
                    "(0.020MB); 1 LBN has a few bits changed."},
        // Good LBNs below the LBNs whose data others hold: no wrap keeps those, so it is none.
        VerdictCase{"OtherLbnsDataThatNoWrapGives", 1000,
                    [](CompareTally& t) {
                        // LBN 10 holds the data of 130 and LBN 21 that of 101, at distances 120
                        // and 80. Kept LBNs lie below both, so no wrap is named, only the count.
                        t.Kept(0, 10);
                        t.Differs(10, 1, {LbnContent::OtherLbn, 10 + 3 * 40});
                        t.Kept(11, 10);
                        t.Differs(21, 1, {LbnContent::OtherLbn, 21 + 2 * 40});
                    },
                    "Verdict: 20 of 22 LBNs compared (0.010MB of 0.011MB) kept their data; 2 "
                    "LBNs hold the data of other LBNs."}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
