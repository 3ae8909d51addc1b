/*
 * Finds the USB link speed behind a block device node. The node's device number leads to the whole
 * disk's sysfs folder, and a walk upward finds the first folder with an idVendor file, whose
 * "speed" attribute is read as Mbit/s. Any step that finds nothing yields 0.
 */
#include "platform/usb_link.h"

#include "platform/posix/device_sysfs.h"
#include "platform/posix/usb_device.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace posix {

std::string UsbDeviceAbove(const std::string& diskPath) {
    std::error_code ec;
    // The walk stops at the root, which has no relative part, and the error_code keeps exists from
    // throwing on unreadable folders.
    for (std::filesystem::path dir(diskPath); dir.has_relative_path(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "idVendor", ec))
            return dir.string();
    }
    return {};
}

double UsbSpeedOf(const std::string& usbDevice) {
    if (usbDevice.empty())
        return 0;
    const std::string speed = ReadAttribute(usbDevice + "/speed");
    return speed.empty() ? 0 : std::strtod(speed.c_str(), nullptr);
}

} // namespace posix

double UsbLinkMbps(const std::string& driveName) {
    struct stat st {};
    if (stat(driveName.c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
        return 0;
    const std::string disk = posix::WholeDiskPath(st.st_rdev);
    return disk.empty() ? 0 : posix::UsbSpeedOf(posix::UsbDeviceAbove(disk));
}

} // namespace platform
