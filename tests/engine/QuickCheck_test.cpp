// The quick check on simulated drives: its verdict on good and counterfeit drives, the same line
// on every run, the user's data kept, Stop, and drives too small to sample.
#include "EngineRun.h"
#include "engine/AlignedBlock.h"
#include "engine/QuickCheckPlan.h"
#include "engine/UndoFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint64_t MiB = uint64_t{1} << 20;

void RunQuick(EngineRun& e, bool destructive = false, bool thorough = false) {
    e.Prepare(1u << PassQuick);
    e.Tester.Settings.QuickDestructive = destructive ? 1 : 0;
    e.Tester.Settings.QuickThorough = thorough ? 1 : 0;
    e.Execute();
}

std::string VerdictOf(const EngineRun& e) {
    const std::vector<std::string> verdicts = e.Tester.MessagesOf(MsgVerdict);
    return verdicts.size() == 1 ? verdicts[0] : "(" + std::to_string(verdicts.size()) + " lines)";
}

// The whole MiB of the usable size the verdict line names.
uint64_t UsableMiB(const std::string& verdict) {
    const std::size_t comma = verdict.find(", ");
    return comma == std::string::npos ? 0 : std::strtoull(verdict.c_str() + comma + 2, nullptr, 10);
}

TEST(QuickCheck, VerdictAndRealSizeOfGoodAndCounterfeitDrives) {
    SKIP_LARGE_DATA_UNDER_TSAN();
    const struct {
        const char* Drive;
        bool Fake;
        uint64_t RealMiB;
        bool Destructive = false;
        bool Thorough = false;
    } cases[] = {
        {"sim:64m", false, 64},
        {"sim:2t", false, 2 * 1024 * 1024},
        {"sim:2t,real=8g", true, 8192},
        {"sim:64g,real=3g", true, 3072},
        // A size the wrap check does not try shows in the units and flushed blocks.
        {"sim:64g,real=3000m", true, 3000},
        {"sim:2g,real=300m", true, 300, true},
        {"sim:64g,real=16000000000", true, 15258},
        {"sim:2t,real=6000m,lost=zeros", true, 6000},
        {"sim:64g,real=7000m,lost=ff", true, 7000},
        {"sim:2t,real=8g,lost=zeros,cache=64m", true, 8192},
        {"sim:64g,real=3000m,lost=zeros,cache=32m", true, 3000},
        {"sim:2t,real=7000m,lost=zeros,cache=16m,unburned=3", true, 7000},
        // Claims a little more than it stores: the excess wraps onto the first MiB.
        {"sim:1025m,real=1g", true, 1024},
        {"sim:65m,real=64m", true, 64},
        {"sim:3m,real=2m", true, 2},
        {"sim:65m,real=64m", true, 64, true},
        // The flush at the top of a small drive never rewrites the units there, and it goes one
        // step past a cache as large as its budget.
        {"sim:2g,real=1g,lost=zeros,cache=64m", true, 1024},
        {"sim:2g,real=1g,lost=zeros,cache=512m", true, 1024},
        {"sim:4g,real=1g,lost=zeros,cache=512m", true, 1024},
        {"sim:16g,real=1g,lost=zeros,cache=512m", true, 1024},
        {"sim:2g,real=1g,lost=zeros,cache=128m", true, 1024, true},
        {"sim:4g,real=1g,lost=zeros,cache=384m", true, 1024, true},
        {"sim:4g,real=1g,lost=zeros,cache=512m", true, 1024, true},
        // A cache past the default budget is found within the thorough one.
        {"sim:8g,real=1g,lost=zeros,cache=600m", false, 8192},
        {"sim:8g,real=1g,lost=zeros,cache=600m", true, 1024, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Drive + std::string(c.Destructive ? " destructive" : "") +
                     (c.Thorough ? " thorough" : ""));
        EngineRun e(c.Drive);
        RunQuick(e, c.Destructive, c.Thorough);
        const std::string verdict = VerdictOf(e);
        EXPECT_EQ(verdict.rfind(c.Fake ? "Verdict: fake, " : "Verdict: good, ", 0), 0u) << verdict;
        EXPECT_EQ(e.Run.LastEnd(), c.Fake ? TestEnd::Counterfeit : TestEnd::Completed);
        const uint64_t usable = UsableMiB(verdict);
        EXPECT_LE(usable * 100, c.RealMiB * 101) << verdict;
        EXPECT_GE(usable * 100, c.RealMiB * 99) << verdict;
        // Every unit sampled is on the map: kept ones below the real size, failing ones above.
        if (verdict.find("wrap") != std::string::npos)
            continue;
        const TestSettings s = e.Run.Settings();
        CluStt::Reader map(e.Tester.Map);
        for (uint64_t lbn : QuickPositions({s.LbnCount, s.LbnSize})) {
            const ClusterState state = map.At(e.Tester.Map.ClusterOfLbn(lbn));
            ASSERT_NE(state, ClusterState::Untested) << lbn;
            if (lbn * s.LbnSize >= c.RealMiB * MiB) {
                ASSERT_EQ(state, ClusterState::CompareError) << lbn;
            }
        }
    }
}

