#pragma once
// The whole of a small system file (/proc, /sys), read through a close-on-exec descriptor so that
// a program started meanwhile never inherits it.

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform::posix {

// Empty when the file cannot be opened.
inline std::string ReadWholeFile(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

} // namespace platform::posix
