#include "AllocationCount.h"
#include "EngineRun.h"
#include "platform/device.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using Lines = std::vector<std::string>;

TEST(TestThread, WriteReadCompareRunsBothPassesWithTheirReports) {
    EngineRun e("sim:1m");
    e.Test(TestWriteReadCompare);
    EXPECT_EQ(e.Tester.Events,
              (Lines{"PassStarted 0", "ResetGoodClusters",
                     "Started \"Writing test data\" for drive sim:1m",
                     "Completed \"Writing test data\" for drive sim:1m",
                     "Tested total 1.000MB in 0:00:16 with  0.060MB/s",
                     "Total write errors: Fatal=0, Recoverable=0", "PassStarted 2",
                     "ResetGoodClusters", "Started \"Reading and comparing data\" for drive sim:1m",
                     "Completed \"Reading and comparing data\" for drive sim:1m",
                     "Tested total 1.000MB in 0:00:16 with  0.060MB/s",
                     "Total errors: Read fatal=0, Read recoverable=0; Write fatal=0, Write "
                     "recoverable=0; Comparsion=0",
                     "Result: good."}));
    // 16 blocks, each a new percentage; the last update is at the start of the last block.
    const Lines status = e.Tester.MessagesOf(MsgStatus);
    ASSERT_EQ(status.size(), 32u);
    EXPECT_EQ(status[0], " Writing test data, 0%, 0.000MB/s, 0:00:01 elapsed, 0:34:08 remaining");
    EXPECT_EQ(status[31],
              " Reading and comparing data, 93%, 0.060MB/s, 0:00:16 elapsed, 0:00:01 remaining");
    // Write, read and compare each mark every block Good once.
    EXPECT_EQ(e.Run.Counters.Count(ClusterState::Good), 48u);
    EXPECT_EQ(e.Run.Settings().LbnCount, 2048u);
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Completed);
}

// Who the drive is comes once, after the first pass's start, whatever passes follow.
TEST(TestThread, NamesTheDriveOnceAtTheStart) {
    EngineRun e("sim:1m");
    e.Prepare(TestTypePassMask(TestWriteReadCompare));
    e.Tester.Settings.Identification.Vendor = "Maker";
    e.Tester.Settings.Identification.Usb.VendorId = "abcd";
    e.Tester.Settings.Identification.Usb.ProductId = "1234";
    e.Execute();
    const Lines log = e.Tester.MessagesOf(MsgLog);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "Started \"Writing test data\" for drive sim:1m");
    EXPECT_EQ(log[1], "Drive: \"Maker\"");
    EXPECT_EQ(log[2], "USB: abcd:1234");
    EXPECT_EQ(std::count(log.begin(), log.end(), "USB: abcd:1234"), 1);
}

struct Counts {
    uint32_t WriteFatal = 0, WriteRecoverable = 0, ReadFatal = 0, ReadRecoverable = 0, Compare = 0;
};

struct RunCase {
    const char* Name;
    const char* Drive;
    TestType Type;
    VerdictClass Class;
    std::optional<Lines> Errors; // the MsgError lines, when the case fixes them
    Counts Expected;
    uint32_t MapEntries;
    std::vector<std::pair<uint32_t, ClusterState>> Clusters; // states of some map entries
    const char* Verdict = nullptr; // after the comparison's totals, when an LBN differed
    bool Large = false;            // moves gigabytes
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.Drive;
}

class RunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunTest, ClassesEveryFailureAndMarksItsCluster) {
    const RunCase& c = GetParam();
    if (c.Large)
        SKIP_LARGE_DATA_UNDER_TSAN();
    EngineRun e(c.Drive);
    e.Test(c.Type);
    if (c.Errors) {
        EXPECT_EQ(e.Tester.MessagesOf(MsgError), *c.Errors);
    }
    const ErrorCounters& n = e.Run.Counters;
    EXPECT_EQ(n.Count(ClusterState::WriteFatal), c.Expected.WriteFatal);
    EXPECT_EQ(n.Count(ClusterState::WriteRecoverable), c.Expected.WriteRecoverable);
    EXPECT_EQ(n.Count(ClusterState::ReadFatal), c.Expected.ReadFatal);
    EXPECT_EQ(n.Count(ClusterState::ReadRecoverable), c.Expected.ReadRecoverable);
    EXPECT_EQ(n.Count(ClusterState::CompareError), c.Expected.Compare);
    CluStt::Reader map(e.Tester.Map);
    EXPECT_EQ(map.Size(), c.MapEntries);
    for (auto [cluster, state] : c.Clusters)
        EXPECT_EQ(map.At(cluster), state) << "cluster " << cluster;
    // Every pass ran to its end, the verdict after its totals, the class last.
    const Lines& ev = e.Tester.Events;
    const Lines verdicts = e.Tester.MessagesOf(MsgVerdict);
    EXPECT_EQ(verdicts, c.Verdict ? Lines{c.Verdict} : Lines{});
    ASSERT_GT(ev.size(), verdicts.size() + 1);
    EXPECT_EQ(ev[ev.size() - 2 - verdicts.size()].substr(0, 6), "Total ");
    EXPECT_EQ(ev.back(), std::string("Result: ") + VerdictWord(c.Class) + ".");
    EXPECT_EQ(e.Run.LastClass(), c.Class);
}

std::string DeviceError(const char* command, const char* drive) {
    return std::string("Could not DevIoCtl::") + command + " (Status = 2/0) drive \"" + drive +
           "\" -- " + platform::ErrorText(static_cast<int>(platform::kDeviceFailureCode));
}

// The fatal lines of consecutive blocks, each with the same explanation.
Lines FatalBlocks(const char* kind, uint64_t first, uint64_t end, const std::string& why) {
    Lines lines;
    for (uint64_t lbn = first; lbn < end; lbn += 128)
        lines.push_back(std::string(kind) + " fatal (3/3) error at LBN = " + std::to_string(lbn) +
                        " -- " + why);
    return lines;
}

// LBNs 1, 11, ... 91 with their lowest bit flipped: ten LBNs of one block.
constexpr const char* TenFlips =
    "sim:1m,flip=1,flip=11,flip=21,flip=31,flip=41,flip=51,flip=61,flip=71,flip=81,flip=91";

Lines TenFlipLines() {
    Lines lines;
    for (uint32_t lbn = 1; lbn <= 91; lbn += 10) {
        char text[100];
        std::snprintf(text, sizeof text,
                      "Error in data at LBN = %u (Off: 0h): expected %08Xh, encountered %08Xh.",
                      lbn, lbn << 11, (lbn << 11) | 1);
        lines.push_back(text);
    }
    return lines;
}

constexpr auto Go = ClusterState::Good;

