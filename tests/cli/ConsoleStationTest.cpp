// Several drives tested at once by the console program, end to end on simulated drives: each
// drive's lines, files and answer, the one question, Ctrl+C, the summary and the exit code.

#include "cli/ConsoleText.h"
#include "cli/EraseConfirmation.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/Environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

namespace {

using clitest::CliResult;
using clitest::RunCli;
using clitest::ShellQuote;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The log lines of one drive on standard output, without its prefix and stamp.
std::vector<std::string> DriveLines(const std::string& out, const std::string& shortName) {
    const std::regex line(R"(\[)" + shortName + R"(\] \d{2}:\d{2}:\d{2}\.\d{2} - (.*))");
    std::vector<std::string> lines;
    for (const std::string& l : Lines(out))
        if (std::smatch m; std::regex_match(l, m, line))
            lines.push_back(m[1]);
    return lines;
}

// The line after "Result: <class>." of each drive: its headline.
std::map<std::string, std::string> Results(const std::string& out) {
    std::map<std::string, std::string> results;
    const std::regex result(R"(\[(\w+)\] [\d:.]+ - Result: (.*)\.)");
    for (const std::string& l : Lines(out))
        if (std::smatch m; std::regex_match(l, m, result))
            results[m[1]] = m[2];
    return results;
}

// The rows after "Summary:".
std::vector<std::string> SummaryRows(const std::string& out) {
    const std::vector<std::string> lines = Lines(out);
    const auto header = std::find(lines.begin(), lines.end(), "Summary:");
    return header == lines.end() ? std::vector<std::string>{}
                                 : std::vector<std::string>(header + 1, lines.end());
}

class ConsoleStation : public testing::Test {
protected:
    ConsoleStation() { SetEnvironment(StateFolderVariable, Dir.Path().string().c_str()); }

    // Runs the program in the background and sends Ctrl+C once its output holds every text.
    CliResult RunInterrupted(const std::vector<std::string>& args,
                             const std::vector<std::string>& texts) {
        std::string script = clitest::CliCommand(args) + " > out.txt 2> err.txt & pid=$!; ";
        for (const std::string& text : texts)
            script += clitest::WaitForText("out.txt", text);
        script += "kill -INT $pid; wait $pid; echo $? > rc.txt";
        CliResult result;
        clitest::RunScript(Dir, script, result);
        return result;
    }

