#pragma once
// Simulated SCSI disks named "sim:" + size + options (grammar in README). A name keeps its
// stored data and fault state for the life of the process, across close and reopen.

#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace platform::sim {

// kErrNoSuchDevice once the device has vanished, kErrInvalidRequest for a name outside the
// grammar.
DeviceOpenResult Open(std::string_view name);

// Where a name's "mounted=" options say it is mounted, until Unmount; empty for a name outside
// the grammar or a vanished device.
std::vector<std::string> MountPoints(std::string_view name);
void Unmount(std::string_view name);

// Forgets the device's data and state; the next open starts afresh.
void Discard(std::string_view name);

} // namespace platform::sim
