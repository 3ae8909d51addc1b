/*
 * Checks whether standard input and output are consoles and how wide the output window is;
 * redirected streams count as no terminal.
 */
#include "platform/terminal.h"

#include "platform/win32/win32.h"

namespace platform {

namespace {

bool IsConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

} // namespace

bool StdInIsTerminal() {
    return IsConsole(STD_INPUT_HANDLE);
}

bool StdOutIsTerminal() {
    return IsConsole(STD_OUTPUT_HANDLE);
}

int StdOutColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
        return 0;
    // This is the visible window's width, not the buffer's: Left 0 and Right 119 give 120 columns.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

// The console does not go by TERM.
bool TerminalIsDumb() {
    return false;
}

} // namespace platform
