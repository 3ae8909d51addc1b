#include "platform/console.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {

void WriteAll(int fd, const void* bytes, std::size_t count) {
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = write(fd, p, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        p += written;
        count -= static_cast<std::size_t>(written);
    }
}

} // namespace

bool StdErrIsConsole() {
    return isatty(STDERR_FILENO) == 1;
}

void WriteStdOut(const void* bytes, std::size_t count) {
    // Text a C stream may still hold must come first.
    std::fflush(stdout);
    WriteAll(STDOUT_FILENO, bytes, count);
}

void WriteStdErr(const void* bytes, std::size_t count) {
    std::fflush(stderr);
    WriteAll(STDERR_FILENO, bytes, count);
}

void MakeStdOutUnbuffered() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}

} // namespace platform
