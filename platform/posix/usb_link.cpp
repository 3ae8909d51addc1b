#include "platform/usb_link.h"

#include "platform/posix/device_sysfs.h"
#include "platform/posix/usb_speed.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace posix {

double UsbSpeedAbove(const std::string& diskPath) {
    std::error_code ec;
    for (std::filesystem::path dir(diskPath); dir.has_relative_path(); dir = dir.parent_path()) {
        // The USB device, not one of its interfaces, names its maker and its link speed.
        if (!std::filesystem::exists(dir / "idVendor", ec))
            continue;
        const std::string speed = ReadAttribute((dir / "speed").string());
        return speed.empty() ? 0 : std::strtod(speed.c_str(), nullptr);
    }
    return 0;
}

} // namespace posix

double UsbLinkMbps(const std::string& driveName) {
    struct stat st {};
    if (stat(driveName.c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
        return 0;
    const std::string disk = posix::WholeDiskPath(st.st_rdev);
    return disk.empty() ? 0 : posix::UsbSpeedAbove(disk);
}

} // namespace platform
