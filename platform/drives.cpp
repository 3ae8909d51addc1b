#include "platform/drives.h"

#include "platform/sim/sim_name.h"
#include "platform/system_devices.h"

namespace platform {

DriveKind KindOfDevice(std::string_view name, const std::string& sysRoot) {
    if (sim::IsSimName(name))
        return DriveKind::Removable;
    return KindOfSystemDevice(name, sysRoot);
}

} // namespace platform
