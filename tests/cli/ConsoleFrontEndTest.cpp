// The console program end to end on simulated drives: what it prints, in which order, with
// which stamps, and its exit codes.

#include "cli/ConsoleKeys.h"
#include "cli/ConsoleText.h"
#include "cli/EraseConfirmation.h"
#include "engine/TestType.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/Environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

using clitest::CliResult;
using clitest::RunCli;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

constexpr const char* Banner =
    "-------------------------------- New test process started --------------------------------";
constexpr const char* ReadingStarted = "Started \"Reading test data\" for drive ";
constexpr const char* SimIdentity = R"(, "Drevanta, Simulated disk, 1\.0, [0-9A-F]{16}", 512b)";

// Index of the first line matching pattern at or after from, or -1.
int Find(const std::vector<std::string>& lines, const std::string& pattern, int from = 0) {
    const std::regex re(pattern);
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (std::regex_match(lines[i], re))
            return i;
    return -1;
}

// Every pattern matches a line, each after the previous one.
void ExpectInOrder(const std::vector<std::string>& lines,
                   const std::vector<std::string>& patterns) {
    int at = 0;
    for (const std::string& pattern : patterns) {
        const int found = Find(lines, pattern, at);
        ASSERT_GE(found, 0) << "no line matching " << pattern << " after line " << at;
        at = found + 1;
    }
}

int CountMatching(const std::vector<std::string>& lines, const std::string& pattern) {
    const std::regex re(pattern);
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return std::regex_match(l, re); }));
}

std::string Quoted(const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.()|*+?\[\]{}^$\\])"), R"(\$&)");
}

class ConsoleFrontEnd : public testing::Test {
protected:
    // A quick check on a drive that goes away leaves an undo file: never in the user's folder.
    ConsoleFrontEnd() { SetEnvironment(StateFolderVariable, Dir.Path().string().c_str()); }

    testsupport::TempDir Dir;
};