// Units that could not be written never held this run's data: they fail as units that cannot be
// written (a top that refuses writes is not usable), never as comparison errors. A drive that
// takes no write at all gets no verdict.
TEST(QuickCheck, UnitsThatCannotBeWrittenFailWithoutAComparison) {
    const struct {
        const char* Drive;
        const char* Verdict; // its start; null: none
        TestEnd End;
    } cases[] = {
        {"sim:64m,fail=write:system", nullptr, TestEnd::NothingWritten},
        {"sim:64m,badwrite=126976-131071", "Verdict: fake, 62.000MB usable, ",
         TestEnd::Counterfeit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Drive);
        EngineRun e(c.Drive);
        RunQuick(e);
        const std::vector<std::string> verdicts = e.Tester.MessagesOf(MsgVerdict);
        if (c.Verdict) {
            ASSERT_EQ(verdicts.size(), 1u);
            EXPECT_EQ(verdicts[0].rfind(c.Verdict, 0), 0u) << verdicts[0];
            EXPECT_NE(verdicts[0].find(", 0 scattered bad units."), std::string::npos)
                << verdicts[0];
        } else {
            EXPECT_TRUE(verdicts.empty()) << verdicts[0];
        }
        EXPECT_EQ(e.Run.LastEnd(), c.End);
        if (!c.Verdict) {
            // Writing the kept data back fails as well, and is not counted as done.
            const std::vector<std::string> log = e.Tester.MessagesOf(MsgLog);
            EXPECT_NE(std::find(log.begin(), log.end(), "Kept data written back to 0 unit(s)."),
                      log.end());
        }
        EXPECT_GT(e.Run.Counters.Count(ClusterState::WriteFatal), 0u);
        EXPECT_EQ(e.Run.Counters.Count(ClusterState::CompareError), 0u);
    }
}

// Units that do not keep their data at scattered places: one is allowed, more make the drive
// failing, with their share of the units checked.
TEST(QuickCheck, DrivesThatLoseDataAtScatteredPlacesAreFailing) {
    const std::vector<uint64_t> lbns = QuickPositions({64 * MiB / 512, 512});
    const std::string one = "sim:64m,bad=" + std::to_string(lbns[100]);
    const std::string two = one + ",bad=" + std::to_string(lbns[300]);
    const struct {
        std::string Drive;
        const char* Verdict; // its start
        TestEnd End;
    } cases[] = {
        {one, "Verdict: good, 64.000MB usable, ", TestEnd::Completed},
        {two, "Verdict: failing, 2 of 577 units (0.3 %) did not keep their data, first bad LBN = ",
         TestEnd::Failing},
        {"sim:256m,unburned=20",
         "Verdict: failing, 15 of 577 units (2.6 %) did not keep their "
         "data, first bad LBN = ",
         TestEnd::Failing},
        {"sim:1g,unburned=50",
         "Verdict: failing, 33 of 581 units (5.7 %) did not keep their "
         "data, first bad LBN = 4968, no cache.",
         TestEnd::Failing},
        {"sim:1g,unburned=500",
         "Verdict: failing, 296 of 581 units (50.9 %) did not keep their "
         "data, first bad LBN = 4968, no cache.",
         TestEnd::Failing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Drive);
        EngineRun e(c.Drive);
        RunQuick(e);
        EXPECT_EQ(VerdictOf(e).rfind(c.Verdict, 0), 0u) << VerdictOf(e);
        EXPECT_EQ(e.Run.LastEnd(), c.End);
    }
}

