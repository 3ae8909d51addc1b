// Who a Linux disk is as sysfs and udev tell it: the USB device above it and its by-path name.

#include "platform/system_devices.h"

#include <filesystem>

#include "platform/posix/device_sysfs.h"
#include "platform/posix/usb_device.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDevPrefix = "/dev/";

// The kernel's name of the whole disk a device name leads to: "sdb" for "sdb", "/dev/sdb1" or a
// /dev/disk/by-id link to either; empty when sysfs knows no such block device.
std::string WholeDiskName(std::string_view name, const std::string& sysRoot,
                          const std::string& devRoot) {
    if (name.substr(0, kDevPrefix.size()) == kDevPrefix)
        name.remove_prefix(kDevPrefix.size());
    else if (name.find('/') != std::string_view::npos)
        return {};
    if (name.empty() || name.find("..") != std::string_view::npos)
        return {};
    const fs::path node = fs::path(devRoot) / std::string(name);
    std::error_code ec;
    const fs::path target = fs::canonical(node, ec);
    const fs::path block = fs::path(sysRoot) / "class" / "block" / (ec ? node : target).filename();
    if (!fs::exists(block, ec))
        return {};
    if (!fs::exists(block / "partition", ec))
        return block.filename().string();
    // A partition's folder lies in its disk's.
    return fs::canonical(block, ec).parent_path().filename().string();
}

// The shortest by-path name leading to the disk's node (newer udev adds longer ones that also
// name the USB revision); the first in order among equally short ones.
std::string ByPathName(const std::string& disk, const std::string& devRoot) {
    std::string found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(devRoot) / "disk" / "by-path", ec)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(entry.path(), linkError);
        if (linkError || target.filename() != disk)
            continue;
        const std::string name = entry.path().filename().string();
        if (found.empty() || name.size() < found.size() ||
            (name.size() == found.size() && name < found))
            found = name;
    }
    return found;
}

UsbIdentity UsbOf(const std::string& usbDevice) {
    const auto attribute = [&usbDevice](const char* name) {
        return posix::ReadAttribute(usbDevice + "/" + name);
    };
    return {attribute("idVendor"), attribute("idProduct"), attribute("manufacturer"),
            attribute("product"),  attribute("serial"),    posix::UsbSpeedOf(usbDevice)};
}

} // namespace

DriveIdentity IdentifySystemDisk(std::string_view name, const std::string& sysRoot,
                                 const std::string& devRoot) {
    DriveIdentity id;
    const std::string disk = WholeDiskName(name, sysRoot, devRoot);
    if (disk.empty())
        return id;
    std::error_code ec;
    const std::string diskPath =
        fs::canonical(fs::path(sysRoot) / "class" / "block" / disk, ec).string();
    if (const std::string usb = posix::UsbDeviceAbove(diskPath); !ec && !usb.empty())
        id.Usb = UsbOf(usb);
    id.Port = ByPathName(disk, devRoot);
    return id;
}

} // namespace platform
