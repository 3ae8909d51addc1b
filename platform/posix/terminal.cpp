#include "platform/terminal.h"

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

} // namespace platform
