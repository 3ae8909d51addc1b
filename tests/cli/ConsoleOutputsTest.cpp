// The console's outputs under stress: closed standard streams, signals, pipes without a reader,
// full media, and log names that are not ordinary files. Every line reported must be in the log
// file and on standard output at once, and nothing may be written where it must not be.

#include "tests/cli/CliProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using clitest::CliResult;
using clitest::RunScript;
using clitest::ShellQuote;
using clitest::WaitForText;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr const char* Started = "Started \"Reading test data\"";
constexpr const char* Aborted = "Aborted \"Reading test data\"";
constexpr const char* Totals = "Total read errors: Fatal=0, Recoverable=0";
// A read test that runs until it is stopped.
constexpr const char* EndlessRead = " /Drive:sim:64m,slow=20 /TestMode:Read /Infinite /Log:run.Log";

class ConsoleOutputs : public testing::Test {
protected:
    testsupport::TempDir Dir;
};

TEST_F(ConsoleOutputs, ClosedStandardOutputNeverReceivesTheLogFile) {
    // A counterfeit drive with a line for every differing LBN: thousands of error lines, far more
    // than any output buffer holds.
    CliResult r;
    RunScript(Dir,
              "$cli /Drive:sim:4m,real=1m /TestMode:Full /NoWriteWarning /AllErrorLines "
              "/Log:run.Log < /dev/null >&- 2> err.txt; echo $? > rc.txt",
              r);
    EXPECT_EQ(r.ExitCode, 10); // fake: standard output on /dev/null took every line
    const std::string log = Dir.Read("run.Log");
    EXPECT_THAT(log, HasSubstr("Comparsion=6144"));
    // A console line (its stamp first) in the log means standard output was the log's descriptor.
    EXPECT_FALSE(std::regex_search(log, std::regex(R"((^|\n)\d{2}:\d{2}:\d{2}\.\d{2} - )")));
}

TEST_F(ConsoleOutputs, StopSignalsEndTheTestWithItsReportAndEveryLineIsWrittenAtOnce) {
    struct Case {
        const char* Signal;
        int ExitCode;
        bool Reported; // the abort report and totals follow
    } const cases[] = {
        // A clean endless test that the user stops has passed.
        {"INT", 0, true},
        {"TERM", 0, true},
        {"HUP", 0, true},
        {"KILL", 137, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Signal);
        std::filesystem::remove(Dir.Path() / "run.Log");
        CliResult r;
        RunScript(Dir,
                  std::string("$cli") + EndlessRead +
                      " < /dev/null > out.txt 2> err.txt & pid=$!; " +
                      WaitForText("run.Log", Started) + WaitForText("out.txt", Started) + "kill -" +
                      c.Signal + " $pid; wait $pid; echo $? > rc.txt",
                  r);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
        const std::string log = Dir.Read("run.Log");
        EXPECT_THAT(log, HasSubstr(Started));
        EXPECT_THAT(r.Out, HasSubstr(Started));
        if (c.Reported) {
            EXPECT_THAT(log, HasSubstr(Aborted));
            EXPECT_THAT(log, HasSubstr(Totals));
            EXPECT_THAT(r.Out, HasSubstr(Totals));
        }
    }
}

TEST_F(ConsoleOutputs, PipeWithoutAReaderStopsTheTestLikeCtrlC) {
    CliResult r;
    RunScript(Dir,
              std::string("( timeout 60 $cli") + EndlessRead +
                  " < /dev/null 2> err.txt; echo $? > rc.txt ) | head -1 > out.txt",
              r);
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    EXPECT_THAT(r.Err, IsEmpty());
    const std::string log = Dir.Read("run.Log");
    EXPECT_THAT(log, HasSubstr(Aborted));
    EXPECT_THAT(log, HasSubstr(Totals));
}

TEST_F(ConsoleOutputs, LogIsAppendedToAndNothingAnotherProgramAddsIsLost) {
    Dir.Write("run.Log", "earlier text without a line break");
    CliResult r;
    RunScript(Dir,
              std::string("$cli") + EndlessRead + " < /dev/null > out.txt 2> err.txt & pid=$!; " +
                  WaitForText("run.Log", Started) +
                  "echo 'a line of another program' >> run.Log; " +
                  WaitForText("out.txt", Started) + "kill -INT $pid; wait $pid; echo $? > rc.txt",
              r);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    const std::string log = Dir.Read("run.Log");
    EXPECT_THAT(log,
                StartsWith("earlier text without a line break\r\n++++++++++++ Start of logging"));
    EXPECT_THAT(log, HasSubstr("\na line of another program\n"));
    EXPECT_THAT(log, HasSubstr(Totals));
}

TEST_F(ConsoleOutputs, LogThatIsNotAnOrdinaryFileIsRefusedBeforeTheTestStarts) {
    std::filesystem::create_directory(Dir.Path() / "folder");
    std::filesystem::create_symlink("/dev/null", Dir.Path() / "device.Log");
    ASSERT_EQ(mkfifo((Dir / "fifo.Log").c_str(), 0600), 0);
    for (const std::string& name :
         {Dir / "folder", Dir / "device.Log", Dir / "fifo.Log", std::string("/dev/full")}) {
        SCOPED_TRACE(name);
        CliResult r;
        RunScript(Dir,
                  "timeout 20 $cli /Drive:sim:1m /TestMode:Read /Log:" + ShellQuote(name) +
                      " < /dev/null > out.txt 2> err.txt; echo $? > rc.txt",
                  r);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_THAT(r.Err, HasSubstr("\"" + name + "\" is not an ordinary file."));
        EXPECT_THAT(r.Out, IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(name + ".Log"));
        std::filesystem::remove(name + ".Log");
    }
}

TEST_F(ConsoleOutputs, OutputThatCannotBeWrittenEndsWithAMessageAndExitCode1) {
    // A test's lines, the drive list, the help asked for and the help shown without a test mode.
    for (const char* args : {"/Drive:sim:1m /TestMode:Read", "/List /Drive:sim:1m", "/Help", ""}) {
        SCOPED_TRACE(args);
        CliResult r;
        RunScript(Dir,
                  std::string("$cli ") + args +
                      " < /dev/null > /dev/full 2> err.txt; echo $? > rc.txt",
                  r);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_THAT(r.Err, StartsWith("Can't write to standard output: "));
    }

    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a full file system for the log needs root";
    // One page of file system: the log's last page has room for the start banner only.
    CliResult full;
    RunScript(Dir,
              "mkdir -p small && unshare -m sh -c 'mount -t tmpfs -o size=4k none small && "
              "head -c 3900 /dev/zero > small/run.Log && echo >> small/run.Log "
              "&& \"$0\" /Drive:sim:1m /TestMode:Read /Log:small/run.Log < /dev/null > out.txt "
              "2> err.txt; echo $? > rc.txt' \"$cli\"",
              full);
    EXPECT_EQ(full.ExitCode, 1);
    EXPECT_THAT(full.Err, HasSubstr("run.Log"));
    EXPECT_THAT(full.Out, HasSubstr(Totals));
}

} // namespace
