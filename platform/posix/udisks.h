#pragma once
// The desktop's disk service (udisks2 on the system bus, authorised by polkit): it opens a disk
// for a user who may not open the node, and unmounts the file systems the desktop mounted.

#include <sys/types.h>

#include <string>

#include "platform/posix/device_fd.h"

namespace platform::posix::udisks {

struct Outcome {
    int Error = 0;      // 0, or an errno
    std::string Reason; // what the user can act on, when Error is not 0
};

// Opens the whole disk with this device number for reading and writing, claimed exclusively and
// uncached; polkit may ask the user for a password.
Outcome OpenDisk(dev_t disk, DeviceFd& fd);

// Unmounts every file system on the disk or one of its partitions that the service knows
// mounted.
Outcome UnmountDisk(dev_t disk);

} // namespace platform::posix::udisks