INSTANTIATE_TEST_SUITE_P(
    Faults, RunTest,
    ::testing::Values(
        RunCase{"ReadRecoveredAtSecondAttempt",
                "sim:1m,flakyread=130-130x1",
                TestRead,
                VerdictClass::Failing,
                Lines{"Read recoverable (1/3) error at LBN = 128 -- " +
                      DeviceError("Read", "sim:1m,flakyread=130-130x1")},
                {.ReadRecoverable = 1},
                17,
                {{0, Go}, {1, ClusterState::ReadRecoverable}}},
        RunCase{"ReadRecoveredAtThirdAttempt",
                "sim:1m,flakyread=130-131x2",
                TestRead,
                VerdictClass::Failing,
                Lines{"Read recoverable (2/3) error at LBN = 128 -- " +
                      DeviceError("Read", "sim:1m,flakyread=130-131x2")},
                {.ReadRecoverable = 1},
                17,
                {{1, ClusterState::ReadRecoverable}}},
        RunCase{"ReadFatalKeepsDeviceSentence",
                "sim:1m,badread=300",
                TestRead,
                VerdictClass::Failing,
                FatalBlocks("Read", 256, 257, DeviceError("Read", "sim:1m,badread=300")),
                {.ReadFatal = 1},
                17,
                {{2, ClusterState::ReadFatal}, {3, Go}}},
        RunCase{"SystemErrorIsCutToTheSystemText",
                "sim:128k,fail=read:system",
                TestRead,
                VerdictClass::Failing,
                FatalBlocks("Read", 0, 256, platform::ErrorText(platform::kErrNotPermitted)),
                {.ReadFatal = 2},
                3,
                {{0, ClusterState::ReadFatal}, {1, ClusterState::ReadFatal}}},
        RunCase{"WriteRecovered",
                "sim:1m,flakywrite=5x2",
                TestWrite,
                VerdictClass::Failing,
                Lines{"Write recoverable (2/3) error at LBN = 0 -- " +
                      DeviceError("Write", "sim:1m,flakywrite=5x2")},
                {.WriteRecoverable = 1},
                17,
                {{0, ClusterState::WriteRecoverable}, {1, Go}}},
        // The blocks that could not be written never held the pattern: their write errors are
        // the finding, and they are read but not compared. The block between them is.
        RunCase{
            "FatalWritesAreNotCompared",
            "sim:1m,badwrite=200,badwrite=600,flip=300",
            TestWriteReadCompare,
            VerdictClass::Failing,
            Lines{FatalBlocks("Write", 128, 129,
                              DeviceError("Write", "sim:1m,badwrite=200,badwrite=600,flip=300"))[0],
                  FatalBlocks("Write", 512, 513,
                              DeviceError("Write", "sim:1m,badwrite=200,badwrite=600,flip=300"))[0],
                  "Error in data at LBN = 300 (Off: 0h): expected 00096000h, encountered "
                  "00096001h."},
            {.WriteFatal = 2, .Compare = 1},
            17,
            {{1, ClusterState::WriteFatal},
             {2, ClusterState::CompareError},
             {4, ClusterState::WriteFatal},
             {0, Go}},
            "Verdict: 1791 of 1792 LBNs compared (0.895MB of 0.896MB) kept their data; 1 LBN "
            "has a few bits changed."},
        // Nothing was written, so nothing is compared and there is no verdict: a drive that
        // takes no write does not pass for one that loses its data.
        RunCase{"DriveThatTakesNoWriteGetsNoVerdict",
                "sim:256k,fail=write:system",
                TestWriteReadCompare,
                VerdictClass::Failing,
                FatalBlocks("Write", 0, 512, platform::ErrorText(platform::kErrNotPermitted)),
                {.WriteFatal = 4},
                5,
                {{0, ClusterState::WriteFatal}, {3, ClusterState::WriteFatal}}},
        RunCase{"TenBadLbnsInOneBlock",
                TenFlips,
                TestWriteReadCompare,
                VerdictClass::Failing,
                TenFlipLines(),
                {.Compare = 10},
                17,
                {{0, ClusterState::CompareError}, {1, Go}},
                "Verdict: 2038 of 2048 LBNs compared (0.999MB of 1.000MB) kept their data; 10 "
                "LBNs have a few bits changed."},
        // Transfers fail once the device is gone, then every reopen fails: each remaining block
        // costs three attempts and ends fatal with the system's text of the failed open.
        RunCase{"VanishedDeviceMakesEveryLaterBlockFatal",
                "sim:1m,vanish=256k",
                TestWrite,
                VerdictClass::Failing,
                FatalBlocks("Write", 512, 2048, platform::ErrorText(platform::kErrNoSuchDevice)),
                {.WriteFatal = 12},
                17,
                {{3, Go}, {4, ClusterState::WriteFatal}, {15, ClusterState::WriteFatal}}},
        // 2000 LBNs: 15 whole blocks and one of 80; the last LBN is compared too.
        RunCase{"SizeNotAMultipleOfTheBlock",
                "sim:1000k,flip=1999",
                TestWriteReadCompare,
                VerdictClass::Failing,
                Lines{"Error in data at LBN = 1999 (Off: 0h): expected 003E7800h, encountered "
                      "003E7801h."},
                {.Compare = 1},
                16,
                {{14, Go}, {15, ClusterState::CompareError}},
                "Verdict: 1999 of 2000 LBNs compared (0.999MB of 0.999MB) kept their data; 1 LBN "
                "has a few bits changed."},
        RunCase{"LbnsOf4096Bytes",
                "sim:1m,lbn=4096,flip=20",
                TestWriteReadCompare,
                VerdictClass::Failing,
                Lines{"Error in data at LBN = 20 (Off: 0h): expected 0000A000h, encountered "
                      "0000A001h."},
                {.Compare = 1},
                17,
                {{0, Go}, {1, ClusterState::CompareError}, {15, Go}},
                "Verdict: 255 of 256 LBNs compared (0.999MB of 1.000MB) kept their data; 1 LBN has "
                "a few bits changed."},
        // Reports 1 GiB and 64 KiB but stores 1 GiB: the last block overwrites LBNs 0 to 127.
        RunCase{"CounterfeitWrappingAt1GiB",
                "sim:1048640k,real=1g",
                TestWriteReadCompare,
                VerdictClass::Fake,
                Lines{"Error in data at LBN = 0 (Off: 0h): expected 00000000h, encountered "
                      "9E3779B1h.",
                      "Error in data at LBN = 0..127 (128 LBNs): they hold the data of LBN = "
                      "2097152..2097279."},
                {.Compare = 128},
                16386,
                {{0, ClusterState::CompareError}, {1, Go}, {16384, Go}},
                "Verdict: 2097152 of 2097280 LBNs compared (1024.000MB of 1024.064MB) kept their "
                "data; 128 LBNs hold the data of other LBNs: the addresses wrap every 2097152 LBNs "
                "(1024.000MB), good data only in LBN = 128..2097279.",
                true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A block of LBNs whose size is no power of two is larger than a cluster (128 LBNs of 520 bytes
// are 65 KiB), so blocks drift across the clusters: every cluster holding part of a block is
// marked, and none that holds part of the drive stays Untested after a whole pass.
TEST(TestThread, EveryClusterOfTheDriveIsMarkedWhateverTheLbnSize) {
    for (const char* drive : {"sim:8m", "sim:8m,lbn=520", "sim:8m,lbn=528", "sim:8m,lbn=4096"}) {
        EngineRun e(drive);
        e.Test(TestWrite);
        const TestSettings s = e.Run.Settings();
        const uint64_t blockLbns = 128 / (s.LbnSize / 512);
        const uint64_t heldEntries = (s.LbnCount * s.LbnSize + 65535) / 65536;
        CluStt::Reader map(e.Tester.Map);
        ASSERT_LE(heldEntries, map.Size()) << drive;
        for (uint64_t c = 0; c < heldEntries; ++c)
            ASSERT_EQ(map.At(c), ClusterState::Good) << drive << " cluster " << c;
        // A mark per block, however many clusters it covers.
        EXPECT_EQ(e.Run.Counters.Count(ClusterState::Good),
                  (s.LbnCount + blockLbns - 1) / blockLbns)
            << drive;
    }
}

TEST(TestThread, DeviceThatCannotBeOpenedAtTheSecondPassEndsTheTest) {
    EngineRun e("sim:1m,vanish=1m");
    e.Test(TestWriteReadCompare);
    const Lines& ev = e.Tester.Events;
    ASSERT_GE(ev.size(), 6u);
    EXPECT_EQ(
        Lines(ev.end() - 6, ev.end()),
        (Lines{"Total write errors: Fatal=0, Recoverable=0", "PassStarted 2", "ResetGoodClusters",
               "Started \"Reading and comparing data\" for drive sim:1m,vanish=1m",
               "Can't connect to device: Could not open drive \"sim:1m,vanish=1m\" -- " +
                   platform::ErrorText(platform::kErrNoSuchDevice),
               "Result: stopped answering."}));
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::NoDevice);
}

// The name is opened again for every pass and after every failed attempt; when it then leads to
// another device (here a new simulated disk of the same name and size), nothing is sent to it.
TEST(TestThread, NameThatNowLeadsToAnotherDeviceEndsTheTest) {
    struct Case {
        const char* Drive;
        const char* ReplacedAfter;
        bool Infinite;
        const char* LastMark;
    } cases[] = {
        {"sim:128k", "Total write errors: Fatal=0, Recoverable=0", false, "mark Go 128"},
        {"sim:128k", "Whole test pass #1 complete. Restarting entire operation.", true,
         "mark Go 128"},
        // The failed write is retried on a fresh open, which finds the other disk.
        {"sim:128k,flakywrite=128x1", "mark Go 0", false, "mark Go 0"},
    };
    for (const Case& c : cases) {
        EngineRun e(c.Drive);
        std::string lastMark;
        e.Tester.OnEvent = [&e, &c, &lastMark](const std::string& event) {
            if (event.rfind("mark ", 0) == 0)
                lastMark = event;
            if (event == c.ReplacedAfter)
                platform::sim::Discard(e.Drive);
        };
        e.Test(TestWriteReadCompare, c.Infinite);
        const Lines& ev = e.Tester.Events;
        ASSERT_GE(ev.size(), 2u);
        EXPECT_EQ(ev.back(), "Result: stopped answering.") << c.ReplacedAfter;
        EXPECT_EQ(ev[ev.size() - 2], "Can't connect to device: Could not open drive \"" + e.Drive +
                                         "\" -- the name now leads to another device")
            << c.ReplacedAfter;
        EXPECT_EQ(e.Run.LastEnd(), TestEnd::NoDevice) << c.ReplacedAfter;
        EXPECT_EQ(lastMark, c.LastMark) << c.ReplacedAfter;
    }
}

TEST(TestThread, StopIsNoticedBeforeTheNextBlock) {
    EngineRun e("sim:1m");
    e.Tester.OnEvent = [&e](const std::string& event) {
        if (event == "mark Go 256")
            e.Run.RequestStop();
    };
    e.Test(TestWriteReadCompare);
    const Lines& ev = e.Tester.Events;
    ASSERT_GE(ev.size(), 4u);
    EXPECT_EQ(Lines(ev.end() - 4, ev.end()),
              (Lines{"Aborted \"Writing test data\" for drive sim:1m",
                     "Tested total 0.192MB in 0:00:03 with  0.042MB/s",
                     "Total write errors: Fatal=0, Recoverable=0", "Result: stopped."}));
    EXPECT_EQ(e.Run.Counters.Count(ClusterState::Good), 3u);
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Aborted);
}

// A counterfeit of 64 MiB storing 8 MiB, stopped in its compare pass before the pass reached the
// second lap: every LBN compared held the data of LBN 114688 further on, which a wrap every
// 16384 LBNs gives as well as one every 114688, so the verdict names no size. The same for data
// lost from the real size on: the pass stopped before the drive's end cannot know it lasts.
TEST(TestThread, AbortedComparePassNamesNoSizeItCannotKnow) {
    struct Case {
        const char* Drive;
        const char* StopAt;
        const char* Verdict;
    } cases[] = {
        {"sim:64m,real=8m", "mark Co 8192",
         "Verdict: 0 of 8448 LBNs compared (0.000MB of 4.128MB) kept their data; 8448 LBNs hold "
         "the data of other LBNs: the addresses wrap; the LBNs compared do not tell where."},
        {"sim:64m,real=8m,lost=zeros", "mark Co 32768",
         "Verdict: 16384 of 33024 LBNs compared (8.000MB of 16.128MB) kept their data; 16640 LBNs "
         "read back as zeros."},
    };
    for (const Case& c : cases) {
        EngineRun e(c.Drive);
        e.Tester.OnEvent = [&e, &c](const std::string& event) {
            if (event == c.StopAt)
                e.Run.RequestStop();
        };
        e.Test(TestWriteReadCompare);
        EXPECT_EQ(e.Tester.MessagesOf(MsgVerdict), Lines{c.Verdict}) << c.Drive;
        EXPECT_EQ(e.Run.LastEnd(), TestEnd::Aborted) << c.Drive;
    }
}

TEST(TestThread, StopDuringTheLastBlockOfAOnePassTestIsNotNoticed) {
    EngineRun e("sim:128k");
    e.Tester.OnEvent = [&e](const std::string& event) {
        if (event == "mark Go 128")
            e.Run.RequestStop();
    };
    e.Test(TestRead);
    const Lines& ev = e.Tester.Events;
    ASSERT_GE(ev.size(), 2u);
    EXPECT_EQ(Lines(ev.end() - 2, ev.end()),
              (Lines{"Total read errors: Fatal=0, Recoverable=0", "Result: good."}));
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Completed);
}

TEST(TestThread, StopEndsAnInfiniteTestWithoutAnotherRepetition) {
    EngineRun e("sim:128k,flakywrite=0x1");
    e.Tester.OnEvent = [&e](const std::string& event) {
        if (event == "Whole test pass #2 complete. Restarting entire operation.")
            e.Run.RequestStop();
    };
    e.Test(TestWriteReadCompare, true);
    const Lines& ev = e.Tester.Events;
    ASSERT_GE(ev.size(), 8u);
    // The counters run on over the repetitions (the write recovered in the first one is still
    // counted), and the aborted pass reports the speed of the previous pass. The recovered write
    // is what the test found: the drive is failing, however the test ended.
    EXPECT_EQ(Lines(ev.end() - 8, ev.end()),
              (Lines{"Whole test pass #2 complete. Restarting entire operation.", "PassStarted 0",
                     "ResetGoodClusters",
                     "Started \"Writing test data\" for drive sim:128k,flakywrite=0x1",
                     "Aborted \"Writing test data\" for drive sim:128k,flakywrite=0x1",
                     "Tested total 0.000MB in 0:00:00 with  0.032MB/s",
                     "Total write errors: Fatal=0, Recoverable=1", "Result: failing."}));
    EXPECT_EQ(std::count(ev.begin(), ev.end(),
                         "Whole test pass #1 complete. Restarting entire operation."),
              1);
    // The settings are fetched once for all repetitions.
    EXPECT_EQ(e.Tester.GetSettingsCalls, 1);
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Aborted);
}

