#include "platform/std_streams.h"

#include <atomic>

#include "platform/win32/win32.h"

namespace platform {

namespace {

std::atomic<bool (*)()> stopHandler{nullptr};

// Runs on a thread the system starts for the event. Ctrl+C, Ctrl+Break and the console being
// closed stop the test; a second one finds no handler and ends the process the default way.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        break;
    default:
        return FALSE;
    }
    bool (*onStop)() = stopHandler.load();
    if (onStop == nullptr)
        return FALSE;
    if (!onStop())
        stopHandler.store(nullptr);
    return TRUE;
}

void OpenNul(DWORD which, DWORD access) {
    const HANDLE current = GetStdHandle(which);
    if (current != nullptr && current != INVALID_HANDLE_VALUE)
        return;
    // Inheritable like any standard handle, so a child gets the same empty stream.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE nul = CreateFileA("NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                   OPEN_EXISTING, 0, nullptr);
    if (nul != INVALID_HANDLE_VALUE)
        SetStdHandle(which, nul);
}

} // namespace

void OpenMissingStdStreams() {
    OpenNul(STD_INPUT_HANDLE, GENERIC_READ);
    OpenNul(STD_OUTPUT_HANDLE, GENERIC_WRITE);
    OpenNul(STD_ERROR_HANDLE, GENERIC_WRITE);
}

// A write to a pipe whose reader has gone fails with an error code; no signal to ignore.
void IgnoreBrokenPipe() {}

void CatchStopSignals(bool (*onStop)()) {
    stopHandler.store(onStop);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void ReleaseStopSignals() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    stopHandler.store(nullptr);
}

} // namespace platform
