// The choice between simulated and system disks for the steps before a test.

#include "platform/device_access.h"

#include "platform/sim/sim.h"
#include "platform/sim/sim_name.h"
#include "platform/system_devices.h"

namespace platform {

DeviceAccessResult AcquireDeviceAccess(std::string_view name) {
    if (sim::IsSimName(name))
        return {};
    return AcquireSystemDeviceAccess(name);
}

std::vector<std::string> MountedFileSystems(std::string_view name) {
    if (sim::IsSimName(name))
        return sim::MountPoints(name);
    return MountedSystemFileSystems(name);
}

int UnmountFileSystems(std::string_view name, std::string& reason) {
    if (sim::IsSimName(name)) {
        sim::Unmount(name);
        return 0;
    }
    return UnmountSystemFileSystems(name, reason);
}

} // namespace platform
