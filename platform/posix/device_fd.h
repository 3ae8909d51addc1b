#pragma once
// A file descriptor that closes itself; move-only.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <utility>

namespace platform::posix {

class DeviceFd {
public:
    DeviceFd() = default;
    explicit DeviceFd(int fd) : Fd(fd) {}
    DeviceFd(DeviceFd&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    DeviceFd& operator=(DeviceFd&& other) noexcept {
        if (this != &other) {
            Close();
            Fd = std::exchange(other.Fd, -1);
        }
        return *this;
    }
    DeviceFd(const DeviceFd&) = delete;
    DeviceFd& operator=(const DeviceFd&) = delete;
    ~DeviceFd() { Close(); }

    int Get() const { return Fd; }
    bool Valid() const { return Fd >= 0; }
    // 0 or the errno of close(); the descriptor is released either way.
    int Close() {
        if (Fd < 0)
            return 0;
        const int result = ::close(std::exchange(Fd, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int Fd = -1;
};

// The exclusive claim on a block device node that stands for a volume lock: the kernel refuses
// it with EBUSY while the disk or a partition is mounted or claimed.
inline int ClaimExclusive(const char* path, DeviceFd& claim) {
    const int fd = ::open(path, O_RDWR | O_EXCL | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    claim = DeviceFd(fd);
    return 0;
}

} // namespace platform::posix
