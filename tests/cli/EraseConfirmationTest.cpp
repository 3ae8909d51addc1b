#include "cli/EraseConfirmation.h"
#include "cli/ConsoleText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct AnswerCase {
    const char* Input;
    bool Erase;
};

constexpr const char* DriveText =
    R"(sim:1m 1MB, "Drevanta, Simulated disk, 1.0, 0C12BBDD87339731", 512b)";

class EraseAnswer : public testing::TestWithParam<AnswerCase> {};

// The question names the drive as the drive list shows it, so a slip of /Drive: is seen.
TEST(EraseQuestion, NamesTheDriveByItsDriveListEntry) {
    std::istringstream in("n\n");
    std::ostringstream out;
    AskYesNo(in, out, EraseDriveWarningText(DriveText));
    EXPECT_EQ(out.str(), std::string("This test will erase all existing data on the drive\n\t") +
                             DriveText + "\nDo you want to continue? [y/N] ");
}

TEST_P(EraseAnswer, OnlyYesErases) {
    std::istringstream in(GetParam().Input);
    std::ostringstream out;
    EXPECT_EQ(AskYesNo(in, out, EraseDriveWarningText(DriveText)), GetParam().Erase)
        << '"' << GetParam().Input << '"';
}

INSTANTIATE_TEST_SUITE_P(Answers, EraseAnswer,
                         testing::Values(AnswerCase{"y\n", true}, AnswerCase{"YES\n", true},
                                         AnswerCase{"  Yes \r\n", true}, AnswerCase{"n\n", false},
                                         AnswerCase{"\n", false}, AnswerCase{"yess\n", false},
                                         AnswerCase{"no\nyes\n", false}, AnswerCase{"", false}));

// Enter ends the question's line on the terminal; when the input ends without it (Ctrl+D), the
// program ends the line itself, so the next line does not follow the question.
TEST(EraseQuestion, EndOfInputEndsTheQuestionsLine) {
    const struct {
        const char* Input;
        bool Erase;
        const char* After; // what follows the prompt
    } cases[] = {{"", false, "\n"}, {"n\n", false, ""}, {"y\n", true, ""}, {"y", true, "\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE('"' + std::string(c.Input) + '"');
        std::istringstream in(c.Input);
        std::ostringstream out;
        EXPECT_EQ(AskYesNo(in, out, "Go on?"), c.Erase);
        EXPECT_EQ(out.str(), std::string("Go on? [y/N] ") + c.After);
    }
}

TEST(ConsoleText, DropsTheCarriageReturnOfEachLineBreakOnly) {
    EXPECT_EQ(ConsoleText("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(ConsoleText("a\rb\r"), "a\rb\r");
}

} // namespace
