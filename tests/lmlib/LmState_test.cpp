/*
 * Tests the library's process state: program path and name forms, the argument list, order checks
 * in LmInit and LmClose, close hooks, the close time limit and the watchdog timeouts. Tests that
 * must end the process use death tests, or run a disabled child test through RunChildTest and
 * check its exit code and output. The watchdog tests open the library themselves after shortening
 * the watchdog period, so a timeout ends the child during its 60-second sleep.
 */
#include <string>

#include "LibraryFixture.h"
#include "lmlib/LmReport.h"
#include "platform/console.h"
#include "platform/messagebox.h"
#include "platform/threads.h"

namespace {

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

class StateTest : public LibraryTest {};

void Say(const char* text) {
    // Writes to standard error, where EXPECT_EXIT matches, so close hooks can show the order in
    // which they ran.
    platform::WriteStdErr(text, std::char_traits<char>::length(text));
}

TEST_F(StateTest, ProgramPathAndNames) {
    const std::string path = platform::ProgramPath();
    ASSERT_FALSE(path.empty());
    ASSERT_GE(State().ArgC, 1u);
    EXPECT_EQ(State().Arg(0).CStr(), path);
    EXPECT_EQ(path[0], '/');
    // The test program has no extension, so the path base is the whole path.
    EXPECT_EQ(State().ProgramPathBase.CStr(), path);
    // The file-name form keeps only the first letter of the base name in upper case, as
    // ProgramFileNameForm checks.
    EXPECT_STREQ(State().ProgramFileName.CStr(), "Lmlib_tests");
    EXPECT_STREQ(State().ProgramName.CStr(), "Lmlib_tests");
}

TEST_F(StateTest, ProgramFileNameForm) {
    struct Case {
        const char* PathBase;
        const char* Want;
    };
    // The last path part keeps its first character and lowers the rest: "MyTool" becomes "Mytool",
    // a leading digit stays as it is, and a path ending in "/" gives an empty name.
    for (const Case c : {
             Case{"/opt/Tools/MyTool", "Mytool"},
             Case{"/opt/tools/DREVANTA", "Drevanta"},
             Case{"/opt/tools/9lives", "9lives"},
             Case{"relative", "Relative"},
             Case{"/opt/tools/", ""},
         }) {
        EXPECT_STREQ(LmLib::ProgramFileNameOf(c.PathBase).CStr(), c.Want) << c.PathBase;
    }
}

TEST_F(StateTest, DISABLED_ChildPrintsArguments) {
    std::string all;
    for (std::uint32_t i = 1; i < State().ArgC; ++i) {
        all += std::string("[") + State().Arg(i).CStr() + "]";
    }
    all += "\n";
    platform::WriteStdOut(all.data(), all.size());
}

TEST_F(StateTest, ArgumentsComeFromTheCommandLineSplit) {
    // "two words" arrives as one argument. The expected list ends right after "/Drive:e:", so
    // neither the empty argument nor "/Mult" appears in it.
    const platform::ChildResult child = RunChildTest("StateTest.DISABLED_ChildPrintsArguments",
                                                     {"two words", "/Drive:e:", "", "/Mult"});
    ASSERT_EQ(child.Error, 0);
    EXPECT_EQ(child.ExitCode, 0);
    EXPECT_THAT(child.Output, HasSubstr("[--gtest_filter=StateTest.DISABLED_ChildPrintsArguments]"
                                        "[--gtest_also_run_disabled_tests][two words]"
                                        "[/Drive:e:]\n"));
}

TEST_F(StateTest, SecondInitIsFatal) {
    // The fixture has already opened the library, so a second LmInit finds state 1 and ends the
    // process with code 2.
    EXPECT_EXIT(LmLib::LmInit(), ExitedWithCode(2),
                Box("*Fatal*", "Bad LmLib::LmInit initialization state = 1"));
}

TEST_F(StateTest, CloseRunsHooksInOrderAndExits) {
    EXPECT_EXIT(
        {
            LmLib::LmAddCloseHook([] { Say("hook one\n"); });
            LmLib::LmAddCloseHook([] {
                Say("hook two\n");
                // A hook added while the hooks run is still run, after the ones already queued.
                LmLib::LmAddCloseHook([] { Say("hook three\n"); });
            });
            LmLib::LmClose(0);
        },
        ExitedWithCode(0), HasSubstr("hook one\nhook two\nhook three\n"));
    // LmClose exits with the code it is given.
    EXPECT_EXIT(LmLib::LmClose(5), ExitedWithCode(5), "");
}

// A fatal report inside a hook reaches LmClose again in state 2. That is reported too, and the
// process ends with 4 instead of the fatal code 2. Calling LmClose directly from a hook ends the
// same way.
TEST_F(StateTest, FatalReportInsideACloseEndsWithCode4) {
    EXPECT_EXIT(
        {
            LmLib::LmAddCloseHook([] { LmFatal("hook failed"); });
            LmLib::LmClose(0);
        },
        ExitedWithCode(4),
        ::testing::AllOf(Box("*Fatal*", "hook failed"),
                         Box("*Fatal*", "Bad LmLib::LmClose initialization state = 2")));
    EXPECT_EXIT(
        {
            LmLib::LmAddCloseHook([] { LmLib::LmClose(0); });
            LmLib::LmClose(0);
        },
        ExitedWithCode(4), Box("*Fatal*", "Bad LmLib::LmClose initialization state = 2"));
}

TEST_F(StateTest, DISABLED_ChildCloseHookBlocks) {
    // An abort unit of one second cuts the 60-second hook short; the parent expects exit code 7
    // and the "abort mode 1" line.
    State().AbortUnitSeconds = 1;
    LmLib::LmAddCloseHook([] { platform::SleepMs(60000); });
    LmLib::LmClose(0);
}

TEST_F(StateTest, CloseThatTakesTooLongIsAborted) {
    const platform::ChildResult child = RunChildTest("StateTest.DISABLED_ChildCloseHookBlocks");
    ASSERT_EQ(child.Error, 0);
    EXPECT_EQ(child.ExitCode, 7);
    EXPECT_THAT(child.Output,
                HasSubstr("\r\n\r\n*** Task was aborted via Exit timeout abort mode 1.\r\n\r\n"));
}

// The watchdog tests open the library themselves, after shortening the watchdog's period.
class WatchdogTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    static LmState& Open() {
        LmLib::SetWatchdogPeriod(5);
        LmLib::LmInit();
        LmState& state = *LmLib::State();
        // Keeps reports out of standard output, so the timeout text reaches standard error, where
        // Caption is matched.
        state.Flags |= LmState::NoConsole;
        return state;
    }
    // Spelled out with the program name, because these tests have no fixture to supply it.
    static std::string Caption() { return "Lmlib_tests -- *Fatal* - (Internal)\n"; }
};

