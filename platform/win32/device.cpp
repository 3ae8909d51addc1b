// Opening Windows disks by name: "E:" (a lettered drive), "PhysicalDrive1", or either with the
// "\\.\" prefix.

#include "platform/device.h"

#include "platform/system_devices.h"
#include "platform/win32/device_win32.h"

namespace platform {

// The code the device-side failures are recorded with: "The device is not ready."
const std::uint32_t kDeviceFailureCode = ERROR_NOT_READY;
const int kErrDeviceNotOpen = ERROR_INVALID_HANDLE;
const int kErrNoSuchDevice = ERROR_FILE_NOT_FOUND;
const int kErrInvalidRequest = ERROR_INVALID_PARAMETER;
const int kErrDeviceGone = ERROR_DEVICE_NOT_CONNECTED;
const int kErrDeviceBusy = ERROR_BUSY;
const int kErrNotPermitted = ERROR_ACCESS_DENIED;
const int kErrAccessDenied = ERROR_ACCESS_DENIED;
const int kErrOutOfMemory = ERROR_NOT_ENOUGH_MEMORY;

namespace {

constexpr std::string_view kDevicePrefix = "\\\\.\\";

std::string_view WithoutPrefix(std::string_view name) {
    if (name.substr(0, kDevicePrefix.size()) == kDevicePrefix)
        name.remove_prefix(kDevicePrefix.size());
    return name;
}

// Only device names are opened: a name with a folder in it ("..\x", "C:\file") would reach an
// ordinary file.
bool AcceptableName(std::string_view name) {
    const std::string_view bare = WithoutPrefix(name);
    return !bare.empty() && bare.find_first_of("\\/") == std::string_view::npos &&
           bare.find(':') >= bare.size() - 1;
}

std::string NotDisk(std::string_view name) {
    return std::string(kDevicePrefix) + std::string(WithoutPrefix(name)) +
           " is not a disk; only disks can be tested";
}

// Disk, partition and type in one number that is never 0.
std::uint64_t IdentityOf(const STORAGE_DEVICE_NUMBER& number) {
    return (std::uint64_t{number.DeviceType} << 48) | (std::uint64_t{number.DeviceNumber} << 16) |
           (number.PartitionNumber & 0xFFFFu) | (std::uint64_t{1} << 63);
}

} // namespace

std::string ResolveSystemDeviceName(std::string_view name) {
    return std::string(name);
}

DeviceOpenResult OpenSystemDevice(std::string_view name) {
    if (!AcceptableName(name))
        return {Device(), ERROR_FILE_NOT_FOUND,
                "only disks and lettered drives (\\\\.\\PhysicalDriveN, E:) can be tested"};
    const std::string path = std::string(kDevicePrefix) + std::string(WithoutPrefix(name));
    win32::OwnedHandle handle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    if (!handle.Valid())
        return {Device(), win32::LastCode(), {}};
    STORAGE_DEVICE_NUMBER number{};
    if (!win32::DeviceNumberOf(handle.Get(), number))
        return {Device(), ERROR_INVALID_FUNCTION, NotDisk(name)};
    return {Device(win32::MakePassThrough(std::move(handle)), IdentityOf(number)), 0, {}};
}

} // namespace platform
