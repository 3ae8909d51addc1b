#pragma once
// Reading the kernel's description of disks under /sys.

#include <sys/types.h>

#include <string>

namespace platform::posix {

// The first line of a sysfs attribute without surrounding blanks; empty when it is missing.
std::string ReadAttribute(const std::string& path);

// /sys/dev/block/MAJOR:MINOR of the whole disk holding the device number (a partition's parent).
std::string WholeDiskDir(dev_t device, const std::string& sysRoot = "/sys");

// The same folder with every link resolved, so that two device numbers on one disk give the same
// text; empty when the kernel knows no such device.
std::string WholeDiskPath(dev_t device, const std::string& sysRoot = "/sys");

struct DiskIdentity {
    std::string Vendor, Product, Revision, Serial;
};

// What the kernel knows of the disk's maker, model, firmware and serial, whichever bus it sits
// on (SCSI, MMC, NVMe); the product falls back to the kernel's name of the disk.
DiskIdentity IdentityOf(const std::string& diskDir);

} // namespace platform::posix
