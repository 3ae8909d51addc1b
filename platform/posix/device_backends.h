#pragma once
// The two ways a Linux disk is reached: SCSI pass-through (SG_IO) and, for disks that refuse it
// (loop, mmcblk, nvme), the block transport that answers the same commands itself.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"
#include "platform/posix/device_fd.h"

namespace platform::posix {

// True when the node takes SG_IO requests.
bool SupportsPassThrough(int fd);

// `claimed`: the descriptor already holds the exclusive claim (it came from a grant), so Lock
// has nothing left to do and the node is not opened again.
std::unique_ptr<DeviceBackend> MakePassThrough(std::string path, DeviceFd fd, bool claimed);

// Where the disk holding this device number, or one of its partitions, is mounted.
std::vector<std::string> MountPointsOfDisk(dev_t device);
// The same for the disk the descriptor is open on.
std::vector<std::string> MountPointsOf(int fd);

// 0 and the backend, or an errno.
int MakeBlockTransport(const std::string& path, DeviceFd fd, bool claimed,
                       std::unique_ptr<DeviceBackend>& out);

// The node a device name stands for ("sdb" is /dev/sdb); nothing for a name that may not be
// opened (outside /dev).
std::optional<std::string> NodePathOf(std::string_view name);

// A duplicate of the descriptor a grant holds for the disk with this device number; not valid
// when no grant holds one.
DeviceFd GrantedDescriptor(dev_t device);

} // namespace platform::posix
