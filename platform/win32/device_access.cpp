#include "platform/system_devices.h"

// On Windows the program opens disks itself, run as administrator, and the open locks and
// dismounts every volume of the disk (device_volumes.cpp); nothing is granted or unmounted
// beforehand, so no volume is named in a question that the lock answers anyway.

namespace platform {

DeviceAccessResult AcquireSystemDeviceAccess(std::string_view) {
    return {};
}

std::vector<std::string> MountedSystemFileSystems(std::string_view) {
    return {};
}

int UnmountSystemFileSystems(std::string_view, std::string&) {
    return 0;
}

// A disk that cannot be opened is not listed: without administrator rights none can be.
std::optional<DiskDescription> DescribeSystemDisk(std::string_view, const std::string&) {
    return std::nullopt;
}

} // namespace platform