    testsupport::TempDir Dir;
};

TEST_F(ConsoleStation, EachDriveEndsWithItsVerdictAndTheWorstClassIsTheExitCode) {
    const CliResult r =
        RunCli(Dir, {"/Drive:sim:64m", "/Drive:sim:256m,real=64m", "/Drive:sim:64m,vanish=10m",
                     "/TestMode:Full", "/NoWriteWarning", "/LogDir:" + (Dir / "logs"),
                     "/Report:" + (Dir / "report.json")});
    // Fake is worse than stopped answering, failing would be worse than both.
    EXPECT_EQ(r.ExitCode, 10) << r.Err;
    EXPECT_THAT(r.Err, IsEmpty());
    EXPECT_THAT(
        Results(r.Out),
        ElementsAre(std::pair<const std::string, std::string>("sim1", "good"),
                    std::pair<const std::string, std::string>("sim2", "fake"),
                    std::pair<const std::string, std::string>("sim3", "stopped answering")));
    // Off a terminal every line before the summary is a drive's log line.
    const std::vector<std::string> lines = Lines(r.Out);
    const auto summary = std::find(lines.begin(), lines.end(), "Summary:");
    ASSERT_NE(summary, lines.end());
    const std::regex logLine(R"(\[sim[123]\] \d\d:\d\d:\d\d\.\d\d - .*)");
    for (auto line = lines.begin(); line != summary; ++line)
        EXPECT_TRUE(std::regex_match(*line, logLine)) << *line;
    const std::vector<std::string> rows = SummaryRows(r.Out);
    ASSERT_THAT(rows, SizeIs(3));
    EXPECT_THAT(rows[0], AllOf(StartsWith("sim1  -  Drevanta Simulated disk  Full  0:00:"),
                               HasSubstr("Good: all 67.1 MB stored and read back correctly.")));
    EXPECT_THAT(rows[1], HasSubstr("Fake: this drive says 268.4 MB but stores 67.1 MB"));
    EXPECT_THAT(rows[2], HasSubstr("Stopped answering: "));

    // Each drive's log file and report hold only that drive.
    const std::map<std::string, std::string> drives = {
        {"sim1", "sim:64m 64MB"}, {"sim2", "sim:256m,real=64m"}, {"sim3", "sim:64m,vanish=10m"}};
    for (const auto& [shortName, drive] : drives) {
        SCOPED_TRACE(shortName);
        const std::string log = Dir.Read("logs/" + shortName + ".log");
        EXPECT_THAT(log, HasSubstr("Started \"Writing test data\" for drive " + drive));
        for (const auto& [other, otherDrive] : drives) {
            if (other != shortName) {
                EXPECT_THAT(log, Not(HasSubstr("for drive " + otherDrive + " "))) << other;
            }
        }
        EXPECT_THAT(log, Not(HasSubstr("[sim")));
        // Every line the drive printed is in its file, the answer last among them.
        for (const std::string& line : DriveLines(r.Out, shortName))
            EXPECT_THAT(log, HasSubstr(" - " + line));
        const nlohmann::json report =
            nlohmann::json::parse(Dir.Read("report-" + shortName + ".json"));
        EXPECT_EQ(report["drive"]["name"], drive.substr(0, drive.find(' ')));
    }
}

TEST_F(ConsoleStation, ExitCodeIsTheWorstClassOfTheDrivesThatRan) {
    const struct {
        std::vector<std::string> Drives;
        int ExitCode;
    } cases[] = {
        {{"sim:1m", "sim:2m"}, 0},
        {{"sim:4m,real=1m", "sim:1m"}, 10},
        {{"sim:4m,real=1m", "sim:1m,bad=300-300"}, 11},
        {{"sim:1m,vanish=1m", "sim:1m"}, 12},
        // A drive that cannot be opened is left out; the others decide.
        {{"sim:1m,bad=9-1", "sim:1m"}, 0},
        // Failed to start only when no drive ran.
        {{"sim:1m,bad=9-1", "sim:1m,fail=inquiry"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Drives));
        std::vector<std::string> args = {"/TestMode:Full", "/NoWriteWarning"};
        for (const std::string& drive : c.Drives)
            args.push_back("/Drive:" + drive);
        const CliResult r = RunCli(Dir, args);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
        const bool refused = c.Drives[0].find("bad=9-1") != std::string::npos;
        EXPECT_EQ(r.Err.find("Drive \"sim:1m,bad=9-1\" cannot be used for the test") !=
                      std::string::npos,
                  refused);
    }
}

TEST_F(ConsoleStation, LogFileNameGetsEachDrivesNameBeforeItsExtension) {
    const CliResult r = RunCli(
        Dir, {"/Drive:sim:1m", "/Drive:sim:2m", "/TestMode:Read", "/Log:" + (Dir / "run.log")});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "run.log"));
    EXPECT_THAT(Dir.Read("run-sim1.log"), HasSubstr("for drive sim:1m 1MB"));
    EXPECT_THAT(Dir.Read("run-sim2.log"), HasSubstr("for drive sim:2m 2MB"));
    EXPECT_THAT(Dir.Read("run-sim2.log"), Not(HasSubstr("sim:1m")));
}

// A drive whose commands do not come back keeps neither the others' commands nor their answers
// waiting; Ctrl+C then ends it too.
TEST_F(ConsoleStation, StalledDriveDoesNotHoldUpTheOthers) {
    const CliResult r = RunInterrupted(
        {"/Drive:sim:64m", "/Drive:sim:64m,stall=50000-50000", "/Drive:sim:32m", "/TestMode:Read"},
        {"Good: all 67.1 MB read without an error.", "Good: all 33.5 MB read without an error."});
    const auto results = Results(r.Out);
    EXPECT_EQ(results.at("sim1"), "good");
    EXPECT_EQ(results.at("sim3"), "good");
    ASSERT_EQ(results.count("sim2"), 1u) << r.Out;
    EXPECT_NE(results.at("sim2"), "good");
    // The good drives' answers came while the stalled one still ran, not once it had ended.
    const std::vector<std::string> lines = Lines(r.Out);
    const auto at = [&lines](const std::string& pattern) {
        const std::regex re(pattern);
        return std::find_if(lines.begin(), lines.end(),
                            [&re](const std::string& l) { return std::regex_match(l, re); }) -
               lines.begin();
    };
    const auto stalledEnd = at(R"(\[sim2\] .* - Result: .*)");
    EXPECT_LT(at(R"(\[sim1\] .* - Good: .*)"), stalledEnd);
    EXPECT_LT(at(R"(\[sim3\] .* - Good: .*)"), stalledEnd);
    EXPECT_THAT(SummaryRows(r.Out), SizeIs(3));
    EXPECT_TRUE(r.ExitCode == 12 || r.ExitCode == 14) << r.ExitCode;
}

