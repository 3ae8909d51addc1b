#include "platform/terminal.h"

#include <unistd.h>

namespace platform {

bool StdInIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

bool StdOutIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

} // namespace platform
