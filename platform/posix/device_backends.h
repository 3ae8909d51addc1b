#pragma once
// The two ways a Linux disk is reached: SCSI pass-through (SG_IO) and, for disks that refuse it
// (loop, mmcblk, nvme), the block transport that answers the same commands itself.

#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/posix/device_fd.h"

namespace platform::posix {

// True when the node takes SG_IO requests.
bool SupportsPassThrough(int fd);

std::unique_ptr<DeviceBackend> MakePassThrough(std::string path, DeviceFd fd);

// Where the disk the descriptor is open on, or one of its partitions, is mounted.
std::vector<std::string> MountPointsOf(int fd);

// 0 and the backend, or an errno.
int MakeBlockTransport(const std::string& path, DeviceFd fd, std::unique_ptr<DeviceBackend>& out);

} // namespace platform::posix
