/*
 * Reads a test's JSON report without exceptions and copies the figures it finds into a summary
 * row; because Member returns nullptr for a missing key or a non-object, each chain of lookups
 * ends quietly where the report's shape differs.
 */
#include "cli/StationReport.h"

#include "engine/SizeText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Json = nlohmann::json;

// The member of an object, or nullptr: a report of another shape is read as far as it goes.
const Json* Member(const Json* object, const char* key) {
    if (object == nullptr || !object->is_object())
        return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

std::string SpeedText(double megabytesPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB/s", megabytesPerSecond);
    return text;
}

} // namespace

void TakeReportFigures(std::string_view report, SummaryRow& row) {
    // An unreadable report gives a discarded value, not an object, so every lookup below finds
    // nothing.
    const Json document = Json::parse(report, nullptr, false);
    const Json* test = Member(&document, "test");
    if (const Json* seconds = Member(test, "seconds"); seconds && seconds->is_number())
        row.Seconds = static_cast<uint64_t>(std::llround(std::max(0.0, seconds->get<double>())));
    std::string speeds;
    if (const Json* passes = Member(test, "passes"); passes && passes->is_array())
        for (const Json& pass : *passes) {
            const Json* name = Member(&pass, "pass");
            const Json* speed = Member(&pass, "mb_per_s");
            if (name && name->is_string() && speed && speed->is_number())
                speeds += (speeds.empty() ? "" : ", ") + name->get<std::string>() + " " +
                          SpeedText(speed->get<double>());
        }
    if (!speeds.empty())
        row.Speeds = speeds;
    // A negative or fractional size is not taken.
    if (const Json* usable = Member(Member(&document, "verdict"), "usable_bytes");
        usable && usable->is_number_unsigned())
        row.Usable = DecimalSizeText(usable->get<uint64_t>());
}
