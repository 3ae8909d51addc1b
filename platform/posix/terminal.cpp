/*
 * Answers whether standard input and output are terminals, how many columns the output terminal
 * has (0 when unknown), and whether TERM names a dumb terminal.
 */
#include "platform/terminal.h"

#include <cstdlib>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

bool StdInIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

bool StdOutIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

int StdOutColumns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

bool TerminalIsDumb() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::string_view(term) == "dumb";
}

} // namespace platform
