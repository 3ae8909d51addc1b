/*
 * Sorts Windows drives and disks into DriveKind values. ListWholeDisks walks the system's
 * drive-letter bitmask and asks the type of each letter's root folder. KindOfSystemDevice removes
 * a "\\.\" prefix, sends a bare "X:" to that same root query, and opens any other plain name as a
 * device to read its storage descriptor. A name that is empty, holds a separator, or cannot be
 * opened or queried gives DriveKind::Unknown.
 */
#include "platform/drives.h"

#include "platform/system_devices.h"
#include "platform/win32/device_win32.h"

namespace platform {
namespace {

// Drive A is never examined: it is the floppy drive's letter.
constexpr char FirstLetter = 'B';
constexpr char LastLetter = 'Z';

// The root needs its trailing backslash, as in "D:\". Types with no case here, such as a RAM disk
// or a letter with no root folder, come back as Unknown.
DriveKind KindOfRoot(const std::string& root) {
    switch (GetDriveTypeA(root.c_str())) {
    case DRIVE_REMOVABLE:
        return DriveKind::Removable;
    case DRIVE_FIXED:
        return DriveKind::Fixed;
    case DRIVE_REMOTE:
        return DriveKind::Network;
    case DRIVE_CDROM:
        return DriveKind::CdRom;
    default:
        return DriveKind::Unknown;
    }
}

// A whole disk has no root folder to ask: its bus and medium tell instead.
DriveKind KindOfDisk(const std::string& path) {
    // No access rights are asked for, since only a property query follows. Both share flags stop
    // the open from blocking anyone already using the disk.
    win32::OwnedHandle disk(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    if (!disk.Valid())
        return DriveKind::Unknown;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    STORAGE_DEVICE_DESCRIPTOR descriptor{};
    DWORD returned = 0;
    if (!DeviceIoControl(disk.Get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                         &descriptor, sizeof descriptor, &returned, nullptr))
        return DriveKind::Unknown;
    // A disk on a USB, SD or MMC bus counts as removable even when its medium says it is not, as
    // with a hard disk in a USB case.
    const bool removableBus = descriptor.BusType == BusTypeUsb || descriptor.BusType == BusTypeSd ||
                              descriptor.BusType == BusTypeMmc;
    // The || binds tighter than ?:, so either reason alone gives Removable.
    return descriptor.RemovableMedia || removableBus ? DriveKind::Removable : DriveKind::Fixed;
}

} // namespace

// The lettered drives the system reports, B to Z; sysRoot has no meaning here.
std::vector<DiskEntry> ListWholeDisks(const std::string&) {
    std::vector<DiskEntry> drives;
    const DWORD mask = GetLogicalDrives();
    for (char letter = FirstLetter; letter <= LastLetter; ++letter) {
        // Bit n of the mask stands for letter 'A'+n. For 'D', 'D'-'A' is 3, so the test is on
        // 1u<<3, which is 8.
        if ((mask & (1u << (letter - 'A'))) == 0)
            continue;
        // The entry keeps the two-character name "D:", and only the query gets the root "D:\".
        const std::string name{letter, ':'};
        drives.push_back({name, KindOfRoot(name + "\\")});
    }
    return drives;
}

DriveKind KindOfSystemDevice(std::string_view name, const std::string&) {
    constexpr std::string_view prefix = "\\\\.\\";
    if (name.substr(0, prefix.size()) == prefix)
        name.remove_prefix(prefix.size());
    if (name.size() == 2 && name[1] == ':')
        return KindOfRoot(std::string(name) + "\\");
    // Anything still holding a separator or colon is a path rather than a device name, for example
    // "C:x" or "a\b".
    if (name.empty() || name.find_first_of("\\/:") != std::string_view::npos)
        return DriveKind::Unknown;
    // The prefix is put back so the name opens in the device namespace.
    return KindOfDisk(std::string(prefix) + std::string(name));
}

} // namespace platform
