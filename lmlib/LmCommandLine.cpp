/*
 * Separates the program name from the raw command line and splits the rest into arguments by
 * spaces and double quotes, using NextCh to find each delimiter.
 */
#include "lmlib/LmCommandLine.h"

#include "lmlib/LmHelpers.h"

namespace {
constexpr char Quote = '"';
constexpr char Space = ' ';
} // namespace

lString LmArgumentText(const lString& commandLine) {
    if (commandLine.Length() == 0) {
        return lString();
    }
    // The program name ends at the closing double quote when it begins with one, otherwise at
    // the first space after its first character.
    const std::int64_t end =
        commandLine[0] == Quote ? commandLine.NextCh(Quote, 1) : commandLine.NextCh(Space, 1);
    // No delimiter found means the program name fills the whole line.
    if (end < 0) {
        return lString();
    }
    return Trim(commandLine.Copy(static_cast<std::uint32_t>(end) + 1u));
}

std::vector<lString> LmSplitArguments(const lString& argumentText) {
    std::vector<lString> arguments;
    std::uint32_t p = 0;
    for (;;) {
        while (p < argumentText.Length() && argumentText[p] == Space) {
            ++p;
        }
        char delimiter = Space;
        if (p < argumentText.Length() && argumentText[p] == Quote) {
            delimiter = Quote;
            ++p;
        }
        // For "a \"b c\" d": "a" ends at the space at 1; the quote at 2 starts "b c", which ends
        // at 6; "d" runs to the end.
        const std::int64_t found = argumentText.NextCh(static_cast<unsigned char>(delimiter), p);
        const std::uint32_t end =
            found >= 0 ? static_cast<std::uint32_t>(found) : argumentText.Length();
        const lString argument = Trim(argumentText.Copy(p, end - p));
        if (argument.Length() == 0) {
            break;
        }
        arguments.push_back(argument);
        if (found < 0) {
            break;
        }
        // A closing quote is stepped over; a space is left for the skipping loop above.
        p = delimiter == Quote ? end + 1u : end;
    }
    return arguments;
}