TEST_F(ConsoleStation, CtrlCStopsEveryDriveWithItsAnswer) {
    const CliResult r =
        RunInterrupted({"/Drive:sim:64m,slow=10", "/Drive:sim:64m,slow=20", "/TestMode:Read"},
                       {"Started \"Reading test data\" for drive sim:64m,slow=10",
                        "Started \"Reading test data\" for drive sim:64m,slow=20"});
    EXPECT_EQ(r.ExitCode, 14) << r.Err;
    for (const std::string shortName : {"sim1", "sim2"}) {
        SCOPED_TRACE(shortName);
        const std::vector<std::string> lines = DriveLines(r.Out, shortName);
        ASSERT_THAT(lines, Not(IsEmpty()));
        EXPECT_THAT(lines, testing::Contains(StartsWith("Aborted \"Reading test data\"")));
        EXPECT_THAT(lines, testing::Contains("Result: stopped."));
        EXPECT_THAT(lines.back(), StartsWith("Next: "));
    }
    EXPECT_THAT(SummaryRows(r.Out), SizeIs(2));
}

// /Drive:removable takes the removable drives of the drive list: never a fixed disk. This machine
// must have none, or the test would read a real drive.
TEST_F(ConsoleStation, RemovableDrivesAreThoseOfTheDriveList) {
    const CliResult list = RunCli(Dir, {"/List"});
    ASSERT_EQ(list.ExitCode, 0);
    if (list.Out != "No flash drive/card found\n")
        GTEST_SKIP() << "this machine has removable drives: " << list.Out;

    const CliResult none = RunCli(Dir, {"/Drive:removable", "/TestMode:Read"});
    EXPECT_EQ(none.ExitCode, 1);
    EXPECT_EQ(none.Err, "No removable drive found.\n");
    EXPECT_THAT(none.Out, IsEmpty());

    const CliResult withSim = RunCli(Dir, {"/Drive:Removable", "/Drive:sim:1m", "/TestMode:Read"});
    EXPECT_EQ(withSim.ExitCode, 0) << withSim.Err;
    EXPECT_THAT(Results(withSim.Out),
                ElementsAre(std::pair<const std::string, std::string>("sim1", "good")));
    EXPECT_THAT(SummaryRows(withSim.Out), SizeIs(1));
}

TEST_F(ConsoleStation, KeysThatDoNotGoTogetherAreKeyErrors) {
    const std::string watchWrites = "/Watch with a test that writes needs /NoWriteWarning: no one "
                                    "is there to answer the erase question.";
    const struct {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{"/Watch", "/TestMode:Full"}, watchWrites},
        {{"/Watch", "/TestMode:Quick", "/Destructive", "/Drive:sim:1m"}, watchWrites},
        {{"/Watch", "/TestMode:Quick", "/Thorough"}, watchWrites},
        {{"/Watch"},
         "The key \"/watch\" applies to a test that /TestMode: starts, and none was given."},
        {{"/Drive:sim:1m", "/Drive:sim:2m", "/TestMode:Read", "/Log:a.log", "/LogDir:logs"},
         "The keys \"/log:\" and \"/logdir:\" both name where the log goes: give one of them."},
        {{"/List", "/LogDir:logs"},
         "The key \"/logdir:\" applies to a test that /TestMode: starts, and none was given."},
        {{"/Drive:sim:1m", "/TestMode:Read", "/LogDir:"},
         "The key \"/logdir:\" needs a folder name after the colon."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const CliResult r = RunCli(Dir, c.Args);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_THAT(r.Err, StartsWith(c.Error + "\n\nAvailable command line keys:\n"));
        EXPECT_THAT(r.Out, IsEmpty());
    }
}

// One question names every drive once before any is touched; one answer is for all.
TEST_F(ConsoleStation, EraseQuestionListsEveryDriveOnce) {
    const CliResult r = clitest::RunCliOnTerminal(
        Dir, {"/Drive:sim:1m", "/Drive:sim:2m,serial=Two", "/TestMode:Write"}, 200, {}, "n\n");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_THAT(r.Out, HasSubstr("This test will erase all existing data on each of these "
                                 "drives\r\n\tsim:1m 1MB, \"Drevanta, Simulated disk"));
    EXPECT_THAT(r.Out, HasSubstr("\r\n\tsim:2m,serial=Two 2MB, \"Drevanta, Simulated disk, 1.0, "
                                 "Two\", 512b\r\nDo you want to continue? [y/N] "));
    EXPECT_THAT(r.Out, HasSubstr("Test cancelled: the drives were not erased."));
    EXPECT_THAT(r.Out, Not(HasSubstr("Started")));

    const CliResult script = RunCli(Dir, {"/Drive:sim:1m", "/Drive:sim:2m", "/TestMode:Write"});
    EXPECT_EQ(script.ExitCode, 1);
    EXPECT_EQ(script.Err, ConsoleText(NoTerminalToConfirmText) + "\n");
    EXPECT_THAT(script.Out, IsEmpty());
}

