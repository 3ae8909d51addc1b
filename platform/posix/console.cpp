/*
 * Writes raw bytes to the standard streams, flushing any C stdio buffer first so output keeps its
 * order, and retries until every byte is out.
 */
#include "platform/console.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace platform {

const int kErrBrokenPipe = EPIPE;

namespace {

int WriteAll(int fd, const void* bytes, std::size_t count) {
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = write(fd, p, count);
        // Interrupted by a signal before writing anything: try again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        // A write that moves nothing would loop forever, so it is reported as an I/O error.
        if (written == 0) {
            return EIO;
        }
        p += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace

bool StdErrIsConsole() {
    return isatty(STDERR_FILENO) == 1;
}

int WriteStdOut(const void* bytes, std::size_t count) {
    // Text a C stream may still hold must come first.
    std::fflush(stdout);
    return WriteAll(STDOUT_FILENO, bytes, count);
}

void WriteStdErr(const void* bytes, std::size_t count) {
    std::fflush(stderr);
    // The error is dropped: a failed write to standard error has nowhere left to be reported.
    WriteAll(STDERR_FILENO, bytes, count);
}

void MakeStdOutUnbuffered() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}

} // namespace platform
