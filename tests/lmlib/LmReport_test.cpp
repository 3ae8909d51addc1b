/*
 * Tests the report functions. A warning shows one message box through a swapped-in handler, copies
 * its line to the output hook and returns. Fatal, internal, bad-object and run-time reports end
 * the process with a code taken from the report. SetUp installs RecordBox in place of the platform
 * handler and clears the recorded box and hook text. TearDown restores the previous handler and
 * clears the hook and owner window, so each test starts from the same shared globals. Death tests
 * and child runs of disabled tests check what a report writes to standard error or standard
 * output.
 */
#include <string>
#include <thread>
#include <vector>

#include "LibraryFixture.h"
#include "lmlib/LmReport.h"
#include "platform/errors.h"
#include "platform/messagebox.h"

namespace {

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

// A message box service that records what it was asked to show.
struct ShownBox {
    void* Owner = nullptr;
    std::string Caption;
    std::string Text;
    platform::MessageIcon Icon = platform::MessageIcon::Information;
    // Counts calls, so a test can check that one report shows exactly one box.
    int Count = 0;
};
// Shared between RecordBox and the tests; SetUp resets it before each test.
ShownBox Shown;

void RecordBox(void* owner, const char* caption, const char* text, platform::MessageIcon icon) {
    Shown.Owner = owner;
    Shown.Caption = caption;
    Shown.Text = text;
    Shown.Icon = icon;
    ++Shown.Count;
}

// Collects every character the library passes to the output hook. As the expected strings below
// show, each report in it ends with a zero character.
std::string Hooked;
void RecordHook(char c) {
    Hooked += c;
}

class ReportTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Shown = ShownBox{};
        Hooked.clear();
        // Keeps the handler being replaced so that TearDown can put it back.
        Previous = platform::SetMessageBoxHandler(RecordBox);
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(Previous);
        // The hook and owner window live in the library state, which outlives a single test, so
        // they are cleared here; otherwise later tests would keep recording.
        State().OutputHook = nullptr;
        State().OwnerWindow = nullptr;
    }
    platform::MessageBoxHandler Previous = nullptr;
};

TEST_F(ReportTest, WarningShowsItsBoxAndReturns) {
    int owner = 0;
    State().OwnerWindow = &owner;
    State().OutputHook = RecordHook;
    LmWarning("settings file damaged");
    EXPECT_EQ(Shown.Count, 1);
    EXPECT_EQ(Shown.Owner, &owner);
    EXPECT_EQ(Shown.Caption, ProgramName() + " -- *Warning*");
    EXPECT_EQ(Shown.Text, "settings file damaged");
    EXPECT_EQ(Shown.Icon, platform::MessageIcon::Warning);
    // The hook receives the caption, " - " and the text as one line, followed by its terminating
    // zero character.
    EXPECT_EQ(Hooked, ProgramName() + " -- *Warning* - settings file damaged" + '\0');
}

TEST_F(ReportTest, BoxKeepsWhatFitsItsLimit) {
    LmWarning(lString(std::string(20000, 'x').c_str()));
    // With 20000 characters the box is cut: caption length plus one plus text length must be
    // exactly 10239. Only the text is shortened, so it stays all 'x'.
    EXPECT_EQ(Shown.Caption.size() + 1 + Shown.Text.size(), 10239u);
    EXPECT_EQ(Shown.Text, std::string(Shown.Text.size(), 'x'));
}

struct FinalCase {
    const char* Name;
    void (*Report)();
    int Code;
    const char* Kind;
    const char* Text;
};

// Each case pairs a report with the exit code, box kind and text expected on standard error. The
// "low 15 bits" case passes 0x10002 and expects exit code 2, so the higher bits of the code are
// dropped. System reports append the error text and number.
const FinalCase FinalCases[] = {
    {"fatal", [] { LmFatal("Device gone."); }, 2, "*Fatal*", "Device gone."},
    {"internal", [] { LmInternal("GetSettings(): No test type selected."); }, 3,
     "*Fatal* - (Internal)", "GetSettings(): No test type selected."},
    {"internal formatted", [] { LmInternalF("SetState(): Invalid main state value = %u.", 9u); }, 3,
     "*Fatal* - (Internal)", "SetState(): Invalid main state value = 9."},
    {"timeout", [] { LmReport(LmKindInternal, 6, "late"); }, 6, "*Fatal* - (Internal)", "late"},
    {"low 15 bits", [] { LmReport(LmKindFatal, 0x10002, "masked"); }, 2, "*Fatal*", "masked"},
    {"bad object", [] { LmBadObject("lData::Delete", 0x1234); }, 4, "RunTime error at 00001234h",
     "Uninitialized object reference by \"lData::Delete\""},
    {"run-time", [] { LmRunTimeError("overflow", 0xABCDEF01u); }, 4, "RunTime error at ABCDEF01h",
     "overflow"},
    {"fatal system",
     [] {
         // The last error is set just before the report so the appended text is known: 2 yields
         // "No such file or directory(2.)".
         platform::SetLastError(2);
         LmFatalSys("Could not open x");
     },
     2, "*Fatal*", "Could not open x -- No such file or directory(2.)"},
    {"internal system",
     [] {
         platform::SetLastError(13);
         LmInternalSys("Could not lock");
     },
     3, "*Fatal* - (Internal)", "Could not lock -- Permission denied(13.)"},
};

