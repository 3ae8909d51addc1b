/*
 * Tests lLog, which writes timestamped event lines to a log file between a start banner and a stop
 * banner, and copies LmWarning and LmFatal reports into the file while it exists. Lines reads the
 * file split at CRLF. The regex pieces Date, Time, StartBanner, StopBanner and Stamp match what
 * the log writes. The tests cover the default .Log extension, opening again after an error, the
 * last line before a fatal exit, when reports are copied, and two threads writing at once.
 */
#include "lmlib/lLog.h"

#include "lmlib/LmReport.h"
#include "platform/files.h"
#include "tests/lmlib/LibraryFixture.h"
#include "tests/support/CrLfLines.h"
#include "tests/support/Environment.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Date = "[0-9]{1,2}-[A-Z][a-z]{2}-[0-9]{2}";
const std::string Time = "[0-9]{2}:[0-9]{2}:[0-9]{2}";
// A banner is twelve '+' or '-' signs around the start or stop text with its date and time.
const std::string StartBanner = "\\+{12} Start of logging " + Date + " at " + Time + " \\+{12}";
const std::string StopBanner = "-{12}  Stop of logging " + Date + " at " + Time + " -{12}";
// The date is padded to 9 characters with a blank.
const std::string Stamp = "(?: [1-9]|[1-3][0-9])-[A-Z][a-z]{2}-[0-9]{2}  " + Time;

class LLog : public LibraryTest {
protected:
    std::vector<std::string> Lines(const std::string& name) {
        return testsupport::CrLfLines(Dir.Read(name));
    }

    testsupport::TempDir Dir;
};

bool Matches(const std::string& line, const std::string& pattern) {
    return std::regex_match(line, std::regex(pattern));
}

TEST_F(LLog, BannersFrameTheEventLines) {
    Dir.Write("run.Log", "earlier\r\n");
    {
        // A name without an extension gets .Log, and the old content of the file stays before the
        // start banner.
        lLog log((Dir / "run").c_str());
        EXPECT_STREQ((Dir / "run.Log").c_str(), log.GetName().CStr());
        log.Log(lLog::KindInfo, "Started\r\n");
        log.Log(lLog::KindDebug, "two\nparts\r");
        log.Log(lLog::KindInfo, "");
        EXPECT_EQ(0u, log.GetLastError());
    }
    const auto lines = Lines("run.Log");
    ASSERT_EQ(7u, lines.size());
    EXPECT_EQ("earlier", lines[0]);
    EXPECT_TRUE(Matches(lines[1], StartBanner)) << lines[1];
    EXPECT_TRUE(Matches(lines[2], Stamp + " i Started")) << lines[2];
    // A trailing CR, LF or CRLF is dropped from the text, but an LF inside it stays, so that line
    // holds "two\nparts".
    EXPECT_TRUE(Matches(lines[3], Stamp + " d two\nparts")) << lines[3];
    EXPECT_TRUE(Matches(lines[4], Stamp + " i ")) << lines[4];
    EXPECT_TRUE(Matches(lines[5], StopBanner)) << lines[5];
    // Each stop banner is followed by an empty line.
    EXPECT_EQ("", lines[6]);
}

TEST_F(LLog, TwoLogsInARowGiveTwoBannerPairs) {
    for (int i = 0; i < 2; ++i) {
        // A .txt name is kept as given. Each run adds start banner, event, stop banner and empty
        // line, 4 lines per run.
        lLog log((Dir / "twice.txt").c_str());
        log.Log(lLog::KindInfo, ("run " + std::to_string(i)).c_str());
    }
    const auto lines = Lines("twice.txt");
    ASSERT_EQ(8u, lines.size());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Matches(lines[4 * i], StartBanner));
        EXPECT_TRUE(Matches(lines[4 * i + 1], Stamp + " i run " + std::to_string(i)));
        EXPECT_TRUE(Matches(lines[4 * i + 2], StopBanner));
        EXPECT_EQ("", lines[4 * i + 3]);
    }
}

TEST_F(LLog, AFileErrorIsRecordedAndTheNextLineOpensTheFileAgain) {
    const std::string name = Dir / "later/run.Log";
    // The constructor fails to append, because the folder is missing, and records the error.
    lLog log(name.c_str());
    EXPECT_EQ(static_cast<std::uint32_t>(platform::kErrPathNotFound), log.GetLastError());
    const lString expected = "Could not append to the file \"" + lString(name.c_str()) + "\" -- " +
                             LmSysErrText(platform::kErrPathNotFound);
    EXPECT_STREQ(expected.CStr(), log.GetErrorText().CStr());

    fs::create_directory(Dir / "later");
    log.Log(lLog::KindInfo, "after the folder appeared");
    log.Flush();
    // The error stays for the owner to see; the line reached the file.
    EXPECT_EQ(static_cast<std::uint32_t>(platform::kErrPathNotFound), log.GetLastError());
    const auto lines = Lines("later/run.Log");
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(Matches(lines[0], Stamp + " i after the folder appeared"));
}

