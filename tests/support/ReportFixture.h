#pragma once
// Small report files for the history's tests, with the report's field names: only what the
// history reads.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace testsupport {

struct FixtureReport {
    std::string Drive = "sdb";
    std::string Serial;    // the drive's own; left out when empty
    std::string UsbSerial; // left out when empty, as "usb" then
    std::string Vendor = "Generic", Product = "Flash Disk", Revision = "8.07";
    std::string Transport = "scsi";
    uint64_t Capacity = 8004304896;
    std::string Type = "full";
    std::string Started = "2026-12-14T22:47:42+01:00";
    std::string Class = "good";
    uint64_t Usable = 8004304896; // left out when 0
};

inline std::string ReportJson(const FixtureReport& r) {
    nlohmann::json drive = {{"name", r.Drive},         {"capacity_bytes", r.Capacity},
                            {"lbn_size", 512},         {"vendor", r.Vendor},
                            {"product", r.Product},    {"revision", r.Revision},
                            {"transport", r.Transport}};
    if (!r.Serial.empty())
        drive["serial"] = r.Serial;
    if (!r.UsbSerial.empty())
        drive["usb"] = {{"vendor_id", "abcd"}, {"product_id", "1234"}, {"serial", r.UsbSerial}};
    nlohmann::json verdict = {{"class", r.Class}, {"headline", "Headline of " + r.Class + "."}};
    if (r.Usable != 0)
        verdict["usable_bytes"] = r.Usable;
    const nlohmann::json report = {
        {"schema", "drevanta-report/1"},
        {"program", {{"name", "Drevanta"}, {"version", "1.4.0"}}},
        {"drive", drive},
        {"test", {{"type", r.Type}, {"started", r.Started}}},
        {"verdict", verdict},
    };
    return report.dump(2);
}

} // namespace testsupport
