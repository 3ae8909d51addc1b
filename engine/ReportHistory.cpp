/*
 * Reads the reports kept in the history folder back into entries for listing. Each JSON file of
 * the folder is read whole if it is an ordinary file of at most MaxReportBytes and parsed by
 * ParseReport. Files that fail either step are named in Skipped. The lookup helpers turn a missing
 * or wrongly typed member into an empty string, no value or an empty object, so a report lacking
 * optional members still parses as long as the required ones are there. Entries are then ordered
 * newest first by start time and copy number.
 */
#include "engine/ReportHistory.h"

#include "engine/ReportTime.h"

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

// The string member key of object, or empty.
std::string Text(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only non-negative integers count: a negative number, a fraction or a string gives no value.
std::optional<uint64_t> Unsigned(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_unsigned())
        return std::nullopt;
    return it->get<uint64_t>();
}

// A missing or non-object member yields a static empty object, so lookups can be chained without
// checks and the reference stays valid.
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
    // The file is read in pieces until full. A read of 0 bytes means it grew shorter since its
    // size was taken, and the text is cut to what was read. The size limit keeps the remaining
    // count within uint32_t.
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
    // A copy number is 1 to 9 digits after the last dash, so it cannot pass 64 bits. "x-USB-3"
    // gives ("x-USB", 3), while "x-abc" and "x-" stay whole with copy 1.
    if (dash == std::string_view::npos || dash + 1 == name.size() || dash + 10 < name.size() ||
        name.find_first_not_of("0123456789", dash + 1) != std::string_view::npos)
        return {name, 1};
    uint64_t copy = 0;
    for (const char c : name.substr(dash + 1))
        copy = copy * 10 + static_cast<uint64_t>(c - '0');
    return {name.substr(0, dash), copy};
}

// Start seconds decide first, later first. Within one second, names descend and then copy numbers
// descend, giving std::sort a strict order for any two different files.
bool NewerFirst(const ReportEntry& a, const ReportEntry& b) {
    if (a.StartedSeconds != b.StartedSeconds)
        return a.StartedSeconds > b.StartedSeconds;
    // Two tests started in the same second: the later copy ("-2" after none) is the later test.
    const auto [nameA, copyA] = NameAndCopy(a.FileName);
    const auto [nameB, copyB] = NameAndCopy(b.FileName);
    return nameA != nameB ? nameA > nameB : copyA > copyB;
}

} // namespace

std::optional<ReportEntry> ParseReport(std::string_view text, const std::string& fileName) {
    // Parsing with exceptions off yields a discarded value on bad JSON; it is not an object, so
    // the report is refused.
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
    // CapacityBytes, UsableBytes, Headline and the identity may be missing, but a report without
    // these four members or with an unreadable start time is refused.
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
        // Folders, hidden files and names not ending in ".json" are passed over without being
        // listed as skipped.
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
    // Skipped names are sorted so the list comes out the same whatever order the folder listing
    // gives.
    std::sort(history.Skipped.begin(), history.Skipped.end());
    return history;
}