// A unit that does not answer is touched once: it is neither read again, nor flushed over, nor
// refined around, and the check ends within a minute instead of running for many.
TEST(QuickCheck, AStalledUnitIsTouchedOnce) {
    const std::vector<uint64_t> lbns = QuickPositions({64 * MiB / 512, 512});
    const std::string stalled = std::to_string(lbns[300]);
    const std::string drive = "sim:64m,stall=" + stalled + "-" + stalled;
    EngineRun e(drive);
    RunQuick(e, true);
    // The simulated stall holds the whole drive for a minute: the commands after it and a read
    // of the first unit time out too, so the drive has stopped answering.
    EXPECT_TRUE(e.Tester.MessagesOf(MsgVerdict).empty());
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::StoppedAnswering);
    std::size_t touches = 0;
    for (const std::string& line : e.Tester.MessagesOf(MsgError))
        touches += line.find("at LBN = " + stalled + " ") != std::string::npos;
    EXPECT_EQ(touches, 1u);
    for (const std::string& line : e.Tester.MessagesOf(MsgLog))
        EXPECT_EQ(line.rfind("Refining", 0), std::string::npos) << line;
}

TEST(QuickCheck, TheSameDriveGetsTheSameVerdictLineEveryRun) {
    SKIP_LARGE_DATA_UNDER_TSAN();
    for (const char* drive :
         {"sim:64g,real=3000m,lost=zeros,cache=32m", "sim:256m,unburned=20", "sim:8g,real=100m"}) {
        std::string first;
        for (int run = 0; run < 3; ++run) {
            EngineRun e(drive);
            RunQuick(e);
            if (run == 0)
                first = VerdictOf(e);
            EXPECT_EQ(VerdictOf(e), first) << drive << " run " << run;
        }
    }
}

