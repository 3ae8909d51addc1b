// Who a Linux disk is as sysfs and udev tell it: the USB device and host controller above it and
// its by-path name.

#include "platform/system_devices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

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
    UsbIdentity usb;
    usb.VendorId = attribute("idVendor");
    usb.ProductId = attribute("idProduct");
    usb.Manufacturer = attribute("manufacturer");
    usb.Product = attribute("product");
    usb.Serial = attribute("serial");
    usb.SpeedMbps = posix::UsbSpeedOf(usbDevice);
    return usb;
}

// "0000:00:14.0": the shape of a PCI device's folder name, domain:bus:slot.function in hex.
bool IsPciAddress(std::string_view name) {
    constexpr std::string_view kShape = "hhhh:hh:hh.h";
    if (name.size() != kShape.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool hex = std::isxdigit(static_cast<unsigned char>(name[i])) != 0;
        if (kShape[i] == 'h' ? !hex : name[i] != kShape[i])
            return false;
    }
    return true;
}

// "usb2": the kernel's name of a root hub, one per host controller.
bool IsRootHubName(std::string_view name) {
    constexpr std::string_view kPrefix = "usb";
    if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix)
        return false;
    name.remove_prefix(kPrefix.size());
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The root hub the disk's folder lies below and the PCI device above the hub, which is the host
// controller: "usb2 at 0000:00:14.0"; only "usb2" for a controller not on PCI (a system-on-chip's).
// Only the folders below sysRoot count, so the place of a copied tree does not.
std::string ControllerAbove(const std::string& diskPath, const std::string& sysRoot) {
    std::error_code ec;
    const fs::path below = fs::path(diskPath).lexically_relative(fs::canonical(sysRoot, ec));
    std::string parent;
    for (const fs::path& part : below) {
        std::string name = part.string();
        if (IsRootHubName(name)) {
            if (IsPciAddress(parent))
                name.append(" at ").append(parent);
            return name;
        }
        parent = std::move(name);
    }
    return {};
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
    if (const std::string usb = posix::UsbDeviceAbove(diskPath); !ec && !usb.empty()) {
        id.Usb = UsbOf(usb);
        id.Usb.Controller = ControllerAbove(diskPath, sysRoot);
    }
    id.Port = ByPathName(disk, devRoot);
    return id;
}

} // namespace platform