// The rows a terminal was sent: lines, and the parts between the sequences that erase a row.
std::vector<std::string> TerminalRows(std::string bytes) {
    for (const std::string sequence : {"\x1b[A\x1b[K", "\r\x1b[K", "\r\n"})
        for (std::size_t at; (at = bytes.find(sequence)) != std::string::npos;)
            bytes.replace(at, sequence.size(), "\n");
    return Lines(bytes);
}

// On a terminal each drive has a live line below the log lines, redrawn in place and never wider
// than the terminal; a dumb terminal, which cannot go up a row, gets one line for all.
TEST_F(ConsoleStation, LiveLinesOnATerminal) {
    const int columns = 60;
    const std::vector<std::string> args = {"/Drive:sim:64m,speed=200", "/Drive:sim:32m,speed=200",
                                           "/TestMode:Read"};
    const CliResult r = clitest::RunCliOnTerminal(Dir, args, columns);
    EXPECT_EQ(r.ExitCode, 0);
    std::map<std::string, std::vector<std::string>> live;
    for (const std::string& row : TerminalRows(r.Out)) {
        if (std::smatch m; std::regex_search(row, m, std::regex(R"(^-  (sim\d)  )"))) {
            live[m[1]].push_back(row);
            EXPECT_LE(row.size(), static_cast<std::size_t>(columns - 1)) << row;
        }
    }
    for (const std::string shortName : {"sim1", "sim2"}) {
        SCOPED_TRACE(shortName);
        EXPECT_THAT(live[shortName], testing::Contains(HasSubstr("  Reading test data  ")));
        EXPECT_THAT(live[shortName], testing::Contains(HasSubstr("  Good: all ")));
    }
    // The summary stands below the last live lines, which were taken away first.
    EXPECT_THAT(r.Out, HasSubstr("\r\x1b[K\x1b[A\x1b[KSummary:\r\n"));

    const CliResult dumb = clitest::RunCliOnTerminal(Dir, args, columns, "export TERM=dumb;");
    EXPECT_EQ(dumb.ExitCode, 0);
    EXPECT_EQ(dumb.Out.find('\x1b'), std::string::npos);
    EXPECT_TRUE(std::regex_search(dumb.Out, std::regex(R"(sim1 \d+% \| sim2 (\d+%|-))")))
        << dumb.Out;
    EXPECT_THAT(dumb.Out, HasSubstr("sim1 Good | sim2 Good"));
}

TEST_F(ConsoleStation, WatchTestsEachDriveThatAppearsOncePerAppearance) {
    if (std::system("[ \"$(id -u)\" = 0 ] && command -v losetup > /dev/null && "
                    "[ -e /dev/loop-control ]") != 0)
        GTEST_SKIP() << "attaching a loop device needs root and losetup";
    // Another size the second time: a drive detached and attached between two looks at the list
    // is only seen as new when it differs.
    Dir.Write("one.img", std::string(1 << 20, '\0'));
    Dir.Write("two.img", std::string(2 << 20, '\0'));
    const std::string first = "Good: all 1.0 MB read without an error.";
    const std::string second = "Good: all 2.0 MB read without an error.";
    const std::string script =
        clitest::CliCommand({"/Watch", "/AllDiskTypes", "/TestMode:Read", "/Mult"}) +
        " > out.txt 2> err.txt & pid=$!; " +
        clitest::WaitForText("err.txt", "Watching for drives") +
        "loop=$(losetup -f --show one.img) || exit 1; " + clitest::WaitForText("out.txt", first) +
        "losetup -d $loop; loop=$(losetup -f --show two.img) || exit 1; " +
        clitest::WaitForText("out.txt", second) +
        "losetup -d $loop; kill -INT $pid; wait $pid; echo $? > rc.txt";
    CliResult r;
    ASSERT_EQ(clitest::RunScript(Dir, script, r), 0) << r.Err;
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // Each test's headline in its answer and on a line of its own, and its summary row.
    const std::vector<std::string> lines = Lines(r.Out);
    const std::vector<std::string> rows = SummaryRows(r.Out);
    for (const std::string& headline : {first, second}) {
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) {
                                    return std::regex_match(l, std::regex(R"(\[loop\d+\] .*)")) &&
                                           l.substr(l.find(' ') + 1) == headline;
                                }),
                  1)
            << headline;
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [&](const std::string& row) {
                                    return row.find(headline) != std::string::npos;
                                }),
                  1)
            << headline;
    }
}

} // namespace
