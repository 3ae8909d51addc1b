/*
 * These tests cover how IdentityLines turns a DriveIdentity into display lines. A "Drive:" line
 * holds the quoted vendor, product, revision and serial. A "USB:" line holds the ids, names,
 * serial and port, a "USB controller:" line follows it, and a drive with no USB data gets a
 * "Port:" line instead. Empty fields drop out with their labels, an empty identity gives no lines,
 * and control characters appear in caret form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/IdentityText.h"

namespace {

std::vector<std::string> Lines(const platform::DriveIdentity& id) {
    std::vector<std::string> lines;
    for (const lString& line : IdentityLines(id))
        lines.emplace_back(line.CStr());
    return lines;
}

TEST(IdentityLines, ShowOnlyWhatIsKnown) {
    platform::DriveIdentity full;
    full.Vendor = "Generic";
    full.Product = "Flash Disk";
    full.Revision = "8.07";
    full.Serial = "AA01";
    // The initializer fills the USB vendor id, product id, maker name, product name, serial, a
    // rate value and the controller, in that order.
    full.Usb = {"abcd", "1234", "Maker", "USB Disk", "BB02", 480, "usb2 at 0000:00:14.0"};
    full.Port = "pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0";
    full.Transport = "scsi";

    platform::DriveIdentity noSerials = full;
    noSerials.Serial.clear();
    noSerials.Usb.Serial.clear();
    noSerials.Revision.clear();
    noSerials.Usb.Controller.clear();

    platform::DriveIdentity sata;
    sata.Product = "Disk";
    sata.Port = "pci-0000:00:17.0-ata-1";

    platform::DriveIdentity onlyIds;
    onlyIds.Usb.VendorId = "abcd";
    onlyIds.Usb.ProductId = "1234";

    platform::DriveIdentity control;
    // ESC (0x1B) is expected to appear as "^[".
    control.Usb.Product = "Bad\x1B";

    const struct {
        const char* What;
        platform::DriveIdentity Id;
        std::vector<std::string> Expected;
    } cases[] = {
        {"everything",
         full,
         {R"(Drive: "Generic" "Flash Disk" "8.07", serial "AA01")",
          R"(USB: abcd:1234 "Maker" "USB Disk", serial "BB02", port )"
          "pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0",
          "USB controller: usb2 at 0000:00:14.0"}},
        {"no serials, no revision, no controller",
         noSerials,
         {R"(Drive: "Generic" "Flash Disk")",
          R"(USB: abcd:1234 "Maker" "USB Disk", port pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0)"}},
        {"not on USB", sata, {R"(Drive: "Disk")", "Port: pci-0000:00:17.0-ata-1"}},
        {"only the USB ids", onlyIds, {"USB: abcd:1234"}},
        {"a control character", control, {R"(USB: "Bad^[")"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.Id), c.Expected) << c.What;
}

} // namespace
