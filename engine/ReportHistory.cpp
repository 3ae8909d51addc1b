#include "engine/ReportHistory.h"

#include "platform/dirlist.h"
#include "platform/files.h"
#include "platform/pathsep.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace {

using Json = nlohmann::json;

constexpr std::string_view SchemaPrefix = "drevanta-report/";
constexpr std::string_view Extension = ".json";
// Far above any report; a larger file is not one of ours and is not read into memory.
constexpr uint64_t MaxReportBytes = 16u << 20;

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t DaysInMonth(int64_t year, int64_t month) {
    constexpr int64_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The digits of text at pos, count of them, as a number; false when one is not a digit.
bool Digits(std::string_view text, std::size_t pos, std::size_t count, int64_t& value) {
    if (pos + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The string member key of object, or empty.
std::string Text(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<uint64_t> Unsigned(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_unsigned())
        return std::nullopt;
    return it->get<uint64_t>();
}

const Json& Member(const Json& object, const char* key) {
    static const Json none = Json::object();
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : none;
}

platform::DriveIdentity IdentityOf(const Json& drive) {
    platform::DriveIdentity identity;
    identity.Vendor = Text(drive, "vendor");
    identity.Product = Text(drive, "product");
    identity.Revision = Text(drive, "revision");
    identity.Serial = Text(drive, "serial");
    identity.Port = Text(drive, "port");
    identity.Transport = Text(drive, "transport");
    const Json& usb = Member(drive, "usb");
    identity.Usb.VendorId = Text(usb, "vendor_id");
    identity.Usb.ProductId = Text(usb, "product_id");
    identity.Usb.Manufacturer = Text(usb, "manufacturer");
    identity.Usb.Product = Text(usb, "product");
    identity.Usb.Serial = Text(usb, "serial");
    return identity;
}

// The whole file when it is an ordinary one of a report's size.
std::optional<std::string> ReadSmallFile(const std::string& path) {
    platform::File file;
    platform::OpenRequest request;
    request.Read = true;
    request.OrdinaryOnly = true;
    uint64_t size = 0;
    if (file.Open(path, request) != 0 || file.Size(size) != 0 || size > MaxReportBytes)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t have = 0;
    while (have < text.size()) {
        uint32_t done = 0;
        if (file.ReadAt(have, text.data() + have, static_cast<uint32_t>(text.size() - have),
                        done) != 0)
            return std::nullopt;
        if (done == 0)
            break;
        have += done;
    }
    text.resize(have);
    return text;
}

// A file's name without ".json" and its copy number: "x-3.json" is the third of "x", and "x.json"
// the first.
std::pair<std::string_view, uint64_t> NameAndCopy(std::string_view name) {
    if (name.ends_with(Extension))
        name.remove_suffix(Extension.size());
    const std::size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || dash + 1 == name.size() || dash + 10 < name.size() ||
        name.find_first_not_of("0123456789", dash + 1) != std::string_view::npos)
        return {name, 1};
    uint64_t copy = 0;
    for (const char c : name.substr(dash + 1))
        copy = copy * 10 + static_cast<uint64_t>(c - '0');
    return {name.substr(0, dash), copy};
}

bool NewerFirst(const ReportEntry& a, const ReportEntry& b) {
    if (a.StartedSeconds != b.StartedSeconds)
        return a.StartedSeconds > b.StartedSeconds;
    // Two tests started in the same second: the later copy ("-2" after none) is the later test.
    const auto [nameA, copyA] = NameAndCopy(a.FileName);
    const auto [nameB, copyB] = NameAndCopy(b.FileName);
    return nameA != nameB ? nameA > nameB : copyA > copyB;
}

} // namespace

std::optional<int64_t> ParseReportTime(std::string_view text) {
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' ||
        !Digits(text, 5, 2, month) || text[7] != '-' || !Digits(text, 8, 2, day) ||
        text[10] != 'T' || !Digits(text, 11, 2, hour) || text[13] != ':' ||
        !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 60)
        return std::nullopt;
    std::size_t pos = 19;
    // Fractions of a second do not change the order of tests started seconds apart.
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t digits = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        if (pos == digits)
            return std::nullopt;
    }
    int64_t offset = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int64_t offsetHours = 0, offsetMinutes = 0;
        if (!Digits(text, pos + 1, 2, offsetHours) || pos + 3 >= text.size() ||
            text[pos + 3] != ':' || !Digits(text, pos + 4, 2, offsetMinutes) || offsetHours > 23 ||
            offsetMinutes > 59)
            return std::nullopt;
        offset = (offsetHours * 60 + offsetMinutes) * 60 * (text[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
}

std::optional<ReportEntry> ParseReport(std::string_view text, const std::string& fileName) {
    const Json report = Json::parse(text, nullptr, false);
    if (!report.is_object() || !Text(report, "schema").starts_with(SchemaPrefix))
        return std::nullopt;
    const Json& drive = Member(report, "drive");
    const Json& test = Member(report, "test");
    const Json& verdict = Member(report, "verdict");
    ReportEntry entry;
    entry.FileName = fileName;
    entry.DriveName = Text(drive, "name");
    entry.Identity = IdentityOf(drive);
    entry.CapacityBytes = Unsigned(drive, "capacity_bytes").value_or(0);
    entry.TestType = Text(test, "type");
    entry.Started = Text(test, "started");
    entry.Class = Text(verdict, "class");
    entry.UsableBytes = Unsigned(verdict, "usable_bytes");
    entry.Headline = Text(verdict, "headline");
    const std::optional<int64_t> started = ParseReportTime(entry.Started);
    if (entry.DriveName.empty() || entry.TestType.empty() || !started || entry.Class.empty())
        return std::nullopt;
    entry.StartedSeconds = *started;
    return entry;
}

ReportHistory ReadReportHistory(const std::string& folder) {
    ReportHistory history;
    platform::DirListing listing;
    if (listing.Open(folder) != 0)
        return history;
    platform::DirEntry file;
    while (listing.Next(file) == 0) {
        if ((file.Attributes & (platform::kAttrDirectory | platform::kAttrHidden)) != 0 ||
            !file.Name.ends_with(Extension))
            continue;
        const std::optional<std::string> text =
            ReadSmallFile(folder + platform::kPathSeparator + file.Name);
        std::optional<ReportEntry> entry;
        if (text)
            entry = ParseReport(*text, file.Name);
        if (entry)
            history.Entries.push_back(std::move(*entry));
        else
            history.Skipped.push_back(file.Name);
    }
    std::sort(history.Entries.begin(), history.Entries.end(), NewerFirst);
    std::sort(history.Skipped.begin(), history.Skipped.end());
    return history;
}
