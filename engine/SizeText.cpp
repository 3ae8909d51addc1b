#include "engine/SizeText.h"

namespace {

constexpr uint64_t Gigabyte = 1000000000;
constexpr uint64_t Megabyte = 1000000;

std::string Tenths(uint64_t bytes, uint64_t unit, const char* name) {
    const uint64_t tenths = bytes / (unit / 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + name;
}

} // namespace

std::string DecimalSizeText(uint64_t bytes) {
    return bytes >= Gigabyte ? Tenths(bytes, Gigabyte, "GB") : Tenths(bytes, Megabyte, "MB");
}

std::string DriveListShownText(const std::string& entry, uint64_t bytes) {
    // The size is the first word that ends in "MB," ("sdb 65536MB, ..."); the device name before
    // it has no blank.
    const std::size_t blank = entry.find(' ');
    const std::size_t unit = entry.find("MB, ");
    if (bytes < Gigabyte || blank == std::string::npos || unit == std::string::npos ||
        unit <= blank + 1 || entry.find_first_not_of("0123456789", blank + 1) != unit)
        return entry;
    return entry.substr(0, blank + 1) + DecimalSizeText(bytes) + entry.substr(unit + 2);
}