TEST_F(ReportTest, FinalReportsEndTheProcessWithTheirCode) {
    // Removes the recording handler so each child process reports the default way, which Box
    // matches on standard error.
    platform::SetMessageBoxHandler(nullptr);
    for (const FinalCase& c : FinalCases) {
        EXPECT_EXIT(c.Report(), ExitedWithCode(c.Code), Box(c.Kind, c.Text)) << c.Name;
    }
}

TEST_F(ReportTest, SystemErrorTexts) {
    EXPECT_STREQ(LmSysErrText(2).CStr(), "No such file or directory(2.)");
    // An unknown code still yields a text, followed by the number in the same "(n.)" form.
    EXPECT_STREQ(LmSysErrText(1234).CStr(), "Unresolved error code 1234.(1234.)");
    platform::SetLastError(13);
    // Without an argument, the last error set by SetLastError is used.
    EXPECT_STREQ(LmSysErrText().CStr(), "Permission denied(13.)");
}

void NoBox(void*, const char*, const char*, platform::MessageIcon) {}

TEST_F(ReportTest, ReportsFromTwoThreadsDoNotInterleave) {
    platform::SetMessageBoxHandler(NoBox);
    State().OutputHook = RecordHook;
    constexpr int perThread = 200;
    // Each thread sends 200 warnings. If two reports mixed their characters in the hook text, some
    // piece between zero characters would fail the prefix or pattern check.
    auto reporter = [](char who) {
        for (int i = 0; i < perThread; ++i) {
            LmWarning(lString(who) + "-report-" + std::to_string(i).c_str());
        }
    };
    std::thread a(reporter, 'A');
    std::thread b(reporter, 'B');
    a.join();
    b.join();
    State().OutputHook = nullptr;

    const std::string prefix = ProgramName() + " -- *Warning* - ";
    int complete = 0;
    std::size_t start = 0;
    // Splits the hook text at each zero character; every piece must be one whole report.
    for (std::size_t end; (end = Hooked.find('\0', start)) != std::string::npos; start = end + 1) {
        const std::string one = Hooked.substr(start, end - start);
        ASSERT_EQ(one.rfind(prefix, 0), 0u) << one;
        EXPECT_THAT(one.substr(prefix.size()), ::testing::MatchesRegex("[AB]-report-[0-9]+"));
        ++complete;
    }
    EXPECT_EQ(complete, 2 * perThread);
    // A start equal to the size means nothing followed the last zero character, so no report was
    // cut off.
    EXPECT_EQ(start, Hooked.size());
}

// Children for the console form: standard output, with a line break around the report.
TEST_F(ReportTest, DISABLED_ChildConsoleWarningThenFatal) {
    // Clears NoConsole so reports are written to standard output rather than shown in a box.
    State().Flags &= ~LmState::NoConsole;
    State().OutputHook = RecordHook;
    LmWarning("first");
    State().OutputHook = nullptr;
    // Wrapping the hook text in "[hook:...]" lets the parent tell the hook's copy apart from the
    // console copy.
    const std::string hooked = "[hook:" + Hooked + "]";
    std::fwrite(hooked.data(), 1, hooked.size(), stdout);
    LmFatal("console text");
}

TEST_F(ReportTest, ConsoleReportsGoToStandardOutput) {
    const platform::ChildResult child =
        RunChildTest("ReportTest.DISABLED_ChildConsoleWarningThenFatal");
    ASSERT_EQ(child.Error, 0);
    EXPECT_EQ(child.ExitCode, 2);
    const std::string warning = "\r\n" + ProgramName() + " -- *Warning* - first\r\n";
    EXPECT_THAT(child.Output, HasSubstr(warning + "[hook:" + warning + '\0' + "]"));
    EXPECT_THAT(child.Output,
                HasSubstr("]\r\n" + ProgramName() + " -- *Fatal* - console text\r\n"));
    // The first zero character in the output must be the one the hook recorded, right after the
    // copied warning. 6 is the length of "[hook:".
    EXPECT_EQ(child.Output.find('\0'), child.Output.find("[hook:") + 6 + warning.size());
}

TEST(ReportBeforeOpen, EndsTheProcessWithCode3) {
    // Runs without the fixture, so the library was never opened; a report then exits with 3
    // instead of the fatal code 2. The threadsafe style re-runs the test program for the death
    // test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LmFatal("too early"), ExitedWithCode(3), "");
}

} // namespace
