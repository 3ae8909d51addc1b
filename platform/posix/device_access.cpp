// Access to a disk before a test: mounted file systems and their unmounting, and the descriptor
// udisks2 opens for a user who may not open the node, kept while the test runs so that every
// reopen starts from it and polkit asks once.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/posix/device_backends.h"
#include "platform/posix/udisks.h"
#include "platform/system_devices.h"

namespace platform {
namespace {

constexpr const char* kStillMounted = "it is still mounted at ";

struct Grants {
    std::mutex Mutex;
    std::map<dev_t, posix::DeviceFd> Held;
};

Grants& TheGrants() {
    static Grants grants;
    return grants;
}

// Holds the descriptor udisks opened until the test ends.
class UdisksGrant final : public DeviceGrant {
public:
    UdisksGrant(dev_t device, posix::DeviceFd fd) : Device(device) {
        Grants& grants = TheGrants();
        std::lock_guard lock(grants.Mutex);
        grants.Held.insert_or_assign(Device, std::move(fd));
    }
    ~UdisksGrant() override {
        Grants& grants = TheGrants();
        std::lock_guard lock(grants.Mutex);
        grants.Held.erase(Device);
    }
    UdisksGrant(const UdisksGrant&) = delete;
    UdisksGrant& operator=(const UdisksGrant&) = delete;

private:
    const dev_t Device;
};

// The device number of the block device a name leads to.
std::optional<dev_t> BlockDeviceOf(std::string_view name) {
    const std::optional<std::string> path = posix::NodePathOf(name);
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
        return std::nullopt;
    return st.st_rdev;
}

std::string Joined(const std::vector<std::string>& points) {
    std::string text;
    for (const std::string& point : points)
        text += (text.empty() ? "" : ", ") + point;
    return text;
}

} // namespace

posix::DeviceFd posix::GrantedDescriptor(dev_t device) {
    Grants& grants = TheGrants();
    std::lock_guard lock(grants.Mutex);
    const auto held = grants.Held.find(device);
    if (held == grants.Held.end())
        return DeviceFd();
    return DeviceFd(::fcntl(held->second.Get(), F_DUPFD_CLOEXEC, 0));
}

DeviceAccessResult AcquireSystemDeviceAccess(std::string_view name) {
    const std::optional<std::string> path = posix::NodePathOf(name);
    const std::optional<dev_t> device = BlockDeviceOf(name);
    if (!device)
        return {};
    const posix::DeviceFd own(::open(path->c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (own.Valid() || (errno != EACCES && errno != EPERM))
        return {};
    posix::DeviceFd granted;
    const posix::udisks::Outcome outcome = posix::udisks::OpenDisk(*device, granted);
    if (outcome.Error != 0)
        return {nullptr, outcome.Error, outcome.Reason};
    return {std::make_unique<UdisksGrant>(*device, std::move(granted)), 0, {}};
}

std::vector<std::string> MountedSystemFileSystems(std::string_view name) {
    const std::optional<dev_t> device = BlockDeviceOf(name);
    return device ? posix::MountPointsOfDisk(*device) : std::vector<std::string>{};
}

int UnmountSystemFileSystems(std::string_view name, std::string& reason) {
    const std::optional<dev_t> device = BlockDeviceOf(name);
    if (!device || posix::MountPointsOfDisk(*device).empty())
        return 0;
    // Through the desktop's service first: it unmounts what the user's session mounted without
    // a password and removes the folders it made for them.
    const posix::udisks::Outcome outcome = posix::udisks::UnmountDisk(*device);
    std::vector<std::string> left = posix::MountPointsOfDisk(*device);
    // Root unmounts what is left itself, the innermost first.
    const bool root = ::geteuid() == 0;
    if (!left.empty() && root) {
        for (auto point = left.rbegin(); point != left.rend(); ++point)
            ::umount2(point->c_str(), 0);
        left = posix::MountPointsOfDisk(*device);
    }
    if (left.empty())
        return 0;
    const bool serviceRefused = outcome.Error != 0 && !root;
    reason = serviceRefused ? outcome.Reason : kStillMounted + Joined(left);
    return serviceRefused ? outcome.Error : EBUSY;
}

} // namespace platform
