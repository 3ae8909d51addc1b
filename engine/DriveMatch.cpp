/*
 * Decides whether two drive keys name the same drive through a ladder of tests, each used only
 * when a stronger one lacks data on either side. Simulated drives are kept apart from real ones
 * and matched by name alone. A serial decides when both sides have one, then vendor, product and
 * revision with size, then device name with size. WeakMatchText gives the words for the two
 * size-based matches.
 */
#include "engine/DriveMatch.h"

namespace {

bool IsSimulated(const DriveKey& drive) {
    return drive.Identity.Transport == "sim" || drive.Name.starts_with("sim:");
}

const std::string& SerialOf(const platform::DriveIdentity& identity) {
    // The drive's own serial is preferred; the USB device's serial is used only when that is
    // empty.
    return identity.Serial.empty() ? identity.Usb.Serial : identity.Serial;
}

bool TellsModel(const platform::DriveIdentity& identity) {
    return !identity.Vendor.empty() || !identity.Product.empty();
}

} // namespace

DriveMatch MatchDrive(const DriveKey& now, const DriveKey& earlier) {
    // A simulated drive never matches a real one, and two simulated drives match only by equal
    // name.
    if (IsSimulated(now) || IsSimulated(earlier))
        return IsSimulated(now) && IsSimulated(earlier) && now.Name == earlier.Name
                   ? DriveMatch::SimName
                   : DriveMatch::None;
    const std::string& serial = SerialOf(now.Identity);
    const std::string& earlierSerial = SerialOf(earlier.Identity);
    // With both serials present the serial alone decides, whatever model or size each side
    // reports.
    if (!serial.empty() && !earlierSerial.empty())
        return serial == earlierSerial ? DriveMatch::Serial : DriveMatch::None;
    // Without a serial, a size that differs is another drive whatever else agrees.
    if (now.CapacityBytes == 0 || now.CapacityBytes != earlier.CapacityBytes)
        return DriveMatch::None;
    // The revision must agree as well, but this test applies only when both sides report a vendor
    // or a product.
    if (TellsModel(now.Identity) && TellsModel(earlier.Identity))
        return now.Identity.Vendor == earlier.Identity.Vendor &&
                       now.Identity.Product == earlier.Identity.Product &&
                       now.Identity.Revision == earlier.Identity.Revision
                   ? DriveMatch::ModelAndSize
                   : DriveMatch::None;
    return now.Name == earlier.Name ? DriveMatch::NameAndSize : DriveMatch::None;
}

// Empty for None, Serial and SimName, so only the two size-based matches get words.
std::string_view WeakMatchText(DriveMatch match) {
    switch (match) {
    case DriveMatch::ModelAndSize:
        return "by model and size, not by serial";
    case DriveMatch::NameAndSize:
        return "by device name and size, not by serial";
    case DriveMatch::None:
    case DriveMatch::Serial:
    case DriveMatch::SimName:
        break;
    }
    return {};
}
