// What the Windows device files share: the open handle of a disk or volume and its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/win32/win32.h"

#include <winioctl.h>

namespace platform::win32 {

// Closes its handle when it goes.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : Value(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : Value(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Close();
            Value = other.Release();
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { Close(); }

    bool Valid() const { return Value != INVALID_HANDLE_VALUE && Value != nullptr; }
    HANDLE Get() const { return Value; }
    HANDLE Release() {
        const HANDLE handle = Value;
        Value = INVALID_HANDLE_VALUE;
        return handle;
    }
    // The system's error code, or 0.
    int Close() {
        if (!Valid())
            return 0;
        const bool closed = CloseHandle(Release()) != 0;
        return closed ? 0 : LastCode();
    }

private:
    HANDLE Value = INVALID_HANDLE_VALUE;
};

// The disk and partition the handle reaches (partition 0: the whole disk).
bool DeviceNumberOf(HANDLE handle, STORAGE_DEVICE_NUMBER& number);

// Locks and dismounts every volume that lies on the disk of device, keeping their handles in
// held; the device's own handle is locked in place when it is one of them. The system's error
// code of the first volume that cannot be locked, or 0.
int LockVolumesOfDisk(HANDLE device, std::vector<OwnedHandle>& held);

// A pass-through backend on an open disk or volume.
std::unique_ptr<DeviceBackend> MakePassThrough(OwnedHandle handle);

} // namespace platform::win32
