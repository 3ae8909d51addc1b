#pragma once
// What the system tells of who a drive is and where it sits, without sending the drive a command.

#include <string>
#include <string_view>

#include "platform/drive_identity.h"

namespace platform {

// posix: the USB device the disk sits on (ids, strings, link speed) from <sysRoot>, and udev's
// by-path name of the disk's node from <devRoot>/disk/by-path; win32: the storage driver's
// vendor, product, revision and serial (on a USB bus, the USB device's serial). Transport is left
// to the open device. Every field is empty for a simulated drive and for a name that leads to no
// disk. "sdb", "/dev/sdb", a partition's or a link's name give the whole disk's.
DriveIdentity SystemDriveIdentity(std::string_view name, const std::string& sysRoot = "/sys",
                                  const std::string& devRoot = "/dev");

} // namespace platform