// Random bytes over the storage the drive really has, kept for comparison; a block the drive
// refuses to take is kept as the drive holds it.
std::vector<unsigned char> Fill(const std::string& drive, uint64_t bytes) {
    std::vector<unsigned char> data(bytes);
    std::mt19937_64 random(bytes);
    for (unsigned char& byte : data)
        byte = static_cast<unsigned char>(random());
    lDirIo device(drive.c_str(), dioRead | dioWrite | dioNoFatal);
    AlignedBlock block(MiB);
    for (uint64_t at = 0; at < bytes; at += MiB) {
        std::copy(data.begin() + static_cast<std::ptrdiff_t>(at),
                  data.begin() + static_cast<std::ptrdiff_t>(at + MiB), block.Data());
        if (device.Write(block.Data(), MiB / 512, at / 512) != MiB / 512) {
            EXPECT_EQ(device.Read(block.Data(), MiB / 512, at / 512), MiB / 512);
            std::copy(block.Data(), block.Data() + MiB,
                      data.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    return data;
}

// The first offset at which the drive's first bytes differ from data; bytes when none does.
uint64_t FirstDifference(const std::string& drive, const std::vector<unsigned char>& data) {
    lDirIo device(drive.c_str(), dioRead | dioNoFatal);
    AlignedBlock block(MiB);
    for (uint64_t at = 0; at < data.size(); at += MiB) {
        EXPECT_EQ(device.Read(block.Data(), MiB / 512, at / 512), MiB / 512);
        for (uint64_t i = 0; i < MiB; ++i)
            if (block.Data()[i] != data[at + i])
                return at + i;
    }
    return data.size();
}

// The undo files left in the test's state folder.
std::vector<std::string> UndoFilesLeft() {
    std::vector<std::string> files;
    const std::filesystem::path folder = TestStateFolder().Path() / "drevanta";
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path().string());
    return files;
}

// The log line that names the undo file left behind, or empty.
std::string UndoLine(const EngineRun& e) {
    for (const std::string& line : e.Tester.MessagesOf(MsgLog))
        if (line.find("/Restore\" puts it back.") != std::string::npos)
            return line;
    return {};
}

struct Kept {
    const char* Drive;
    uint64_t RealBytes;
    const char* StopAt; // a log line, mark or status at which Stop is pressed; null: none
};

// Every byte the drive really stores is as it was: units are written back where the drive keeps
// data, flushed regions are written back unchanged, and Stop still writes the kept data back.
void ExpectDataKept(const Kept& c) {
    SCOPED_TRACE(std::string(c.Drive) + (c.StopAt ? std::string(" stop at ") + c.StopAt : ""));
    EngineRun e(c.Drive);
    const std::vector<unsigned char> data = Fill(c.Drive, c.RealBytes);
    bool stopped = false;
    if (c.StopAt)
        e.Tester.OnEvent = [&](const std::string& event) {
            if (event.rfind(c.StopAt, 0) == 0) {
                stopped = true;
                e.Run.RequestStop();
            }
        };
    RunQuick(e);
    EXPECT_EQ(FirstDifference(c.Drive, data), data.size());
    EXPECT_EQ(UndoFilesLeft(), std::vector<std::string>{});
    if (c.StopAt) {
        EXPECT_TRUE(stopped);
        EXPECT_EQ(e.Run.LastEnd(), TestEnd::Aborted);
        EXPECT_TRUE(e.Tester.MessagesOf(MsgVerdict).empty());
    }
}

TEST(QuickCheck, WithoutDestructiveEveryByteTheDriveStoresIsKept) {
    SKIP_LARGE_DATA_UNDER_TSAN();
    const Kept cases[] = {
        {"sim:64m", 64 * MiB, nullptr},
        {"sim:256m,real=64m", 64 * MiB, nullptr},
        {"sim:2g,real=300m", 300 * MiB, nullptr},
        {"sim:256m,real=48m,lost=zeros", 48 * MiB, nullptr},
        {"sim:1g,real=64m,lost=zeros,cache=8m", 64 * MiB, nullptr},
    };
    for (const Kept& c : cases)
        ExpectDataKept(c);
}

// Units above a bad band at the top of the drive still get their data back, and so does the
// first MiB of a drive whose top wraps onto it, also with /Destructive.
TEST(QuickCheck, EveryUnitWrittenGetsItsDataBackWhateverTheVerdict) {
    SKIP_LARGE_DATA_UNDER_TSAN();
    const std::vector<uint64_t> lbns = QuickPositions({64 * MiB / 512, 512});
    const std::string band = "sim:64m,badwrite=" + std::to_string(lbns[lbns.size() - 40]) + "-" +
                             std::to_string(lbns[lbns.size() - 4] + 7);
    const Kept cases[] = {
        {band.c_str(), 64 * MiB, nullptr},
        {"sim:65m,real=64m", 64 * MiB, nullptr},
        {"sim:3m,real=2m", 2 * MiB, nullptr},
    };
    for (const Kept& c : cases)
        ExpectDataKept(c);

    EngineRun e("sim:65m,real=64m");
    const std::vector<unsigned char> data = Fill(e.Drive, 64 * MiB);
    RunQuick(e, true);
    EXPECT_GE(FirstDifference(e.Drive, data), MiB);
}

// A unit whose data cannot be read to be kept is not written: it fails as unreadable, one such
// unit being within the allowance.
TEST(QuickCheck, AUnitThatCannotBeKeptIsNeitherWrittenNorJudged) {
    const uint64_t lbn = QuickPositions({64 * MiB / 512, 512})[100];
    const std::string drive =
        "sim:64m,flakyread=" + std::to_string(lbn) + "-" + std::to_string(lbn + 7) + "x3";
    ExpectDataKept({drive.c_str(), 64 * MiB, nullptr});
    EngineRun e(drive);
    RunQuick(e);
    EXPECT_EQ(VerdictOf(e).rfind("Verdict: good, ", 0), 0u) << VerdictOf(e);
    const std::vector<std::string> log = e.Tester.MessagesOf(MsgLog);
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "1 unit(s) could not be read before writing: they were not written, and "
                        "fail as units that cannot be read (first at LBN = " +
                            std::to_string(lbn) + ")."),
              log.end());
}

