/*
 * Gives a drive's system-side identity: empty for a simulated drive name, otherwise whatever the
 * system's disk lookup finds.
 */
#include "platform/system_identity.h"

#include "platform/sim/sim_name.h"
#include "platform/system_devices.h"

namespace platform {

DriveIdentity SystemDriveIdentity(std::string_view name, const std::string& sysRoot,
                                  const std::string& devRoot) {
    if (sim::IsSimName(name))
        return {};
    return IdentifySystemDisk(name, sysRoot, devRoot);
}

} // namespace platform
