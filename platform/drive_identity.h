#pragma once
// Who a drive is: what it says of itself and what the system tells of where it sits. Every field
// may be empty: a drive need not answer, and a system need not tell.

#include <string>

namespace platform {

// The USB device a drive sits on; VendorId empty when the drive is not on USB or the system
// does not tell.
struct UsbIdentity {
    std::string VendorId, ProductId; // four hex digits each, "abcd"
    std::string Manufacturer, Product, Serial;
    double SpeedMbps = 0; // the link speed; 0 when not known
    // The host controller whose bandwidth the drive shares with every drive on it (posix: the
    // root hub's bus and the controller's PCI address, "usb2 at 0000:00:14.0"); empty when the
    // system does not tell.
    std::string Controller;
};

struct DriveIdentity {
    // INQUIRY's standard answer, trimmed.
    std::string Vendor, Product, Revision;
    // The unit serial number (VPD page 80h), trimmed; empty when the drive does not answer it.
    std::string Serial;
    UsbIdentity Usb;
    // The stable physical path (posix: udev's by-path name,
    // "pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0").
    std::string Port;
    // How the program reaches the drive: "scsi", "block", "sim".
    std::string Transport;
};

} // namespace platform
