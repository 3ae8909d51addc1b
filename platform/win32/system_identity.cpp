// Who a Windows disk is as its storage driver describes it.

#include "platform/system_devices.h"

#include <cstring>
#include <vector>

#include "platform/win32/device_win32.h"

namespace platform {
namespace {

constexpr std::string_view kDevicePrefix = "\\\\.\\";
// The descriptor and its strings; the driver cuts what does not fit.
constexpr DWORD kDescriptorBytes = 1024;

// The text at offset, up to its zero byte and within what was returned, without blanks around.
std::string TextAt(const std::vector<char>& buffer, DWORD returned, DWORD offset) {
    if (offset == 0 || offset >= returned)
        return {};
    const char* at = buffer.data() + offset;
    std::string text(at, strnlen(at, returned - offset));
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// sysRoot and devRoot have no meaning here.
DriveIdentity IdentifySystemDisk(std::string_view name, const std::string&, const std::string&) {
    DriveIdentity id;
    if (name.substr(0, kDevicePrefix.size()) == kDevicePrefix)
        name.remove_prefix(kDevicePrefix.size());
    if (name.empty() || name.find_first_of("\\/") != std::string_view::npos)
        return id;
    // No access is asked for: the description needs none, and no one else's use is disturbed.
    win32::OwnedHandle disk(CreateFileA((std::string(kDevicePrefix) + std::string(name)).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
    if (!disk.Valid())
        return id;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    std::vector<char> buffer(kDescriptorBytes);
    DWORD returned = 0;
    if (!DeviceIoControl(disk.Get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                         buffer.data(), kDescriptorBytes, &returned, nullptr) ||
        returned < sizeof(STORAGE_DEVICE_DESCRIPTOR))
        return id;
    STORAGE_DEVICE_DESCRIPTOR descriptor;
    std::memcpy(&descriptor, buffer.data(), sizeof descriptor);
    id.Vendor = TextAt(buffer, returned, descriptor.VendorIdOffset);
    id.Product = TextAt(buffer, returned, descriptor.ProductIdOffset);
    id.Revision = TextAt(buffer, returned, descriptor.ProductRevisionOffset);
    // On a USB bus the serial is the USB device's, not the unit's.
    std::string serial = TextAt(buffer, returned, descriptor.SerialNumberOffset);
    if (descriptor.BusType == BusTypeUsb)
        id.Usb.Serial = std::move(serial);
    else
        id.Serial = std::move(serial);
    return id;
}

} // namespace platform
