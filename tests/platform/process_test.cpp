/*
 * Checks the process helpers. JoinCommandLine joins arguments with spaces and quotes only those
 * that are empty or hold a blank. ProgramPath, ProgramArguments and CommandLineText must describe
 * this test binary, and CodeLocation maps an address to a 32-bit value. RunProgram runs a child
 * and captures its output and exit code, and ExitProcess ends the process with the given code.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/process.h"

namespace {

TEST(JoinCommandLine, QuotesOnlyBlankOrEmptyArguments) {
    using Args = std::vector<std::string>;
    struct Case {
        Args Arguments;
        const char* Want;
    };
    // A tab counts as a blank, and backslashes inside quotes are copied as they stand.
    for (const Case& c : {
             Case{Args{}, ""},
             Case{Args{"/usr/bin/drevanta"}, "/usr/bin/drevanta"},
             Case{Args{"/opt/my tools/drevanta", "/Mult"}, "\"/opt/my tools/drevanta\" /Mult"},
             Case{Args{"p", "/Drive:C:\\Test Dir", "-x"}, "p \"/Drive:C:\\Test Dir\" -x"},
             Case{Args{"p", "", "/Mult"}, "p \"\" /Mult"},
             Case{Args{"p", "a\tb"}, "p \"a\tb\""},
         }) {
        EXPECT_EQ(platform::JoinCommandLine(c.Arguments), c.Want);
    }
}

TEST(Program, PathAndArgumentsOfThisProcess) {
    const std::string path = platform::ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::path(path).is_absolute());
    EXPECT_TRUE(std::filesystem::exists(path));
    const std::vector<std::string> arguments = platform::ProgramArguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ(std::filesystem::path(arguments[0]).filename(),
              std::filesystem::path(path).filename());
    EXPECT_EQ(platform::CommandLineText(), platform::JoinCommandLine(arguments));
}

TEST(Program, CodeLocationIsStableForOneAddress) {
    const void* here = reinterpret_cast<const void*>(&platform::ProgramPath);
    EXPECT_EQ(platform::CodeLocation(here), platform::CodeLocation(here));
    // Two calls on the same address give the same value, and that value must not be the raw
    // address cut to 32 bits.
    EXPECT_NE(platform::CodeLocation(here),
              static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(here)));
}

TEST(RunProgram, CapturesOutputAndExitCode) {
    const platform::ChildResult child =
        platform::RunProgram({"/bin/sh", "-c", "printf 'one\\ntwo'; exit 3"});
    ASSERT_EQ(child.Error, 0);
    EXPECT_EQ(child.ExitCode, 3);
    EXPECT_EQ(child.Output, "one\ntwo");
    // A program that does not exist must yield a non-zero Error.
    EXPECT_NE(platform::RunProgram({"/nonexistent/program"}).Error, 0);
}

TEST(ExitProcess, EndsWithTheCode) {
    // The threadsafe style runs the test binary again for the death test instead of only forking
    // the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(platform::ExitProcess(7), ::testing::ExitedWithCode(7), "");
}

} // namespace
