/*
 * Builds the refusal message for mounted partitions and asks a yes/no question on the given
 * streams, trimming and lowercasing the answer line before comparing it.
 */
#include "cli/EraseConfirmation.h"

#include "cli/ConsoleText.h"
#include "startup/DrivePreparation.h"

#include <istream>
#include <ostream>
#include <string>

namespace {

// The capital N shows no as the default: an empty or unrecognised answer returns false.
constexpr std::string_view AnswerPrompt = " [y/N] ";

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    // Example: "  Yes \r" gives first 2 and last 4, so substr(2, 3) is "Yes"; an all-blank answer
    // returns empty.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::string UnmountRefusalText(const std::string& driveName,
                               const std::vector<std::string>& mountPoints) {
    return "Drive " + driveName + " has mounted partitions: " + JoinedMountPoints(mountPoints) +
           "; there is no terminal to ask on: give /Unmount to unmount them and test.";
}

bool AskYesNo(std::istream& in, std::ostream& out, std::string_view question) {
    out << ConsoleText(question) << AnswerPrompt << std::flush;
    std::string answer;
    // A last line without a newline still counts as read; it sets eof, so the newline below is
    // printed.
    const bool answered = static_cast<bool>(std::getline(in, answer));
    // The user's Enter ends the prompt's line; at the end of the input (Ctrl+D) nothing did.
    if (in.eof())
        out << '\n' << std::flush;
    if (!answered)
        return false;
    answer = LowerAscii(TrimBlanks(answer));
    return answer == "y" || answer == "yes";
}
