/*
 * Turns a DriveIdentity into up to three lines (drive, USB or port, and USB controller), each
 * built only from non-empty fields and passed through CaretStr.
 */
#include "device/IdentityText.h"

#include <initializer_list>
#include <string>

#include "lmlib/LmHelpers.h"

namespace {

// The known ones of the texts, each quoted, blank-separated.
std::string Quoted(std::initializer_list<const std::string*> texts) {
    std::string line;
    for (const std::string* text : texts) {
        // Empty texts are skipped and the first quote has no leading blank: "V", "" and "1.0" give
        // "V" "1.0".
        if (!text->empty()) {
            line += (line.empty() ? "\"" : " \"") + *text + "\"";
        }
    }
    return line;
}

// Joins the known parts with ", ".
void Add(std::string& line, const std::string& part) {
    if (!part.empty()) {
        line += (line.empty() ? "" : ", ") + part;
    }
}

std::string SerialPart(const std::string& serial) {
    return serial.empty() ? std::string() : "serial \"" + serial + "\"";
}

lString Line(const char* label, const std::string& text) {
    // A system's strings may hold control characters; the line shows them without acting on them.
    return CaretStr(lString(label) + text.c_str());
}

} // namespace

std::vector<lString> IdentityLines(const platform::DriveIdentity& id) {
    std::vector<lString> lines;
    std::string drive = Quoted({&id.Vendor, &id.Product, &id.Revision});
    Add(drive, SerialPart(id.Serial));
    if (!drive.empty()) {
        lines.push_back(Line("Drive: ", drive));
    }
    const platform::UsbIdentity& usb = id.Usb;
    // Either id alone still gives the colon, so a known product id with no vendor id shows as
    // ":1234".
    std::string ids = usb.VendorId.empty() && usb.ProductId.empty()
                          ? std::string()
                          : usb.VendorId + ":" + usb.ProductId;
    const std::string names = Quoted({&usb.Manufacturer, &usb.Product});
    if (!names.empty()) {
        ids += (ids.empty() ? "" : " ") + names;
    }
    Add(ids, SerialPart(usb.Serial));
    // The port joins the USB line only when some USB part is known; otherwise it gets a Port line
    // of its own.
    if (!ids.empty()) {
        Add(ids, id.Port.empty() ? std::string() : "port " + id.Port);
        lines.push_back(Line("USB: ", ids));
    } else if (!id.Port.empty()) {
        lines.push_back(Line("Port: ", id.Port));
    }
    // The controller line stands apart and appears even when no other USB part is known.
    if (!usb.Controller.empty()) {
        lines.push_back(Line("USB controller: ", usb.Controller));
    }
    return lines;
}
