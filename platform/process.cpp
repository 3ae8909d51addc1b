/*
 * Rebuilds one command line from an argument list, joining with single spaces and quoting
 * arguments that hold blanks or are empty.
 */
#include "platform/process.h"

namespace platform {

namespace {

bool NeedsQuotes(const std::string& argument) {
    // An empty argument is quoted so it shows as "" instead of vanishing between two spaces.
    return argument.empty() || argument.find_first_of(" \t") != std::string::npos;
}

} // namespace

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        if (NeedsQuotes(argument)) {
            line += '"' + argument + '"';
        } else {
            line += argument;
        }
    }
    return line;
}

std::string CommandLineText() {
    return JoinCommandLine(ProgramArguments());
}

} // namespace platform