TEST(TestThread, DeviceSmallerThanOneBlockGetsOneStatusUpdate) {
    EngineRun e("sim:32k");
    e.Test(TestRead);
    EXPECT_EQ(e.Tester.MessagesOf(MsgStatus),
              Lines{" Reading test data, 0%, 0.000MB/s, 0:00:01 elapsed, 0:01:04 remaining"});
    const Lines& ev = e.Tester.Events;
    ASSERT_GE(ev.size(), 2u);
    EXPECT_EQ(Lines(ev.end() - 2, ev.end()),
              (Lines{"Total read errors: Fatal=0, Recoverable=0", "Result: good."}));
}

// What a whole test allocates (thread, buffers, device objects) does not grow with the number of
// blocks: the block loop itself allocates nothing.
TEST(TestThread, BlockLoopAllocatesNothing) {
    const auto allocationsOf = [](const char* drive) {
        EngineRun e(drive);
        e.Tester.Recording = false;
        e.Prepare(TestTypePassMask(TestWriteReadCompare));
        e.Execute(); // the simulated device takes its memory, as a real drive has it already
        const long before = AllocationCount();
        e.Execute();
        return AllocationCount() - before;
    };
    // Drives too small for a speed profile: the lines that sum one up vary with the timing.
    EXPECT_EQ(allocationsOf("sim:2m"), allocationsOf("sim:6m"));
}

