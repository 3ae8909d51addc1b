/*
 * Lists and classifies disks from <sysRoot>/block and describes one named disk from its sysfs
 * attributes. KindOf decides a disk's kind from its name, SCSI type, removable flag and bus path,
 * and DiskDir checks a name before it is joined to a sysfs path. Every lookup is made relative to
 * the sysRoot argument.
 */
#include "platform/drives.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/posix/device_sysfs.h"
#include "platform/system_devices.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Names with these prefixes are reported Unknown; the match is by prefix alone, so any name
// starting with "md" counts.
constexpr std::string_view kVirtualPrefixes[] = {"ram", "zram", "loop", "dm-", "md"};
constexpr std::string_view kNetworkPrefixes[] = {"nbd", "rbd", "drbd"};
// SCSI peripheral device type 5, the CD/DVD type.
constexpr std::string_view kCdRomType = "5";
constexpr std::uint64_t kSysfsSectorBytes = 512;

// The substr clamps to the name's length, so a name shorter than the prefix never matches.
bool StartsWithAny(std::string_view name, const auto& prefixes) {
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [name](std::string_view p) { return name.substr(0, p.size()) == p; });
}

// <sysRoot>/block/<disk> for "sdb" or "/dev/sdb"; nothing when there is no such disk.
std::optional<fs::path> DiskDir(std::string_view name, const std::string& sysRoot) {
    constexpr std::string_view kDev = "/dev/";
    // The /dev/ prefix is optional; rejecting slashes and ".." keeps the path a single entry
    // directly under block.
    if (name.substr(0, kDev.size()) == kDev)
        name.remove_prefix(kDev.size());
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return std::nullopt;
    fs::path dir = fs::path(sysRoot) / "block" / std::string(name);
    std::error_code ec;
    if (!fs::exists(dir, ec))
        return std::nullopt;
    return dir;
}

DriveKind KindOf(const fs::path& diskDir, std::string_view name) {
    if (StartsWithAny(name, kVirtualPrefixes))
        return DriveKind::Unknown;
    if (StartsWithAny(name, kNetworkPrefixes))
        return DriveKind::Network;
    // The order matters: virtual and network names are decided first, so a loop device flagged
    // removable is still Unknown.
    if (posix::ReadAttribute((diskDir / "device" / "type").string()) == kCdRomType ||
        name.substr(0, 2) == "sr")
        return DriveKind::CdRom;
    if (posix::ReadAttribute((diskDir / "removable").string()) == "1")
        return DriveKind::Removable;
    std::error_code ec;
    const std::string where = fs::canonical(diskDir, ec).string();
    // A disk reached over USB or an MMC host counts as removable even when its removable flag is
    // 0.
    if (where.find("/usb") != std::string::npos || where.find("/mmc_host/") != std::string::npos)
        return DriveKind::Removable;
    return DriveKind::Fixed;
}

} // namespace

std::vector<DiskEntry> ListWholeDisks(const std::string& sysRoot) {
    std::vector<DiskEntry> disks;
    std::error_code ec;
    // An unreadable block folder ends the loop and gives an empty list.
    for (const auto& entry : fs::directory_iterator(sysRoot + "/block", ec)) {
        const std::string name = entry.path().filename().string();
        disks.push_back({name, KindOf(entry.path(), name)});
    }
    // Shorter names first, so sdz comes before sdaa and loop2 before loop10.
    std::sort(disks.begin(), disks.end(), [](const DiskEntry& a, const DiskEntry& b) {
        // For example sdz, sdaa, sdab sort as sdz first, then sdaa and sdab in text order.
        return a.Name.size() != b.Name.size() ? a.Name.size() < b.Name.size() : a.Name < b.Name;
    });
    return disks;
}

DriveKind KindOfSystemDevice(std::string_view name, const std::string& sysRoot) {
    const std::optional<fs::path> dir = DiskDir(name, sysRoot);
    return dir ? KindOf(*dir, dir->filename().string()) : DriveKind::Unknown;
}

std::optional<DiskDescription> DescribeSystemDisk(std::string_view name,
                                                  const std::string& sysRoot) {
    // The name is passed through ResolveSystemDeviceName before DiskDir checks it.
    const std::optional<fs::path> dir = DiskDir(ResolveSystemDeviceName(name), sysRoot);
    if (!dir)
        return std::nullopt;
    unsigned majorNumber = 0, minorNumber = 0;
    std::uint64_t sectors = 0;
    std::uint32_t lbnSize = 0;
    const std::string numbers = posix::ReadAttribute((*dir / "dev").string());
    // A missing or unparsable device number, size or logical block size, or a block size of zero,
    // gives no description.
    if (std::sscanf(numbers.c_str(), "%u:%u", &majorNumber, &minorNumber) != 2 ||
        std::sscanf(posix::ReadAttribute((*dir / "size").string()).c_str(), "%" SCNu64, &sectors) !=
            1 ||
        std::sscanf(posix::ReadAttribute((*dir / "queue" / "logical_block_size").string()).c_str(),
                    "%" SCNu32, &lbnSize) != 1 ||
        lbnSize == 0)
        return std::nullopt;
    // For 15523840 sectors and 4096-byte blocks the count below is 15523840 * 512 / 4096 = 1940480
    // blocks.
    const posix::DiskIdentity id = posix::IdentityOf(dir->string());
    // The kernel counts a disk's size in 512-byte sectors whatever its block size.
    return DiskDescription{id.Vendor,
                           id.Product,
                           id.Revision,
                           id.Serial,
                           sectors * kSysfsSectorBytes / lbnSize,
                           lbnSize,
                           makedev(majorNumber, minorNumber)};
}

} // namespace platform
