#include "engine/DriveHistory.h"

#include "engine/SizeText.h"

#include <algorithm>

namespace {

// A usable size that moved by more than this share of the earlier one is worth a word.
constexpr uint64_t SizeChangePercent = 1;

bool SizeChanged(uint64_t before, uint64_t after) {
    const uint64_t difference = before > after ? before - after : after - before;
    return difference * 100 > before * SizeChangePercent;
}

// "8.6 GB to 4.2 GB"; in bytes when the rounded sizes read the same.
std::string SizesApart(uint64_t before, uint64_t after) {
    std::string from = DecimalSizeText(before), to = DecimalSizeText(after);
    if (from == to) {
        from = std::to_string(before) + " bytes";
        to = std::to_string(after) + " bytes";
    }
    return from + " to " + to;
}

// Rows of entries (newest first), each with its change against the next older entry of the same
// test type that sameDrive accepts.
template <typename SameDrive>
std::vector<HistoryRow> WithChanges(const std::vector<ReportEntry>& entries, SameDrive sameDrive) {
    std::vector<HistoryRow> rows;
    rows.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        HistoryRow row{entries[i], {}};
        const auto older =
            std::find_if(entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries.end(),
                         [&](const ReportEntry& e) {
                             return e.TestType == entries[i].TestType && sameDrive(e, entries[i]);
                         });
        if (older != entries.end())
            row.Change = AnswerChange(*older, entries[i]);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::string AnswerChange(const ReportEntry& before, const ReportEntry& after) {
    std::string change;
    if (before.Class != after.Class)
        change = "answer changed from " + before.Class + " to " + after.Class;
    if (before.UsableBytes && after.UsableBytes &&
        SizeChanged(*before.UsableBytes, *after.UsableBytes))
        change += (change.empty() ? "" : "; ") + std::string("usable size changed from ") +
                  SizesApart(*before.UsableBytes, *after.UsableBytes);
    return change;
}

DriveKey KeyOf(const ReportEntry& entry) {
    return {entry.DriveName, entry.Identity, entry.CapacityBytes};
}

DriveResults ResultsOfDrive(const std::vector<ReportEntry>& entries, const DriveKey& drive) {
    std::vector<ReportEntry> own;
    DriveResults results;
    for (const ReportEntry& entry : entries) {
        const DriveMatch match = MatchDrive(drive, KeyOf(entry));
        if (match == DriveMatch::None)
            continue;
        own.push_back(entry);
        // The enumerators go from the strongest match to the weakest.
        results.Weakest = std::max(results.Weakest, match);
    }
    results.Rows = WithChanges(own, [](const ReportEntry&, const ReportEntry&) { return true; });
    return results;
}

std::vector<HistoryRow> AllResults(const std::vector<ReportEntry>& entries) {
    return WithChanges(entries, [](const ReportEntry& older, const ReportEntry& newer) {
        return MatchDrive(KeyOf(newer), KeyOf(older)) != DriveMatch::None;
    });
}