TEST(TestThread, UnsupportedGeometryIsRefusedBeforeAnyPass) {
    {
        EngineRun e("sim:1m,lbn=256");
        e.Test(TestRead);
        EXPECT_EQ(e.Tester.Events, (Lines{"Can't test drive sim:1m,lbn=256: 4096 LBNs of 256 "
                                          "bytes cannot be tested.",
                                          "Result: inconclusive."}));
        EXPECT_EQ(e.Run.LastEnd(), TestEnd::Refused);
    }
    // A capacity whose bytes do not fit 64 bits, as a counterfeit's READ CAPACITY(16) may claim.
    EngineRun e("sim:1m,lbn=4096");
    e.Prepare(TestTypePassMask(TestRead));
    e.Tester.Settings.LbnCount = 1ull << 52;
    e.Execute();
    EXPECT_EQ(e.Tester.Events, (Lines{"Can't test drive sim:1m,lbn=4096: 4503599627370496 LBNs "
                                      "of 4096 bytes cannot be tested.",
                                      "Result: inconclusive."}));
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Refused);
}

// Drives past 4 TiB and 256 TiB (sizes a counterfeit may claim) are stopped once the bad block
// has been read: its error reaches the counters, the map and the totals, with no internal line.
TEST(TestThread, ErrorsOfDrivesPast4TiBAreCountedAndMapped) {
    for (const char* drive : {"sim:5t,bad=1000-1001", "sim:256t,bad=1000-1001"}) {
        EngineRun e(drive);
        e.Tester.OnEvent = [&e](const std::string& event) {
            if (event == "mark Ru 896")
                e.Run.RequestStop();
        };
        e.Test(TestRead);
        EXPECT_EQ(e.Tester.MessagesOf(MsgError),
                  FatalBlocks("Read", 896, 897, DeviceError("Read", drive)));
        const Lines& ev = e.Tester.Events;
        ASSERT_GE(ev.size(), 3u);
        EXPECT_EQ(ev[ev.size() - 3].substr(0, 22), "Tested total 0.512MB i") << drive;
        EXPECT_EQ(Lines(ev.end() - 2, ev.end()),
                  (Lines{"Total read errors: Fatal=1, Recoverable=0", "Result: stopped."}))
            << drive;
        EXPECT_EQ(e.Run.LastEnd(), TestEnd::Aborted);
        CluStt::Reader map(e.Tester.Map);
        EXPECT_LE(map.Size(), CluStt::MaxEntries) << drive;
        EXPECT_EQ(map.At(e.Tester.Map.ClusterOfLbn(896)), ClusterState::ReadFatal) << drive;
    }
}

// Sizing the map of the largest drive the cluster map once wrapped at stays a short step, so a
// Stop that comes meanwhile is answered before the first block. The bound is a generous
// liveness limit (sizing a byte per 64 KiB once took half a minute), not a speed figure.
TEST(TestThread, StopWhileTheMapOfAHugeDriveIsSizedEndsBeforeTheFirstBlock) {
    EngineRun e("sim:262143g");
    e.Tester.OnEvent = [&e](const std::string& event) {
        if (event == "PassStarted 1")
            e.Run.RequestStop();
    };
    const auto start = std::chrono::steady_clock::now();
    e.Test(TestRead);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const Lines& ev = e.Tester.Events;
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(ev[ev.size() - 3], "Tested total 0.000MB in 0:00:00 with  0.000MB/s");
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Aborted);
    EXPECT_LE(e.Tester.Map.CluSttSize(), CluStt::MaxEntries);
}

} // namespace
