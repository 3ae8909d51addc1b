/*
 * Routes each query by name: a simulated device is Removable with no description, and any other
 * name goes to the system lookup under sysRoot.
 */
#include "platform/drives.h"

#include "platform/sim/sim_name.h"
#include "platform/system_devices.h"

namespace platform {

DriveKind KindOfDevice(std::string_view name, const std::string& sysRoot) {
    if (sim::IsSimName(name))
        return DriveKind::Removable;
    return KindOfSystemDevice(name, sysRoot);
}

std::optional<DiskDescription> DescribeDisk(std::string_view name, const std::string& sysRoot) {
    if (sim::IsSimName(name))
        return std::nullopt;
    return DescribeSystemDisk(name, sysRoot);
}

} // namespace platform