TEST_F(ConsoleFrontEnd, FullTestOfAGoodDriveCompletesBothPassesWithStampedLinesAndExitCode0) {
    const CliResult r = RunCli(Dir, {"/Drive:sim:1m", "/TestMode:Full", "/NoWriteWarning"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_THAT(r.Err, IsEmpty());
    const std::string drive = "sim:1m 1MB" + std::string(SimIdentity);
    const auto lines = r.LogLines();
    ExpectInOrder(lines, {Quoted(Banner), R"(Started "Writing test data" for drive )" + drive,
                          Quoted(R"(Drive: "Drevanta" "Simulated disk" "1.0")"),
                          R"(Completed "Writing test data" for drive )" + drive,
                          R"(Tested total 1\.000MB in 0:00:0\d with +\d+\.\d{3}MB/s)",
                          Quoted("Total write errors: Fatal=0, Recoverable=0"),
                          R"(Started "Reading and comparing data" for drive )" + drive,
                          R"(Completed "Reading and comparing data" for drive )" + drive,
                          R"(Tested total 1\.000MB in .*)",
                          Quoted("Total errors: Read fatal=0, Read recoverable=0; Write fatal=0, "
                                 "Write recoverable=0; Comparsion=0"),
                          Quoted("Result: good.")});
    // Off a terminal there is no live status line: every line is a log line with its stamp.
    const std::regex stamped(R"(\d{2}:\d{2}:\d{2}\.\d{2} - .*)");
    std::istringstream out(r.Out);
    for (std::string line; std::getline(out, line);)
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    // The plain answer's headline, sentence and next step follow the result.
    EXPECT_EQ(lines.size(), 14u);
}

TEST_F(ConsoleFrontEnd, CounterfeitDriveGivesARunPerLapAVerdictAndExitCode10) {
    // Claims 4 MiB, keeps 1 MiB: the last MiB written survives, the first three read it back.
    const CliResult r = RunCli(Dir, {"/Drive:sim:4m,real=1m", "/TestMode:Full", "/NoWriteWarning"});
    EXPECT_EQ(r.ExitCode, 10);
    const auto lines = r.LogLines();
    ExpectInOrder(
        lines,
        {Quoted("! Error in data at LBN = 0 (Off: 0h): expected 00000000h, encountered 00C00000h."),
         Quoted("! Error in data at LBN = 0..2047 (2048 LBNs): they hold the data of LBN = "
                "6144..8191."),
         Quoted("! Error in data at LBN = 2048 (Off: 0h): expected 00400000h, encountered "
                "00C00000h."),
         Quoted("! Error in data at LBN = 2048..4095 (2048 LBNs): they hold the data of LBN = "
                "6144..8191."),
         Quoted("! Error in data at LBN = 4096..6143 (2048 LBNs): they hold the data of LBN = "
                "6144..8191."),
         Quoted("Total errors: Read fatal=0, Read recoverable=0; Write fatal=0, Write "
                "recoverable=0; Comparsion=6144"),
         Quoted("Verdict: 2048 of 8192 LBNs compared (1.000MB of 4.000MB) kept their data; 6144 "
                "LBNs hold the data of other LBNs: the addresses wrap every 2048 LBNs (1.000MB), "
                "good data only in LBN = 6144..8191."),
         Quoted("Result: fake.")});
    EXPECT_EQ(CountMatching(lines, "! .*"), 6);

    // Every differing LBN on a line of its own, as the whole log of them used to be.
    const CliResult all = RunCli(
        Dir, {"/Drive:sim:4m,real=1m", "/TestMode:Full", "/NoWriteWarning", "/AllErrorLines"});
    EXPECT_EQ(all.ExitCode, 10);
    const auto every = all.LogLines();
    EXPECT_EQ(CountMatching(every, R"(! Error in data at LBN = \d+ \(Off: 0h\): .*)"), 6144);
    EXPECT_EQ(CountMatching(every, "! .*"), 6144);
    EXPECT_EQ(Find(every, R"(! Error in data at LBN = 6144 .*)"), -1);
    EXPECT_EQ(CountMatching(every, "Verdict: .*"), 1);
}

TEST_F(ConsoleFrontEnd, BadAndFlakyBlocksAreReportedWithTheDeviceSentenceAndExitCode11) {
    const CliResult bad =
        RunCli(Dir, {"/Drive:sim:1m,bad=300-300", "/TestMode:Full", "/NoWriteWarning"});
    EXPECT_EQ(bad.ExitCode, 11);
    const std::string sentence =
        R"( -- Could not DevIoCtl::%s (Status = 2/0) drive "sim:1m,bad=300-300" -- Input/output error(5.))";
    auto withOp = [&](const char* op) {
        return std::regex_replace(sentence, std::regex("%s"), op);
    };
    ExpectInOrder(bad.LogLines(),
                  {Quoted("! Write fatal (3/3) error at LBN = 256" + withOp("Write")),
                   Quoted("Total write errors: Fatal=1, Recoverable=0"),
                   Quoted("! Read fatal (3/3) error at LBN = 256" + withOp("Read")),
                   Quoted("Total errors: Read fatal=1, Read recoverable=0; Write "
                          "fatal=1, Write recoverable=0; Comparsion=0"),
                   Quoted("Result: failing.")});
    EXPECT_EQ(CountMatching(bad.LogLines(), "! .*"), 2);

    // A block that needed a second attempt still counts as an error found.
    const CliResult flaky =
        RunCli(Dir, {"/Drive:sim:1m,flaky=300-300x1", "/TestMode:Write", "/NoWriteWarning"});
    EXPECT_EQ(flaky.ExitCode, 11);
    EXPECT_GE(Find(flaky.LogLines(), R"(! Write recoverable \(1/3\) error at LBN = 256 -- .*)"), 0);
}

TEST_F(ConsoleFrontEnd, DriveThatCannotBeOpenedAtTheSecondPassStoppedAnsweringWithExitCode12) {
    // The drive vanishes after the write pass's 1 MiB: the compare pass cannot connect.
    const CliResult r =
        RunCli(Dir, {"/Drive:sim:1m,vanish=1m", "/TestMode:Full", "/NoWriteWarning"});
    EXPECT_EQ(r.ExitCode, 12);
    const auto lines = r.LogLines();
    ExpectInOrder(lines, {Quoted("Total write errors: Fatal=0, Recoverable=0"),
                          R"(Started "Reading and comparing data" for drive .*)",
                          R"(Can't connect to device: .*)", Quoted("Result: stopped answering.")});
    EXPECT_EQ(Find(lines, "Total errors: .*"), -1);
}

// Ctrl+C is how an /Infinite test ends: what it found decides the class and the exit code.
TEST_F(ConsoleFrontEnd, CtrlCStopsAnInfiniteTestWithTheAbortReportAndAnExitCodeOfItsErrors) {
    const CliResult clean =
        RunCli(Dir, {"/Drive:sim:64m", "/TestMode:Read", "/Infinite"}, ReadingStarted);
    EXPECT_EQ(clean.ExitCode, 0) << clean.Err;
    const auto lines = clean.LogLines();
    ExpectInOrder(lines, {R"(Aborted "Reading test data" for drive sim:64m 64MB.*)",
                          R"(Tested total \d+\.\d{3}MB in .*)",
                          Quoted("Total read errors: Fatal=0, Recoverable=0")});
    EXPECT_GE(Find(lines, Quoted("Result: good.")), 0);

    // Stopped once the bad block, the first one read, has been reported.
    const CliResult errors = RunCli(Dir, {"/Drive:sim:64m,bad=0-0", "/TestMode:Read", "/Infinite"},
                                    "! Read fatal (3/3) error at LBN = 0 ");
    EXPECT_EQ(errors.ExitCode, 11) << errors.Err;
    ExpectInOrder(errors.LogLines(), {R"(! Read fatal \(3/3\) error at LBN = 0 .*)",
                                      R"(Aborted "Reading test data" for drive sim:64m,bad=0-0 .*)",
                                      Quoted("Result: failing.")});
}

// An aborted pass logs the same totals as a completed one: the class tells them apart.
TEST_F(ConsoleFrontEnd, ExitCodeAndResultLineNameTheClassOfHowTheTestEnded) {
    struct Case {
        std::string Drive;
        std::string InterruptAt; // Ctrl+C once the output holds this, or none
        int ExitCode;
        std::string EndLine;    // how the pass ended
        std::string ResultLine; // the class, before the plain answer
    } const cases[] = {
        {"sim:64m", "", 0, R"(Completed "Reading test data" for drive sim:64m 64MB.*)",
         "Result: good\\."},
        // Ctrl+C inside a pass that would have completed.
        {"sim:64m,slow=10", ReadingStarted, 14,
         R"(Aborted "Reading test data" for drive sim:64m,slow=10 .*)", "Result: stopped\\."},
        // Ctrl+C while the drive is identified, before the first pass: it ends there.
        {"sim:64m,slow=1000", Banner, 14,
         R"(Stopped while drive sim:64m,slow=1000 .* was being identified: no test was started\.)",
         "Result: stopped\\."},
        {"sim:64k,lbn=510", "", 13,
         R"(Can't test drive sim:64k,lbn=510 .*: 128 LBNs of 510 bytes cannot be tested\.)",
         "Result: inconclusive\\."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Drive);
        const CliResult r = RunCli(Dir, {"/Drive:" + c.Drive, "/TestMode:Read"}, c.InterruptAt);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
        const auto lines = r.LogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_GE(Find(lines, c.EndLine), 0);
        EXPECT_GE(Find(lines, c.ResultLine), 0);
    }
}

// Every test ends with the same few lines in plain words, last: the headline, a sentence or two
// and the next step; a buyer reads the answer without knowing what an LBN is.
TEST_F(ConsoleFrontEnd, EveryTestEndsWithItsPlainAnswer) {
    struct Case {
        std::string Drive;
        std::string Mode;
        std::string InterruptAt; // Ctrl+C once the output holds this, or none
        int ExitCode;
        std::string Headline;
        std::string Sentence; // the first line after the headline
    } const cases[] = {
        {"sim:64m", "Quick", "", 0,
         R"(Good: all 67\.1 MB stored and read back correctly at \d+ places, with [\d.]+ MiB written\.)",
         "The quick check samples the drive; the full test checks every byte."},
        {"sim:64m", "Full", "", 0, R"(Good: all 67\.1 MB stored and read back correctly\.)",
         "Every byte was written with the test pattern and read back unchanged."},
        {"sim:256m,real=64m", "Quick", "", 10,
         R"(Fake: this drive says 268\.4 MB but stores 67\.1 MB \(64 MiB\)\.)",
         "Past the first 67.1 MB it writes over its own start, so files written there destroy "
         "others."},
        {"sim:256m,real=64m", "Full", "", 10,
         R"(Fake: this drive says 268\.4 MB but stores 67\.1 MB \(64 MiB\)\.)",
         "Past the first 67.1 MB it writes over its own start, so files written there destroy "
         "others."},
        {"sim:256m,real=64m,lost=zeros", "Quick", "", 10,
         R"(Fake: this drive says 268\.4 MB but stores 67\.1 MB \(64 MiB\)\.)",
         "Files written past the first 67.1 MB are lost."},
        {"sim:256m,real=64m,lost=ff", "Full", "", 10,
         R"(Fake: this drive says 268\.4 MB but stores 67\.1 MB \(64 MiB\)\.)",
         "Files written past the first 67.1 MB are lost."},
        // Two blocks of 64 KiB hold the bad LBNs.
        {"sim:64m,bad=1000-1099", "Full", "", 11,
         R"(Failing: 131\.0 kB at 1 place could not be read back\.)",
         "Files stored there are damaged or lost."},
        {"sim:64m,badwrite=1000-1099", "Full", "", 11,
         R"(Failing: 131\.0 kB at 1 place could not be written\.)",
         "Files stored there are damaged or lost."},
        {"sim:64m,flaky=2000-2009x1", "Read", "", 11,
         R"(Failing: 65\.5 kB at 1 place could be read only after retries\.)",
         "The drive still holds that data, but it is wearing out."},
        {"sim:64m,unburned=5", "Quick", "", 11,
         R"(Failing: \d+ of \d+ places checked did not keep their data\.)",
         "Files stored at such places are damaged or lost."},
        {"sim:256m,vanish=2m", "Quick", "", 12,
         R"(Stopped answering: the drive stopped responding during the quick check\.)",
         "It was unplugged, lost power, or fails under load; a fake drive may stop where its real "
         "memory ends."},
        {"sim:64m,vanish=16m", "Full", "", 12,
         R"(Stopped answering: the drive stopped responding when reading back began\.)",
         "It was unplugged, lost power, or fails under load; a fake drive may stop where its real "
         "memory ends."},
        {"sim:100k", "Quick", "", 13, R"(Inconclusive: the drive could not be tested\.)",
         "The log says why: it could not be opened, took none of the test's writes (a "
         "write-protected card), or its size cannot be tested."},
        {"sim:1g,speed=100", "Quick", R"(Started "Quick check")", 14,
         R"(Stopped by you before the quick check reached its verdict\.)",
         "The drive was not judged."},
        {"sim:64m,slow=10", "Full", R"(Started "Writing test data")", 14,
         R"(Stopped by you after writing [\d.]+ [kM]B of 67\.1 MB\.)",
         "No write failed, but nothing was read back yet, so the data was not checked."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Drive + " " + c.Mode);
        const CliResult r = RunCli(
            Dir, {"/Drive:" + c.Drive, "/TestMode:" + c.Mode, "/NoWriteWarning"}, c.InterruptAt);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
        const auto lines = r.LogLines();
        const int result = Find(lines, "Result: .*");
        ASSERT_GE(result, 0);
        ASSERT_GE(lines.size(), static_cast<std::size_t>(result) + 4);
        EXPECT_TRUE(std::regex_match(lines[result + 1], std::regex(c.Headline)))
            << lines[result + 1];
        EXPECT_EQ(lines[result + 2], c.Sentence);
        EXPECT_THAT(lines.back(), StartsWith("Next: "));
    }
}

TEST_F(ConsoleFrontEnd, SecondCopyIsRefusedByTheSingleInstanceGuardUnlessMult) {
    const std::vector<std::string> running = {"/Drive:sim:64m", "/TestMode:Read", "/Infinite"};
    const CliResult second = RunCli(Dir, {"/Drive:sim:1m", "/TestMode:Read"}, {}, running);
    EXPECT_EQ(second.ExitCode, 2);
    EXPECT_THAT(second.Out + second.Err, HasSubstr("Drevanta -- *Fatal*"));
    EXPECT_EQ(Find(second.LogLines(), Quoted(Banner)), -1);

    const CliResult mult = RunCli(Dir, {"/Mult", "/Drive:sim:1m", "/TestMode:Read"}, {}, running);
    EXPECT_EQ(mult.ExitCode, 0) << mult.Err;

    // A test that writes is refused as a second copy before its erase question comes up.
    const CliResult writer = RunCli(Dir, {"/Drive:sim:1m", "/TestMode:Write"}, {}, running);
    EXPECT_EQ(writer.ExitCode, 2);
    EXPECT_THAT(writer.Out + writer.Err, HasSubstr("Drevanta -- *Fatal*"));
    EXPECT_THAT(writer.Err, Not(HasSubstr(ConsoleText(NoTerminalToConfirmText))));
}

TEST_F(ConsoleFrontEnd, KeysThatEndStartUpPrintTheirTextAndExitCode) {
    const CliResult help = RunCli(Dir, {"-HELP"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_EQ(help.Out, ConsoleText(ConsoleHelpText()) + "\n");

    const CliResult unknown = RunCli(Dir, {"/Foo", "/Drive:sim:1m", "/TestMode:Read"});
    EXPECT_EQ(unknown.ExitCode, 1);
    EXPECT_THAT(unknown.Err,
                StartsWith("Undefined key \"/foo\".\n\nAvailable command line keys:\n"));
    EXPECT_THAT(unknown.Out, IsEmpty());

    const CliResult mode = RunCli(Dir, {"/Drive:sim:1m", "/TestMode:Verify"});
    EXPECT_EQ(mode.ExitCode, 1);
    EXPECT_THAT(mode.Err, StartsWith("Undefined test mode \"verify\".\nAvailable modes: \"Read\", "
                                     "\"Write\", \"Full\", \"Quick\".\n\n"));
}

// A key whose work would be left undone says so rather than end with exit code 0 as if done.
TEST_F(ConsoleFrontEnd, KeysThatWouldBeIgnoredAreKeyErrors) {
    const struct {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{"/Drive:sim:1m", "/TestMode:Read", "/Log:"},
         "The key \"/log:\" needs a file name after the colon."},
        {{"/Drive:sim:1m", "/Infinite"},
         "The key \"/infinite\" applies to a test that /TestMode: starts, and none was given."},
        {{"/List", "/INFINITE"},
         "The key \"/infinite\" applies to a test that /TestMode: starts, and none was given."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const CliResult r = RunCli(Dir, c.Args);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_THAT(r.Err, StartsWith(c.Error + "\n\nAvailable command line keys:\n"));
        EXPECT_THAT(r.Out, IsEmpty());
    }
}

// The quick check's keys with another test mode: refused before the drive is touched, so that a
// script does not believe it changed that test.
// The quick check's exit code is its verdict: a drive with one scattered bad unit is still good,
// one with more is failing, a counterfeit is fake, and a drive that takes no write or is too
// small to sample is not judged.
TEST_F(ConsoleFrontEnd, QuickCheckExitsWithItsVerdict) {
    const struct {
        std::string Drive;
        int ExitCode;
        std::string Line;
    } cases[] = {
        {"sim:8m", 0, "Verdict: good, 8\\.000MB usable, .*"},
        {"sim:8m,unburned=50", 11,
         "Verdict: failing, [1-9][0-9]* of [0-9]+ units \\([0-9.]+ %\\) did not keep their data, "
         ".*"},
        {"sim:64m,real=16m,lost=zeros", 10, "Verdict: fake, 16\\.000MB usable, .*"},
        {"sim:8m,fail=write:system", 13, "None of the units could be written: .*"},
        {"sim:1m", 13, "Can't run a quick check on drive sim:1m .*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Drive);
        const CliResult r =
            RunCli(Dir, {"/Drive:" + c.Drive, "/TestMode:Quick", "/NoWriteWarning"});
        EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
        EXPECT_GE(Find(r.LogLines(), c.Line), 0) << r.Out;
    }
}

TEST_F(ConsoleFrontEnd, QuickCheckKeysWithAnotherTestModeAreKeyErrors) {
    const std::pair<const char*, const char*> keys[] = {{"/Destructive", "/destructive"},
                                                        {"-THOROUGH", "/thorough"}};
    for (const auto& [key, shown] : keys) {
        const CliResult r =
            RunCli(Dir, {"/Drive:sim:1m", key, "/TestMode:Write", "/NoWriteWarning"});
        EXPECT_EQ(r.ExitCode, 1) << key;
        EXPECT_THAT(r.Err, StartsWith("The key \"" + std::string(shown) +
                                      "\" applies to the quick check only, not to test mode "
                                      "\"Write\".\n\nAvailable command line keys:\n"))
            << key;
        EXPECT_THAT(r.Out, IsEmpty()) << key;
    }
}

// A quick check that puts the data back does not claim to erase the drive; a destructive one asks
// the erase question. Either way "n" ends the program before anything is written.
TEST_F(ConsoleFrontEnd, QuickCheckAsksInItsOwnWordsUnlessDestructive) {
    const std::string erase = "This test will erase all existing data on the drive";
    const std::string quick = "The quick check writes to sampled places on the drive";
    for (const bool destructive : {false, true}) {
        SCOPED_TRACE(destructive ? "destructive" : "keeping the data");
        std::vector<std::string> args = {"/Drive:sim:4m", "/TestMode:Quick"};
        if (destructive)
            args.push_back("/Destructive");
        const CliResult r = clitest::RunCliOnTerminal(Dir, args, 200, {}, "n\n");
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_THAT(r.Out, HasSubstr(destructive ? erase : quick));
        EXPECT_THAT(r.Out, Not(HasSubstr(destructive ? quick : erase)));
        EXPECT_THAT(r.Out, HasSubstr("Test cancelled: the drive was not erased."));
        EXPECT_THAT(r.Out, Not(HasSubstr("Started")));
    }
}

// Ctrl+D at the question: the answer stands on a line of its own, not beside the question.
TEST_F(ConsoleFrontEnd, EndOfInputAtTheEraseQuestionCancelsOnALineOfItsOwn) {
    const CliResult r = clitest::RunCliOnTerminal(Dir, {"/Drive:sim:1m", "/TestMode:Write"}, 200);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_THAT(r.Out, HasSubstr("Do you want to continue? [y/N] \r\nTest cancelled: the drive "
                                 "was not erased.\r\n"));
    EXPECT_THAT(r.Out, Not(HasSubstr("Started")));
}

TEST_F(ConsoleFrontEnd, HelpKeysOfTheConsoleHabit) {
    for (const char* key : {"--help", "-h", "--HELP"}) {
        const CliResult r = RunCli(Dir, {key, "/Drive:sim:1m", "/TestMode:Read"});
        EXPECT_EQ(r.ExitCode, 0) << key;
        EXPECT_EQ(r.Out, ConsoleText(ConsoleHelpText()) + "\n") << key;
    }
}

// A script's slip must not run a test other than the one it asked for, nor none with exit code 0.
// The runtime library's command line ends at an empty argument and drops the rest.
TEST_F(ConsoleFrontEnd, ArgumentsThatAreNotKeysAreKeyErrors) {
    const std::string notAKey = "\" is not a key: a key starts with \"/\" or \"-\".\n\n";
    const struct {
        std::vector<std::string> Args;
        std::string Argument;
    } cases[] = {
        {{"sdb", "/Drive:sim:1m", "/TestMode:Read"}, "sdb"},
        {{"/Drive:sim:1m", "/TestMode:Read", ""}, ""},
        {{"/Drive:sim:1m", "", "/TestMode:Read"}, ""},
        {{"", "/Help"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const CliResult r = RunCli(Dir, c.Args);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_THAT(r.Err, StartsWith("Argument \"" + c.Argument + notAKey +
                                      "Available command line keys:\n"));
        EXPECT_THAT(r.Out, IsEmpty());
    }
}

TEST_F(ConsoleFrontEnd, DebugTracesTheDriveProbeToStandardErrorWithoutALogFile) {
    const CliResult r = RunCli(Dir, {"/Debug", "/List", "/Drive:sim:1m"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_THAT(r.Err,
                HasSubstr("Removable sim:1m, Detected, 2048:512, \"Drevanta, Simulated disk"));
    EXPECT_THAT(r.Out, Not(HasSubstr("Detected")));

    // With a log file the trace goes there only.
    const CliResult logged =
        RunCli(Dir, {"/Debug", "/List", "/Drive:sim:1m", "/Log:" + (Dir / "debug.log")});
    EXPECT_THAT(logged.Err, IsEmpty());
    EXPECT_THAT(Dir.Read("debug.log"), HasSubstr("Removable sim:1m, Detected"));
}

TEST_F(ConsoleFrontEnd, WithoutADriveItNamesTheSimulatedDemoDrive) {
    const CliResult r = RunCli(Dir, {"/TestMode:Full"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_THAT(r.Err, StartsWith("Can't start testing without non-empty drive name,\nwhich "
                                  "defines by \"/Drive\" key.\n"));
    EXPECT_THAT(r.Err,
                HasSubstr("drevanta-cli /Drive:" + std::string(DemoDriveName) + " /TestMode:Full"));
    EXPECT_THAT(r.Out, IsEmpty());
}

// Every test type, by its mode word: one that writes is refused before anything runs, the others
// are never asked about.
TEST_F(ConsoleFrontEnd, WriteTestWithoutTerminalOrNoWriteWarningIsRefusedBeforeAnythingRuns) {
    for (uint32_t type = 0; type < TestTypeCount; ++type) {
        const std::string mode = TestTypeRows[type].ModeWord;
        const CliResult r = RunCli(Dir, {"/Drive:sim:1m", "/TestMode:" + mode});
        if (TestTypeWritesToDrive(type)) {
            EXPECT_EQ(r.ExitCode, 1) << mode;
            EXPECT_EQ(r.Err, ConsoleText(NoTerminalToConfirmText) + "\n") << mode;
            EXPECT_THAT(r.Out, IsEmpty()) << mode;
        } else {
            EXPECT_EQ(r.ExitCode, 0) << mode << ": " << r.Err;
        }
    }
}

// Without a terminal nobody can agree to unmount: the test is refused naming the mount points,
// before the erase question; /Unmount agrees in a script.
TEST_F(ConsoleFrontEnd, MountedDriveIsRefusedWithoutTerminalAndTestedWithUnmount) {
    const std::string drive = "sim:1m,mounted=/media/user/STICK,mounted=/media/user/Data";
    const CliResult refused = RunCli(Dir, {"/Drive:" + drive, "/TestMode:Full"});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_EQ(refused.Err, "Drive " + drive +
                               " has mounted partitions: /media/user/STICK, /media/user/Data; "
                               "there is no terminal to ask on: give /Unmount to unmount them "
                               "and test.\n");
    EXPECT_THAT(refused.Out, IsEmpty());

    const CliResult tested =
        RunCli(Dir, {"/Drive:" + drive, "/TestMode:Full", "/NoWriteWarning", "/UNMOUNT"});
    EXPECT_EQ(tested.ExitCode, 0) << tested.Err;
    EXPECT_THAT(tested.Out, HasSubstr("Completed \"Reading and comparing data\""));
}

// What to do comes first; the device's own sentence follows.
TEST_F(ConsoleFrontEnd, DriveThatDoesNotAnswerIsRefusedWithTheDeviceSentence) {
    const CliResult r = RunCli(Dir, {"/Drive:sim:1m,fail=inquiry", "/TestMode:Read"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_THAT(r.Err, StartsWith("Drive \"sim:1m,fail=inquiry\" cannot be used for the test; "
                                  "drevanta-cli /List shows the drives that can.\nCould not "
                                  "DevIoCtl::GetCaps"));
    EXPECT_THAT(r.Out, IsEmpty());
}

TEST_F(ConsoleFrontEnd, DriveThatCannotBeOpenedIsRefusedWithWhatToChange) {
    const struct {
        std::string Drive;
        std::string Reason;
    } cases[] = {
        {"sim:64m,bad=100-10", "bad=100-10: range end 10 is below its start 100"},
        {"sim:64m,flaky=1-2x0",
         "flaky=1-2x0: the count after 'x' is a number of attempts from 1 to 4294967295"},
        {"/dev/null", "/dev/null is not a block device; only disks can be tested"},
        {"/tmp/disk.img", "only device nodes under /dev can be tested"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(Dir, {"/Drive:" + c.Drive, "/TestMode:Read"});
        EXPECT_EQ(r.ExitCode, 1) << c.Drive;
        EXPECT_EQ(r.Err, "Drive \"" + c.Drive +
                             "\" cannot be used for the test; drevanta-cli /List shows the drives "
                             "that can.\nCould not open drive \"" +
                             c.Drive + "\" -- " + c.Reason + "\n")
            << c.Drive;
        EXPECT_THAT(r.Out, IsEmpty()) << c.Drive;
    }
}

TEST_F(ConsoleFrontEnd, ListShowsTheNamedDriveAsAnEntryOfTheDriveList) {
    const CliResult r = RunCli(Dir, {"/List", "/Drive:sim:2m,lbn=4096,serial=Ab-9"});
    EXPECT_EQ(r.ExitCode, 0);
    const auto lines = r.LogLines();
    ASSERT_GE(lines.size(), 2u);
    // The entry, then who the drive is under it.
    EXPECT_EQ(lines[lines.size() - 2],
              R"(sim:2m,lbn=4096,serial=Ab-9 2MB, "Drevanta, Simulated disk, 1.0, Ab-9", 4096b)");
    EXPECT_EQ(lines.back(), R"(    Drive: "Drevanta" "Simulated disk" "1.0", serial "Ab-9")");
}

TEST_F(ConsoleFrontEnd, ValuesOfDriveAndLogKeepTheirCase) {
    const CliResult r =
        RunCli(Dir, {"/Drive:SIM:1M", "/TestMode:Read", "/LOG:" + (Dir / "Mixed.Case.Log")});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_GE(Find(r.LogLines(), R"(Started "Reading test data" for drive SIM:1M 1MB, .*)"), 0);
    ASSERT_TRUE(std::filesystem::exists(Dir.Path() / "Mixed.Case.Log"));
    const std::string log = Dir.Read("Mixed.Case.Log");
    EXPECT_THAT(log, HasSubstr(" i " + std::string(R"(00:00:)")));
    EXPECT_THAT(log, HasSubstr(std::string(" - ") + Banner));
    EXPECT_THAT(log, HasSubstr(" - Total read errors: Fatal=0, Recoverable=0"));
}

// One line of a terminal's bytes, split where the live status line is erased ("\r\e[K"):
// every part but the last was drawn and erased again; the last one stays on the screen.
struct TerminalLine {
    std::vector<std::string> Erased;
    std::string Kept;
};

std::vector<TerminalLine> TerminalLines(const std::string& bytes) {
    const std::string erase = "\r\x1b[K";
    std::vector<TerminalLine> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        TerminalLine split;
        for (std::size_t at; (at = line.find(erase)) != std::string::npos;) {
            split.Erased.push_back(line.substr(0, at));
            line.erase(0, at + erase.size());
        }
        split.Kept = line;
        lines.push_back(split);
    }
    return lines;
}

// A status line wider than the terminal wraps, and erasing it then leaves its first rows behind.
// The log file is cut short by a file size limit, so its error comes to standard error in the
// middle of the test, while a status line is shown (a line for every differing LBN fills it).
TEST_F(ConsoleFrontEnd, StatusLineFitsTheTerminalAndAnErrorStartsOnALineOfItsOwn) {
    const std::regex logLine(R"(\d{2}:\d{2}:\d{2}\.\d{2} - .*)");
    const std::string fileError = "Could not write to the file";
    for (const int columns : {40, 64}) {
        SCOPED_TRACE(columns);
        const CliResult r = clitest::RunCliOnTerminal(
            Dir,
            {"/Drive:sim:4m,real=1m", "/TestMode:Full", "/NoWriteWarning", "/AllErrorLines",
             "/Log:" + (Dir / ("cut" + std::to_string(columns) + ".log"))},
            columns, "ulimit -f 8; trap '' XFSZ;");
        EXPECT_EQ(r.ExitCode, 1);
        int statusLines = 0;
        int errorLines = 0;
        std::vector<std::string> tooWide; // status lines that wrapped
        std::vector<std::string> stray;   // kept lines that are neither a log line nor the error
        for (const TerminalLine& line : TerminalLines(r.Out)) {
            for (const std::string& status : line.Erased) {
                statusLines += status.empty() ? 0 : 1;
                if (status.size() > static_cast<std::size_t>(columns))
                    tooWide.push_back(status);
            }
            if (line.Kept.rfind(fileError, 0) == 0)
                ++errorLines;
            else if (!line.Kept.empty() && !std::regex_match(line.Kept, logLine))
                stray.push_back(line.Kept);
        }
        EXPECT_GT(statusLines, 0);
        EXPECT_THAT(tooWide, IsEmpty()) << tooWide.size() << " too wide, the first: " << tooWide[0];
        EXPECT_THAT(stray, IsEmpty()) << stray.size() << " stray, the first: " << stray[0];
        EXPECT_EQ(errorLines, 1);
    }
}

// What a terminal that heeds only the carriage return shows of one line of bytes: text after a
// "\r" writes over the row from its start. Trailing blanks are dropped.
std::string ShownRow(const std::string& bytes) {
    std::string row;
    std::size_t column = 0;
    for (const char c : bytes) {
        if (c == '\r') {
            column = 0;
            continue;
        }
        if (column < row.size())
            row[column] = c;
        else
            row += c;
        ++column;
    }
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// A dumb terminal takes no escape sequence: the live line is written over with spaces, and no
// row of it is left among the log lines.
TEST_F(ConsoleFrontEnd, DumbTerminalGetsTheLiveLineWithoutEscapeSequences) {
    const CliResult r = clitest::RunCliOnTerminal(
        Dir, {"/Drive:sim:4m,real=1m", "/TestMode:Full", "/NoWriteWarning", "/AllErrorLines"}, 64,
        "export TERM=dumb;");
    EXPECT_EQ(r.ExitCode, 10);
    EXPECT_EQ(r.Out.find('\x1b'), std::string::npos);
    const std::regex blanked("\r +\r");
    EXPECT_NE(std::distance(std::sregex_iterator(r.Out.begin(), r.Out.end(), blanked),
                            std::sregex_iterator()),
              0)
        << "no live line was drawn";
    const std::regex logLine(R"(\d{2}:\d{2}:\d{2}\.\d{2} - .*)");
    std::vector<std::string> stray;
    std::istringstream in(r.Out);
    for (std::string line; std::getline(in, line);)
        if (const std::string row = ShownRow(line); !row.empty() && !std::regex_match(row, logLine))
            stray.push_back(row);
    EXPECT_THAT(stray, IsEmpty()) << stray.size() << " stray, the first: " << stray[0];
}

// The speeds of every region of a pass over the whole drive. These drives run in real time.
class ConsoleSpeeds : public ConsoleFrontEnd {
protected:
    std::vector<std::string> Test(const std::string& drive, const char* mode,
                                  std::vector<std::string> keys = {}) {
        std::vector<std::string> args = {"/Drive:" + drive, std::string("/TestMode:") + mode,
                                         "/NoWriteWarning"};
        args.insert(args.end(), keys.begin(), keys.end());
        const CliResult r = RunCli(Dir, args);
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        return r.LogLines();
    }
};

// 256 MiB at 40 MiB/s whose LBNs from 50 % to 62.5 % of the drive move at 8: the slow zone is
// named within one region (half a per cent) in both passes. The proportions of 1 GiB with this
// zone at 1048576-1310719, in a quarter of the time.
TEST_F(ConsoleSpeeds, SlowZoneIsNamedForWritingAndReading) {
    const auto lines = Test("sim:256m,speed=40,zone=262144-327679:8", "Full");
    const std::string zone =
        R"(; slow zone (49\.5|50\.0|50\.5)-(62\.0|62\.5|63\.0) % \(GB 0\.1[0-9]{2}-0\.1[0-9]{2}\) at [0-9.]+ MB/s)";
    ExpectInOrder(lines, {R"(Writing: median 4[0-9]\.[0-9] MB/s, minimum .*)" + zone,
                          R"(Completed "Writing test data" for drive .*)",
                          R"(Reading: median 4[0-9]\.[0-9] MB/s, minimum .*)" + zone,
                          R"(Completed "Reading and comparing data" for drive .*)"});
    EXPECT_EQ(CountMatching(lines, ".* fell from .*"), 0);
}

// The first 64 MiB of 256 written at 100 MiB/s, the rest at 25: the fall is named within one
// region (1.3 MB) and both speeds within 10 %. A quarter of the drive at four times the speed, as
// a burst of 256m at 400 on 1g, at speeds a busy test machine keeps.
TEST_F(ConsoleSpeeds, FallAfterABurstGivesWhereAndBothSpeeds) {
    const auto lines = Test("sim:256m,speed=25,burst=64m:100", "Write");
    const std::regex fall(
        R"(Writing fell from ([0-9.]+) MB/s to ([0-9.]+) MB/s after the first ([0-9.]+) GB)");
    std::smatch m;
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return std::regex_match(l, m, fall);
    });
    ASSERT_NE(line, lines.end()) << testing::PrintToString(lines);
    EXPECT_NEAR(std::stod(m[1]), 100 * 1.048576, 10 * 1.048576);
    EXPECT_NEAR(std::stod(m[2]), 25 * 1.048576, 2.5 * 1.048576);
    EXPECT_NEAR(std::stod(m[3]), 0.067108864, 0.0014);
}

TEST_F(ConsoleSpeeds, ClaimedClassIsCheckedOverTheWholeDrive) {
    const struct {
        const char* Drive;
        const char* Line;
    } cases[] = {
        {"sim:512m,speed=25",
         // Nearly all of it: on a busy machine the simulated drive makes up for late wake-ups with
         // a few faster transfers.
         R"(Does not keep V30: (100|9\d)\.\d % of the drive writes slower than 30 MB/s, .*)"},
        {"sim:512m,speed=240",
         R"(Keeps V30: every part of the drive writes at 30 MB/s or faster \(slowest [0-9.]+ MB/s\))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Drive);
        const auto lines = Test(c.Drive, "Write", {"/Class:v30"});
        ExpectInOrder(lines, {R"(Writing: median .*)", c.Line,
                              R"(Completed "Writing test data" for drive .*)"});
    }
}

} // namespace
