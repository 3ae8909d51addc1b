// The command-line keys, the missing-drive notice and the single-instance guard, checked on the
// real program. It runs under a pseudo-terminal (script), so it has a console and writes its
// boxes' texts to standard output. Tests run side by side on one display: a copy under a file
// name of its own per test process keeps its guard (keyed by that name) apart from every other
// copy, and the window is looked for by the started copy's process id, since other tests show
// windows with the same title. The look is repeated: a window another test closes during it
// ends xdotool with an X error.
#include "platform/process.h"
#include "startup/KeysHelp.h"
#include "tests/support/ProgramCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ShellQuote;

class ProgramKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Copy = std::make_unique<testsupport::ProgramCopy>(
            fs::path(platform::ProgramPath()).parent_path() / "../../app/gui/drevanta",
            "drevanta-keys");
    }
    static void TearDownTestSuite() { Copy.reset(); }

    static std::string Command(const std::vector<std::string>& arguments) {
        std::string command = ShellQuote(Copy->Program().string());
        for (const std::string& argument : arguments)
            command += " " + ShellQuote(argument);
        return command;
    }

    // Runs a shell script under a terminal; the terminal's line breaks become "\n".
    static platform::ChildResult RunScript(const std::string& script) {
        platform::ChildResult result =
            platform::RunProgram({"/usr/bin/script", "-qec", script, "/dev/null"});
        std::string text;
        for (char c : result.Output)
            if (c != '\r')
                text += c;
        result.Output = text;
        return result;
    }

    static platform::ChildResult Run(const std::vector<std::string>& arguments) {
        return RunScript(Command(arguments));
    }

    // A shell command that succeeds once the process whose id the shell variable holds shows
    // its window, and fails when none appears within 30 seconds.
    static std::string WindowShown(const std::string& pidVariable) {
        return "timeout 30 sh -c 'until xdotool search --onlyvisible --all --pid \"$0\" --name "
               "\"^Drevanta v\" >/dev/null 2>&1; do sleep 0.2; done' \"$" +
               pidVariable + "\"";
    }

    // Starts the program in the background, waits for its window, runs then, and ends it.
    static platform::ChildResult WithWindow(const std::vector<std::string>& arguments,
                                            const std::string& then = "true") {
        return RunScript(Command(arguments) + " & pid=$!; " + WindowShown("pid") +
                         " && echo WINDOW; " + then + "; kill $pid; wait $pid 2>/dev/null; true");
    }

    static std::string Help(const std::string& message = {}) {
        std::string text = ComposeKeysHelp(message);
        std::string plain;
        for (char c : text)
            if (c != '\r')
                plain += c;
        return plain + "\n";
    }

    static inline std::unique_ptr<testsupport::ProgramCopy> Copy;
};

TEST_F(ProgramKeysTest, HelpKeysShowTheHelpAndEndWithCodeZero) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/Help"}, {"-HELP"}, {"/?"}, {"/help", "/mult"}}) {
        const platform::ChildResult run = Run(args);
        EXPECT_EQ(run.ExitCode, 0) << args[0];
        EXPECT_EQ(run.Output, Help()) << args[0];
    }
}

TEST_F(ProgramKeysTest, KeyErrorsShowTheKeyLowerCasedAndTheHelp) {
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"/Foo"}, "Undefined key \"/foo\"."},
        {{"-Foo"}, "Undefined key \"/foo\"."},
        // A quoted argument keeps its inner blank.
        {{"/Foo Bar"}, "Undefined key \"/foo bar\"."},
        {{"/TestMode:Verify"},
         "Undefined test mode \"verify\".\r\nAvailable modes: \"Read\", \"Write\", \"Full\", "
         "\"Quick\"."},
        {{"E:", "abc", "/Bad"}, "Undefined key \"/bad\"."},
        // The window has a check box instead.
        {{"/Destructive"}, "Undefined key \"/destructive\"."},
        {{"/Thorough", "/TestMode:Full", "/Drive:sim:1m"},
         "The key \"/thorough\" applies to the quick check only, not to test mode \"Full\"."},
    };
    for (const Case& c : cases) {
        const platform::ChildResult run = Run(c.Args);
        EXPECT_EQ(run.ExitCode, 0) << c.Args[0];
        EXPECT_EQ(run.Output, Help(c.Message)) << c.Args[0];
    }
}

TEST_F(ProgramKeysTest, AnEmptyQuotedArgumentEndsTheArguments) {
    const platform::ChildResult run = WithWindow({"/Mult", "", "/Help"});
    EXPECT_EQ(run.Output, "WINDOW\n") << "/Help after the empty argument is never read";
}

TEST_F(ProgramKeysTest, TestModeWithoutDriveTellsSoAndOpensTheWindow) {
    const platform::ChildResult run = WithWindow({"/Mult", "/TestMode:read"});
    EXPECT_EQ(
        run.Output,
        "Can't start testing without non-empty drive name,\nwhich defines by \"/Drive\" key.\n"
        "WINDOW\n");
}

TEST_F(ProgramKeysTest, ASecondCopyIsRefusedUnlessMult) {
    const std::string second = Command({}) + "; echo \"exit $?\"";
    const std::string withMult = Command({"/Mult"}) + " & mult=$!; " + WindowShown("mult") +
                                 " && echo RUNNING; kill $mult; wait $mult 2>/dev/null";
    const platform::ChildResult run = WithWindow({}, second + "; " + withMult);
    EXPECT_EQ(run.Output, "WINDOW\n\nDrevanta -- *Fatal* - Same copy of the Drevanta is "
                          "already/still active\nexit 2\nRUNNING\n");

    // Once the first copy has gone, a copy without /Mult starts again.
    EXPECT_EQ(WithWindow({}).Output, "WINDOW\n");
}

} // namespace
