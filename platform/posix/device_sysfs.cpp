/*
 * Reads the kernel's sysfs description of disks: ReadAttribute yields one trimmed attribute line,
 * WholeDiskDir and WholeDiskPath map a device number to its whole disk's folder, and IdentityOf
 * gathers maker, model, firmware and serial by trying the attribute names each bus uses, all built
 * on ReadAttribute.
 */
#include "platform/posix/device_sysfs.h"
#include "platform/posix/read_text.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>

namespace platform::posix {
namespace {

// The first attribute of the list that has a value.
std::string FirstOf(const std::string& dir, std::initializer_list<const char*> names) {
    // Names are tried in the order given, and an attribute that exists but holds only blanks
    // counts as missing.
    for (const char* name : names) {
        std::string value = ReadAttribute(dir + "/" + name);
        if (!value.empty())
            return value;
    }
    return {};
}

} // namespace

std::string ReadAttribute(const std::string& path) {
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    if (!std::getline(in, line))
        return {};
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // For a first line "  SanDisk \r" the result is "SanDisk"; later lines are ignored.
    return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

std::string WholeDiskDir(dev_t device, const std::string& sysRoot) {
    std::string dir = sysRoot + "/dev/block/" + std::to_string(major(device)) + ":" +
                      std::to_string(minor(device));
    std::error_code ec;
    // Only a partition's folder has a "partition" attribute, so 8:17 becomes 8:17/.., its disk; a
    // failed check counts as a whole disk.
    if (std::filesystem::exists(dir + "/partition", ec))
        dir += "/..";
    return dir;
}

std::string WholeDiskPath(dev_t device, const std::string& sysRoot) {
    std::error_code ec;
    // When the folder does not exist, canonical fails into ec and the empty path gives the empty
    // text.
    return std::filesystem::canonical(WholeDiskDir(device, sysRoot), ec).string();
}

DiskIdentity IdentityOf(const std::string& diskDir) {
    const std::string device = diskDir + "/device";
    DiskIdentity id;
    id.Vendor = FirstOf(device, {"vendor", "manfid"});
    id.Product = FirstOf(device, {"model", "name"});
    id.Revision = FirstOf(device, {"rev", "firmware_rev", "fwrev"});
    id.Serial = FirstOf(device, {"serial", "wwid"});
    // With no model or name attribute, the product is the disk folder's resolved name, such as
    // "mmcblk0".
    if (id.Product.empty()) {
        std::error_code ec;
        id.Product = std::filesystem::canonical(diskDir, ec).filename().string();
    }
    return id;
}

} // namespace platform::posix
