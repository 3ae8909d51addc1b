// Before a test writes to a disk, no file system may hold any part of it: each volume on the
// disk is locked (which fails while files on it are open) and dismounted, and stays so while
// the handles are held.

#include <vector>

#include "platform/win32/device_win32.h"

namespace platform::win32 {
namespace {

// The disks a volume lies on; more than one for a volume spanning disks.
bool ExtentsOf(HANDLE volume, std::vector<DWORD>& disks) {
    std::vector<unsigned char> buffer(sizeof(VOLUME_DISK_EXTENTS));
    for (;;) {
        DWORD returned = 0;
        if (DeviceIoControl(volume, IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS, nullptr, 0, buffer.data(),
                            static_cast<DWORD>(buffer.size()), &returned, nullptr))
            break;
        if (GetLastError() != ERROR_MORE_DATA)
            return false;
        const auto* head = reinterpret_cast<const VOLUME_DISK_EXTENTS*>(buffer.data());
        buffer.resize(sizeof(VOLUME_DISK_EXTENTS) +
                      head->NumberOfDiskExtents * sizeof(DISK_EXTENT));
    }
    const auto* extents = reinterpret_cast<const VOLUME_DISK_EXTENTS*>(buffer.data());
    for (DWORD i = 0; i < extents->NumberOfDiskExtents; ++i)
        disks.push_back(extents->Extents[i].DiskNumber);
    return true;
}

bool SameVolume(const STORAGE_DEVICE_NUMBER& a, const STORAGE_DEVICE_NUMBER& b) {
    return a.DeviceType == b.DeviceType && a.DeviceNumber == b.DeviceNumber &&
           a.PartitionNumber == b.PartitionNumber;
}

int LockAndDismount(HANDLE volume) {
    DWORD returned = 0;
    if (!DeviceIoControl(volume, FSCTL_LOCK_VOLUME, nullptr, 0, nullptr, 0, &returned, nullptr))
        return LastCode();
    if (!DeviceIoControl(volume, FSCTL_DISMOUNT_VOLUME, nullptr, 0, nullptr, 0, &returned, nullptr))
        return LastCode();
    return 0;
}

// FindFirstVolume names end in a backslash, which would open the root folder instead.
std::string DeviceNameOf(const char* volumeName) {
    std::string name(volumeName);
    if (!name.empty() && name.back() == '\\')
        name.pop_back();
    return name;
}

} // namespace

bool DeviceNumberOf(HANDLE handle, STORAGE_DEVICE_NUMBER& number) {
    DWORD returned = 0;
    return DeviceIoControl(handle, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                           sizeof number, &returned, nullptr) != 0;
}

int LockVolumesOfDisk(HANDLE device, std::vector<OwnedHandle>& held) {
    STORAGE_DEVICE_NUMBER own{};
    // A device that names no disk number stands for itself alone.
    if (!DeviceNumberOf(device, own))
        return LockAndDismount(device);
    bool ownLocked = false;
    char volumeName[MAX_PATH];
    const HANDLE search = FindFirstVolumeA(volumeName, sizeof volumeName);
    if (search == INVALID_HANDLE_VALUE)
        return LastCode();
    int error = 0;
    do {
        const std::string name = DeviceNameOf(volumeName);
        // No access is needed to ask where a volume lies.
        OwnedHandle probe(CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
        std::vector<DWORD> disks;
        if (!probe.Valid() || !ExtentsOf(probe.Get(), disks))
            continue; // a drive without a medium, or no disk volume
        bool onOurDisk = false;
        for (const DWORD disk : disks)
            onOurDisk = onOurDisk || disk == own.DeviceNumber;
        if (!onOurDisk)
            continue;
        STORAGE_DEVICE_NUMBER number{};
        if (own.PartitionNumber != 0 && DeviceNumberOf(probe.Get(), number) &&
            SameVolume(number, own)) {
            // The device is this volume: another handle on it would make its own lock fail.
            error = LockAndDismount(device);
            ownLocked = true;
            continue;
        }
        OwnedHandle volume(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       0, nullptr));
        if (!volume.Valid()) {
            error = LastCode();
            break;
        }
        error = LockAndDismount(volume.Get());
        held.push_back(std::move(volume));
    } while (error == 0 && FindNextVolumeA(search, volumeName, sizeof volumeName));
    FindVolumeClose(search);
    if (error == 0 && !ownLocked && own.PartitionNumber != 0)
        error = LockAndDismount(device);
    if (error != 0)
        held.clear(); // closing the handles ends the locks already taken
    return error;
}

} // namespace platform::win32
