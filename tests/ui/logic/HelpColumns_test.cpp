// The keys help split into its columns.

#include <gtest/gtest.h>

#include "startup/KeysHelp.h"
#include "ui/logic/HelpColumns.h"

namespace {

// Each case pairs a help text with the lines expected back. CR LF separates lines, and an empty
// text still gives one empty line. A line led by a tab whose key is followed by a further run of
// tabs splits into key and text. A tab-led line with no later tab keeps everything after the tab
// as text with an empty key. Untabbed lines keep their whole text with an empty key.
TEST(HelpColumns, KeysAndTheirTextsAndLinesOfTheirOwn) {
    const struct {
        const char* Text;
        std::vector<HelpLine> Lines;
    } cases[] = {
        {"\t/Mult\t\t\t- Multi instance mode;", {{"/Mult", "- Multi instance mode;"}}},
        {"\t/NoWriteWarning\t- No erase;\r\n\t/Help\t\t\t- Show.",
         {{"/NoWriteWarning", "- No erase;"}, {"/Help", "- Show."}}},
        {"Undefined key \"/foo\".\r\n\r\nAvailable command line keys:",
         {{"", "Undefined key \"/foo\"."}, {"", ""}, {"", "Available command line keys:"}}},
        {"\tdrevanta-cli /Drive:sim:2g", {{"", "drevanta-cli /Drive:sim:2g"}}},
        {"\t/Key\t\t", {{"/Key", ""}}},
        {"", {{"", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitHelpColumns(c.Text), c.Lines) << c.Text;
}

// Checks the real keys help rather than samples: after the heading, every line must be a key
// beginning with '/' whose text begins with "- ".
TEST(HelpColumns, EveryKeyOfTheHelpHasItsText) {
    const std::vector<HelpLine> lines = SplitHelpColumns(KeysHelpText());
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines[0], (HelpLine{"", "Available command line keys:"}));
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Key.front(), '/') << i;
        EXPECT_EQ(lines[i].Text.rfind("- ", 0), 0u) << lines[i].Text;
    }
}

} // namespace