// Stop during the write-back is answered with a line and does not cut it short: the verdict
// already reached stands.
TEST(QuickCheck, StopDuringTheWriteBackIsAnsweredAndChangesNothing) {
    EngineRun e("sim:64m");
    const std::vector<unsigned char> data = Fill(e.Drive, 64 * MiB);
    // Once at each point: the status line comes again, with the clock, while a unit is written.
    std::set<std::string> pressed;
    e.Tester.OnEvent = [&](const std::string& event) {
        for (const char* at : {"status: Writing the kept data back, 10 of ",
                               "status: Writing the kept data back, 20 of "})
            if (event.rfind(at, 0) == 0 && pressed.insert(at).second)
                e.Run.RequestStop();
    };
    RunQuick(e);
    EXPECT_EQ(FirstDifference(e.Drive, data), data.size());
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Completed);
    EXPECT_EQ(VerdictOf(e).rfind("Verdict: good, ", 0), 0u) << VerdictOf(e);
    std::size_t noted = 0;
    for (const std::string& line : e.Tester.MessagesOf(MsgLog))
        noted += line.rfind("Stop noted: the drive's own data is being written back, ", 0) == 0;
    EXPECT_EQ(noted, 2u);
    EXPECT_EQ(UndoFilesLeft(), std::vector<std::string>{});
}

// Given up (the window's abandon) the write-back leaves the rest in the undo file, from which
// the data comes back whole.
TEST(QuickCheck, AnAbandonedWriteBackLeavesTheRestInTheUndoFile) {
    EngineRun e("sim:64m");
    const std::vector<unsigned char> data = Fill(e.Drive, 64 * MiB);
    e.Tester.OnEvent = [&](const std::string& event) {
        if (event.rfind("status: Writing the kept data back, 10 of ", 0) == 0)
            e.Run.RequestAbandon();
    };
    RunQuick(e);
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Aborted);
    EXPECT_NE(FirstDifference(e.Drive, data), data.size());
    const std::vector<std::string> left = UndoFilesLeft();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(UndoLine(e).find(left[0]), std::string::npos) << UndoLine(e);

    UndoDrive drive;
    std::vector<UndoUnit> units;
    lString error;
    ASSERT_TRUE(ReadUndoFile(left[0], drive, units, error)) << error.CStr();
    lDirIo device(e.Drive.c_str(), dioRead | dioWrite | dioNoFatal);
    AlignedBlock block(4096);
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        std::copy(unit->Data.begin(), unit->Data.end(), block.Data());
        ASSERT_NE(device.Write(block.Data(), 8, unit->Lbn), 0u);
    }
    EXPECT_EQ(FirstDifference(e.Drive, data), data.size());
    std::filesystem::remove(left[0]);
}

// A drive that goes away is not taken for a fake: the check ends without a verdict, and the
// data it could not put back is named in the undo file.
TEST(QuickCheck, ADriveThatStopsAnsweringGetsNoVerdict) {
    EngineRun e("sim:1g,vanish=100m");
    RunQuick(e);
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::StoppedAnswering);
    EXPECT_TRUE(e.Tester.MessagesOf(MsgVerdict).empty());
    const std::vector<std::string> left = UndoFilesLeft();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(UndoLine(e).find(left[0]), std::string::npos) << UndoLine(e);
    std::filesystem::remove(left[0]);
}

TEST(QuickCheck, StopStillWritesTheKeptDataBack) {
    // A unit in the middle of the sample that cannot be written: its mark comes while half the
    // units are written.
    const std::vector<uint64_t> lbns = QuickPositions({64 * MiB / 512, 512});
    const std::string middle = std::to_string(lbns[lbns.size() / 2]);
    const std::string badWrite = "sim:64m,badwrite=" + middle;
    const std::string mark = "mark Wu " + middle;
    const Kept cases[] = {
        {badWrite.c_str(), 64 * MiB, mark.c_str()},
        {"sim:64m", 64 * MiB, "Cache flush:"},
        {"sim:1g,real=64m,lost=zeros,cache=8m", 64 * MiB, "Cache flush:"},
    };
    for (const Kept& c : cases)
        ExpectDataKept(c);
}

