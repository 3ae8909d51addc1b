#pragma once
// A file descriptor that closes itself; move-only.

#include <fcntl.h>
#include <sys/stat.h>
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
// it with EBUSY while the disk or a partition is mounted or claimed. The path is opened again,
// so the claim counts only when it reached the device `device` is open on (ENODEV otherwise).
inline int ClaimExclusive(const char* path, const DeviceFd& device, DeviceFd& claim) {
    DeviceFd opened(::open(path, O_RDWR | O_EXCL | O_NONBLOCK | O_CLOEXEC));
    if (!opened.Valid())
        return errno;
    struct stat claimed {};
    struct stat held {};
    if (::fstat(opened.Get(), &claimed) != 0 || ::fstat(device.Get(), &held) != 0)
        return errno;
    if (!S_ISBLK(claimed.st_mode) || claimed.st_rdev != held.st_rdev)
        return ENODEV;
    claim = std::move(opened);
    return 0;
}

} // namespace platform::posix