TEST_F(WatchdogTest, GeneralTimeoutEndsWithCode6) {
    EXPECT_EXIT(
        {
            Open().GeneralTimeout = 3;
            platform::SleepMs(60000);
        },
        ExitedWithCode(6), HasSubstr(Caption() + "General task execution timeout occured\n"));
}

// With GeneralTimeout at 0, only the WatchDog timeout is left to fire.
TEST_F(WatchdogTest, WatchDogTimeoutEndsWithCode6) {
    EXPECT_EXIT(
        {
            LmState& state = Open();
            state.GeneralTimeout = 0;
            state.WatchDogTimeout = 2;
            platform::SleepMs(60000);
        },
        ExitedWithCode(6), HasSubstr(Caption() + "WatchDog task execution timeout occured\n"));
}

// With GeneralTimeout at 0, the watchdog wakes during the 200 ms sleep without ending the process,
// so LmClose still exits with 0.
TEST_F(WatchdogTest, SwitchedOffItOnlyWakesUp) {
    EXPECT_EXIT(
        {
            Open().GeneralTimeout = 0;
            platform::SleepMs(200);
            LmLib::LmClose(0);
        },
        ExitedWithCode(0), "");
}

// Never returns, like a box nobody dismisses.
void NeverDismissed(void*, const char*, const char*, platform::MessageIcon) {
    platform::SleepMs(60000);
}

TEST_F(WatchdogTest, DISABLED_ChildTimeoutBoxNeverDismissed) {
    LmState& state = Open();
    state.AbortUnitSeconds = 1;
    platform::SetMessageBoxHandler(NeverDismissed);
    state.GeneralTimeout = 1;
    platform::SleepMs(60000);
}

// The timeout box blocks, so the abort fires in mode 2 and the child exits with 7.
TEST_F(WatchdogTest, TimeoutBoxLeftOpenIsAbortedAfterTwoUnits) {
    const platform::ChildResult child =
        RunChildTest("WatchdogTest.DISABLED_ChildTimeoutBoxNeverDismissed");
    ASSERT_EQ(child.Error, 0);
    EXPECT_EQ(child.ExitCode, 7);
    EXPECT_THAT(child.Output,
                HasSubstr("\r\n\r\n*** Task was aborted via Exit timeout abort mode 2.\r\n\r\n"));
}

} // namespace
