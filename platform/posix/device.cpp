// Opening Linux disks by name.

#include "platform/device.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/posix/device_backends.h"
#include "platform/system_devices.h"

namespace platform {

const std::uint32_t kDeviceFailureCode = EIO;
const int kErrDeviceNotOpen = EBADF;
const int kErrNoSuchDevice = ENOENT;
const int kErrInvalidRequest = EINVAL;
const int kErrDeviceGone = ENODEV;
const int kErrDeviceBusy = EBUSY;
const int kErrNotPermitted = EPERM;
const int kErrAccessDenied = EACCES;
const int kErrOutOfMemory = ENOMEM;

namespace {

constexpr std::string_view kDevPrefix = "/dev/";

// Only nodes under /dev are opened: a name such as "../home/x" must not reach an ordinary file.
bool AcceptableName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos &&
           (name.substr(0, kDevPrefix.size()) == kDevPrefix ||
            name.find('/') == std::string_view::npos);
}

std::string NotBlockDevice(const std::string& path) {
    return path + " is not a block device; only disks can be tested";
}

std::string NodePath(std::string_view name) {
    return name.substr(0, kDevPrefix.size()) == kDevPrefix
               ? std::string(name)
               : std::string(kDevPrefix) + std::string(name);
}

} // namespace

std::optional<std::string> posix::NodePathOf(std::string_view name) {
    if (!AcceptableName(name))
        return std::nullopt;
    return NodePath(name);
}

std::string ResolveSystemDeviceName(std::string_view name) {
    if (!AcceptableName(name))
        return std::string(name);
    const std::string path = NodePath(name);
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr || path == resolved)
        return std::string(name);
    return resolved;
}

DeviceOpenResult OpenSystemDevice(std::string_view name) {
    if (!AcceptableName(name))
        return {Device(), ENOENT, "only device nodes under /dev can be tested"};
    const std::string path = NodePath(name);

    // Opening some character nodes has effects of its own (a watchdog arms itself), so the type
    // is checked before the open; SCSI generic nodes are not needed, the drive list names whole
    // disks.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {Device(), errno, {}};
    if (!S_ISBLK(st.st_mode))
        return {Device(), ENOTBLK, NotBlockDevice(path)};
    // Non-blocking, so that a reader without a card still opens and answers as a drive would.
    posix::DeviceFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    // A user who may not open the node reaches the disk through the grant a test holds.
    bool claimed = false;
    if (!fd.Valid() && errno == EACCES) {
        fd = posix::GrantedDescriptor(st.st_rdev);
        claimed = fd.Valid();
        if (!claimed)
            errno = EACCES;
    }
    if (!fd.Valid())
        return {Device(), errno, {}};
    // The node may have been replaced between the check and the open.
    if (::fstat(fd.Get(), &st) != 0)
        return {Device(), errno, {}};
    if (!S_ISBLK(st.st_mode))
        return {Device(), ENOTBLK, NotBlockDevice(path)};

    if (posix::SupportsPassThrough(fd.Get()))
        return {Device(posix::MakePassThrough(path, std::move(fd), claimed), st.st_rdev), 0, {}};
    std::unique_ptr<DeviceBackend> block;
    if (const int error = posix::MakeBlockTransport(path, std::move(fd), claimed, block);
        error != 0)
        return {Device(), error, {}};
    return {Device(std::move(block), st.st_rdev), 0, {}};
}

} // namespace platform
