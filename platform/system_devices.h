#pragma once
// What each system's backend supplies behind OpenDevice and KindOfDevice, which answer the
// simulated devices themselves and pass every other name on. Only the platform includes this.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"
#include "platform/device_access.h"
#include "platform/drive_identity.h"
#include "platform/drives.h"

namespace platform {

// Opens a disk of this system by name; the name is never a simulated device's.
DeviceOpenResult OpenSystemDevice(std::string_view name);

// The name's link followed to the node it leads to now, or the name as given when it is no link.
std::string ResolveSystemDeviceName(std::string_view name);

// The kind of a disk of this system given by name; Unknown when there is no such disk.
DriveKind KindOfSystemDevice(std::string_view name, const std::string& sysRoot);

// AcquireDeviceAccess, MountedFileSystems and UnmountFileSystems for a disk of this system.
DeviceAccessResult AcquireSystemDeviceAccess(std::string_view name);
std::vector<std::string> MountedSystemFileSystems(std::string_view name);
int UnmountSystemFileSystems(std::string_view name, std::string& reason);

// What the system knows of a disk without opening it; nothing when there is no such disk.
std::optional<DiskDescription> DescribeSystemDisk(std::string_view name,
                                                  const std::string& sysRoot);

// SystemDriveIdentity for a disk of this system.
DriveIdentity IdentifySystemDisk(std::string_view name, const std::string& sysRoot,
                                 const std::string& devRoot);

} // namespace platform
