#pragma once
// A help text whose columns are lined up with tabs ("\t/Key\t\t- what it does"), split into its
// columns so that a window can line them up with its own font.

#include <string>
#include <string_view>
#include <vector>

struct HelpLine {
    std::string Key;  // empty for a line of its own
    std::string Text; // what the key does, or the whole line
    bool operator==(const HelpLine&) const = default;
};

// Lines end with "\r\n" or "\n". A line indented with a tab and holding a further tab is a key
// and its text (the tabs between them dropped); any other line stands alone, without its tabs.
std::vector<HelpLine> SplitHelpColumns(std::string_view text);
