/*
 * Both functions start from the system's identity for the drive's name and let the drive's or the
 * description's non-empty values replace its fields; in IdentifyDrive the transport always comes
 * from the open device.
 */
#include "device/DriveIdentify.h"

#include <string_view>

#include "device/lDirIo.h"
#include "platform/system_identity.h"

namespace {

platform::DriveIdentity SystemIdentity(const lString& name) {
    return platform::SystemDriveIdentity(std::string_view(name.CStr(), name.Length()));
}

// An empty value leaves the system's field as it was.
void Prefer(std::string& field, const std::string& drives) {
    if (!drives.empty()) {
        field = drives;
    }
}

} // namespace

platform::DriveIdentity IdentifyDrive(lDirIo& device, const lString& name) {
    platform::DriveIdentity id = SystemIdentity(name);
    const InquiryNames& names = device.GetInquiryNames();
    Prefer(id.Vendor, names.Vendor);
    Prefer(id.Product, names.Product);
    Prefer(id.Revision, names.Revision);
    Prefer(id.Serial, device.UnitSerial());
    id.Transport = device.Transport();
    return id;
}

platform::DriveIdentity DescribedIdentity(const platform::DiskDescription& disk,
                                          const lString& name) {
    // Serial and transport keep whatever the system gave.
    platform::DriveIdentity id = SystemIdentity(name);
    Prefer(id.Vendor, disk.Vendor);
    Prefer(id.Product, disk.Product);
    Prefer(id.Revision, disk.Revision);
    return id;
}
