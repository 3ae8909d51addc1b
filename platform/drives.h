#pragma once
// Whole disks the machine has, in a stable order: a disk's position in this list (from 1) is its
// drive index.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DriveKind { Unknown, Removable, Fixed, Network, CdRom };

struct DiskEntry {
    std::string Name; // the kernel's name, "sdb"; OpenDevice takes it as is
    DriveKind Kind = DriveKind::Unknown;
};

// Whole disks under <sysRoot>/block (partitions are not listed there). Removable: the disk's
// "removable" attribute, or a disk on a USB or MMC bus. RAM, loop, device-mapper and software
// RAID disks are Unknown: only a search for every type of disk takes them.
std::vector<DiskEntry> ListWholeDisks(const std::string& sysRoot = "/sys");

// The kind of a device given by name: "sdb", "/dev/sdb", or a simulated device (Removable);
// Unknown when there is no such disk.
DriveKind KindOfDevice(std::string_view name, const std::string& sysRoot = "/sys");

// A disk as the system describes it without opening its node, for a disk the user may open
// only once a test starts.
struct DiskDescription {
    std::string Vendor, Product, Revision, Serial;
    std::uint64_t LbnCount = 0;
    std::uint32_t LbnSize = 0;
    std::uint64_t Identity = 0; // what Device::Identity gives once the disk is open
};

// Nothing for a simulated device (it always opens) and for a name that leads to no disk.
std::optional<DiskDescription> DescribeDisk(std::string_view name,
                                            const std::string& sysRoot = "/sys");

} // namespace platform
