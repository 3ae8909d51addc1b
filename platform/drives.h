#pragma once
// Whole disks the machine has, in a stable order: a disk's position in this list (from 1) is its
// drive index.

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

} // namespace platform