// Runs in a child: a fatal report while the log is open.
[[noreturn]] void FailWhileLogging(const std::string& name) {
    // LmFatal must end the process with code 2 after its report is written to the open log.
    lLog log(name.c_str());
    log.Log(lLog::KindInfo, "before");
    LmFatal("the device went away");
}

TEST_F(LLog, AFatalReportIsTheLastLineOfTheFile) {
    // The death test runs again in a fresh process, which must write into this test's
    // directory: hand the name over in the environment it inherits.
    constexpr const char* Shared = "DREVANTA_TEST_FATAL_LOG";
    SetEnvironmentUnlessSet(Shared, (Dir / "fatal.Log").c_str());
    const std::string name = std::getenv(Shared);
    EXPECT_EXIT(FailWhileLogging(name), testing::ExitedWithCode(2), "the device went away");
    UnsetEnvironment(Shared);
    const auto lines = Lines("fatal.Log");
    ASSERT_EQ(3u, lines.size());
    EXPECT_TRUE(Matches(lines[0], StartBanner));
    EXPECT_TRUE(Matches(lines[1], Stamp + " i before"));
    EXPECT_TRUE(Matches(lines[2], Stamp + " ! .*")) << lines[2];
    // The first 22 characters are the 9-character date, two blanks, the 8-character time and " !
    // "; the report text follows.
    EXPECT_EQ(ProgramName() + " -- *Fatal* - the device went away", lines[2].substr(22));
}

TEST_F(LLog, ReportsAreCopiedOnlyWhileALogExists) {
    {
        lLog log((Dir / "w.Log").c_str());
        LmWarning("first");
        LmWarning("second");
    }
    LmWarning("after the log");
    const auto lines = Lines("w.Log");
    // Only the warnings given while the log exists are copied. The file has start banner, two
    // warnings, stop banner and empty line, 5 lines in all.
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ(ProgramName() + " -- *Warning* - first", lines[1].substr(22));
    EXPECT_EQ(ProgramName() + " -- *Warning* - second", lines[2].substr(22));
    // Destroying the log clears the output hook.
    EXPECT_EQ(nullptr, LmLib::State()->OutputHook.load());
}

// Event lines from one thread, flushes and reports from others: every line arrives whole and
// the lines of each thread keep their order.
TEST_F(LLog, TwoThreadsNeverInterleave) {
    constexpr int PerThread = 2000;
    {
        lLog log((Dir / "threads.Log").c_str());
        std::thread writer([&] {
            for (int i = 0; i < PerThread; ++i)
                log.Log(lLog::KindInfo, ("A " + std::to_string(i)).c_str());
        });
        std::thread other([&] {
            for (int i = 0; i < PerThread; ++i) {
                log.Log(lLog::KindDebug, ("B " + std::to_string(i)).c_str());
                if (i % 100 == 0) {
                    log.Flush();
                    LmWarning(("C " + std::to_string(i)).c_str());
                }
            }
        });
        writer.join();
        other.join();
    }
    const auto lines = Lines("threads.Log");
    // 2000 lines from each thread, one warning for every hundredth B line (20), and start banner,
    // stop banner and empty line: 4023 in all.
    ASSERT_EQ(2u * PerThread + PerThread / 100 + 3, lines.size());
    int nextA = 0;
    int nextB = 0;
    int nextC = 0;
    const std::regex event(Stamp + " (?:[id] ([AB]) ([0-9]+)|! .* - C ([0-9]+))");
    // The loop skips the start banner and the last two lines, the stop banner and the empty line.
    for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, event)) << lines[i];
        if (m[3].matched) {
            EXPECT_EQ(nextC, std::stoi(m[3]));
            nextC += 100;
        } else {
            // A and B keep separate counters, because only the order within each thread is fixed.
            // The warnings come every 100 B lines, so C steps by 100.
            int& next = m[1] == "A" ? nextA : nextB;
            EXPECT_EQ(next++, std::stoi(m[2]));
        }
    }
    EXPECT_EQ(PerThread, nextA);
    EXPECT_EQ(PerThread, nextB);
}

} // namespace