TEST(QuickCheck, DrivesTooSmallToSampleAreRefusedUntouched) {
    EngineRun small("sim:2047k");
    RunQuick(small);
    EXPECT_EQ(small.Run.LastEnd(), TestEnd::Refused);
    const std::vector<std::string>& ev = small.Tester.Events;
    ASSERT_GE(ev.size(), 2u);
    EXPECT_EQ(ev[ev.size() - 2],
              "Can't run a quick check on drive sim:2047k: its 4094 LBNs of 512 bytes are less "
              "than the 2 MiB the check needs.");
    EXPECT_EQ(ev.back(), "Result: inconclusive.");
    EXPECT_TRUE(small.Tester.MessagesOf(MsgVerdict).empty());

    EngineRun least("sim:2m");
    RunQuick(least);
    EXPECT_EQ(least.Run.LastEnd(), TestEnd::Completed);
    EXPECT_EQ(VerdictOf(least).rfind("Verdict: good, 2.000MB usable", 0), 0u) << VerdictOf(least);
}

} // namespace

namespace {

// The figures of a status line: its percentage and elapsed seconds; -1 for one without them.
std::pair<int, int> StatusFigures(const std::string& line) {
    const std::size_t percent = line.find("%, ");
    const std::size_t elapsed = line.find(" elapsed");
    if (percent == std::string::npos || elapsed == std::string::npos)
        return {-1, -1};
    const std::size_t start = line.rfind(' ', percent) + 1;
    const std::size_t clock = line.rfind(' ', elapsed - 1) + 1;
    unsigned h = 0, m = 0, s = 0;
    if (std::sscanf(line.c_str() + clock, "%u:%u:%u", &h, &m, &s) != 3)
        return {-1, -1};
    return {std::stoi(line.substr(start, percent - start)),
            static_cast<int>(h * 3600 + m * 60 + s)};
}

} // namespace

// Someone watching the check sees it move: every status line has the share of the planned work
// done and the clock, the share only grows and ends near the whole, and a flush step of many
// commands shows the clock running rather than one line for the whole step.
TEST(QuickCheck, TheStatusShowsOverallProgressAndARunningClock) {
    for (const bool destructive : {false, true}) {
        SCOPED_TRACE(destructive ? "destructive" : "data kept");
        EngineRun e("sim:1g");
        RunQuick(e, destructive);
        const std::vector<std::string> lines = e.Tester.MessagesOf(MsgStatus);
        ASSERT_FALSE(lines.empty());
        int last = 0;
        std::map<std::string, int> flushLines;
        for (const std::string& line : lines) {
            const auto [percent, seconds] = StatusFigures(line);
            ASSERT_GE(percent, last) << line;
            ASSERT_LE(percent, 99) << line;
            ASSERT_GE(seconds, 0) << line;
            last = percent;
            if (line.rfind(" Flushing the cache, ", 0) == 0)
                ++flushLines[line.substr(0, line.find(',', 21))];
        }
        EXPECT_GE(last, 90) << lines.back();
        EXPECT_NE(lines.back().find(" remaining"), std::string::npos) << lines.back();
        ASSERT_FALSE(flushLines.empty());
        for (const auto& [step, count] : flushLines)
            EXPECT_GT(count, 1) << step;
    }
}

// The map fills as the check goes: each sampled unit is marked when it is first read back, long
// before the verdict, and a unit that fails later still counts once as a comparison error.
TEST(QuickCheck, UnitsAreMarkedAsTheyAreJudged) {
    EngineRun e("sim:2g,real=1g,lost=zeros,cache=64m");
    std::size_t goodBeforeFlush = 0;
    bool flushed = false;
    e.Tester.OnEvent = [&](const std::string& event) {
        flushed = flushed || event.rfind("Cache flush: ", 0) == 0;
        if (!flushed && event.rfind("mark Go ", 0) == 0)
            ++goodBeforeFlush;
    };
    RunQuick(e);
    const TestSettings s = e.Run.Settings();
    const std::vector<uint64_t> units = QuickPositions({s.LbnCount, s.LbnSize});
    EXPECT_GE(goodBeforeFlush, units.size()) << "the cache held every unit until the flush";
    uint64_t failing = 0;
    for (uint64_t lbn : units)
        failing += lbn * s.LbnSize >= (uint64_t{1} << 30) ? 1 : 0;
    EXPECT_EQ(e.Run.Counters.Count(ClusterState::CompareError), failing);
}
