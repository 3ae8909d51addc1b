#include "cli/EraseConfirmation.h"
#include "cli/ConsoleText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct AnswerCase {
    const char* Input;
    bool Erase;
};

class EraseAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(EraseAnswer, OnlyYesErases) {
    std::istringstream in(GetParam().Input);
    std::ostringstream out;
    EXPECT_EQ(AskEraseConfirmation(in, out), GetParam().Erase) << '"' << GetParam().Input << '"';
    EXPECT_EQ(out.str(), "This test will erase all existing data on this flash drive/card.\n"
                         "                 Do you want to continue? [y/N] ");
}

INSTANTIATE_TEST_SUITE_P(Answers, EraseAnswer,
                         testing::Values(AnswerCase{"y\n", true}, AnswerCase{"YES\n", true},
                                         AnswerCase{"  Yes \r\n", true}, AnswerCase{"n\n", false},
                                         AnswerCase{"\n", false}, AnswerCase{"yess\n", false},
                                         AnswerCase{"no\nyes\n", false}, AnswerCase{"", false}));

TEST(ConsoleText, DropsTheCarriageReturnOfEachLineBreakOnly) {
    EXPECT_EQ(ConsoleText("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(ConsoleText("a\rb\r"), "a\rb\r");
}

} // namespace
