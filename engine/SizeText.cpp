/*
 * Formats byte counts for display. Decimal sizes are cut to one decimal place, and binary sizes
 * are rounded to the nearest tenth. In a drive list entry, the "<n>MB" size is replaced by the
 * decimal text of its byte count.
 */
#include "engine/SizeText.h"

namespace {

constexpr uint64_t Gigabyte = 1000000000;
constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = KiB * KiB;
constexpr uint64_t GiB = MiB * KiB;
constexpr uint64_t Megabyte = 1000000;
constexpr uint64_t Kilobyte = 1000;

std::string Tenths(uint64_t bytes, uint64_t unit, const char* name) {
    // Truncates: 68719476736 bytes over a tenth of a gigabyte gives 687 tenths, so the text is
    // "68.7 GB".
    const uint64_t tenths = bytes / (unit / 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + name;
}

} // namespace

std::string DecimalSizeText(uint64_t bytes) {
    if (bytes >= Gigabyte)
        return Tenths(bytes, Gigabyte, "GB");
    return bytes >= Megabyte ? Tenths(bytes, Megabyte, "MB") : Tenths(bytes, Kilobyte, "kB");
}

std::string BinarySizeText(uint64_t bytes) {
    const uint64_t unit = bytes >= GiB ? GiB : bytes >= MiB ? MiB : KiB;
    const char* name = unit == GiB ? " GiB" : unit == MiB ? " MiB" : " KiB";
    // Tenths, rounded to the nearest.
    const uint64_t tenths = (bytes * 10 + unit / 2) / unit;
    std::string text = std::to_string(tenths / 10);
    // A zero tenth is left off: 80 tenths print "8 GiB", and 75 print "7.5 GiB".
    if (tenths % 10 != 0)
        text += "." + std::to_string(tenths % 10);
    return text + name;
}

std::string DriveListShownText(const std::string& entry, uint64_t bytes) {
    // The size is the first word that ends in "MB," ("sdb 65536MB, ..."); the device name before
    // it has no blank.
    const std::size_t blank = entry.find(' ');
    const std::size_t unit = entry.find("MB, ");
    // The entry is kept as it is below a gigabyte (including 0 bytes), or when anything but digits
    // stands between the blank and "MB, ". For example, "sdb 65536MB, x" becomes "sdb 68.7 GB, x",
    // and everything from the comma on is kept.
    if (bytes < Gigabyte || blank == std::string::npos || unit == std::string::npos ||
        unit <= blank + 1 || entry.find_first_not_of("0123456789", blank + 1) != unit)
        return entry;
    return entry.substr(0, blank + 1) + DecimalSizeText(bytes) + entry.substr(unit + 2);
}
