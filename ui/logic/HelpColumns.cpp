/*
 * Splits help text into lines, and each line into a key column and its text, by tabs. A line that
 * starts with a tab holds a key up to the next tab; any other line is plain text without a key.
 * Any tabs left inside the text are dropped.
 */
#include "ui/logic/HelpColumns.h"

namespace {

std::string WithoutTabs(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c != '\t')
            kept += c;
    return kept;
}

HelpLine SplitLine(std::string_view line) {
    // A trailing CR is dropped so that CRLF text splits like LF text.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.empty() || line.front() != '\t')
        return {{}, WithoutTabs(line)};
    const std::string_view rest = line.substr(line.find_first_not_of('\t') == std::string_view::npos
                                                  ? line.size()
                                                  : line.find_first_not_of('\t'));
    const size_t keyEnd = rest.find('\t');
    if (keyEnd == std::string_view::npos)
        return {{}, std::string(rest)};
    // "\tCtrl+A\t\tSelect all" gives the key "Ctrl+A" and the text "Select all"; a key line with
    // nothing after its tabs gets empty text.
    const size_t textStart = rest.find_first_not_of('\t', keyEnd);
    return {std::string(rest.substr(0, keyEnd)), textStart == std::string_view::npos
                                                     ? std::string()
                                                     : WithoutTabs(rest.substr(textStart))};
}

} // namespace

std::vector<HelpLine> SplitHelpColumns(std::string_view text) {
    std::vector<HelpLine> lines;
    for (;;) {
        const size_t end = text.find('\n');
        lines.push_back(SplitLine(text.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        // A trailing newline yields one last empty line, and empty input yields a single empty
        // line.
        text.remove_prefix(end + 1);
    }
    return lines;
}
