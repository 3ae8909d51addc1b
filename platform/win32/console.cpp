/*
 * Writes bytes straight to the standard output and error handles, flushing the C stream first so
 * text it buffered earlier keeps its place. WriteAll loops until every byte is out, and maps a
 * pipe whose reader has gone to the shared broken-pipe code.
 */
#include "platform/console.h"

#include <cstdio>

#include "platform/win32/win32.h"

namespace platform {

const int kErrBrokenPipe = ERROR_NO_DATA;

namespace {

int WriteAll(DWORD which, const void* bytes, std::size_t count) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr)
        return ERROR_INVALID_HANDLE;
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        // Each WriteFile call takes at most 1 GiB so the count fits the DWORD length it takes; a
        // larger count goes out over several calls.
        const DWORD chunk = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteFile(handle, p, chunk, &written, nullptr)) {
            const DWORD error = GetLastError();
            // A pipe whose reader has gone answers either code.
            return error == ERROR_BROKEN_PIPE ? kErrBrokenPipe : static_cast<int>(error);
        }
        // A write that succeeds but moves no byte would loop forever, so it ends as a write fault.
        if (written == 0)
            return ERROR_WRITE_FAULT;
        p += written;
        count -= written;
    }
    return 0;
}

} // namespace

bool StdErrIsConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int WriteStdOut(const void* bytes, std::size_t count) {
    std::fflush(stdout);
    return WriteAll(STD_OUTPUT_HANDLE, bytes, count);
}

void WriteStdErr(const void* bytes, std::size_t count) {
    std::fflush(stderr);
    WriteAll(STD_ERROR_HANDLE, bytes, count);
}

void MakeStdOutUnbuffered() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}

} // namespace platform
