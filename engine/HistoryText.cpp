/*
 * Formats a drive's earlier test results as text: one padded line per result, and a one-line
 * summary of them all. Times come from the platform's local-time conversion and sizes from
 * DecimalSizeText, so the console and the window print the same words.
 */
#include "engine/HistoryText.h"

#include "engine/SizeText.h"
#include "platform/clock.h"

#include <cstdio>

namespace {

// Widths that line the columns up: the longest test type and class.
constexpr int TypeWidth = 5;
constexpr int ClassWidth = 17;
constexpr int SizeWidth = 9; // "1000.0 GB"

// Pads with spaces up to width but never cuts, so a longer text pushes the later columns right.
std::string Padded(const std::string& text, int width) {
    std::string padded = text;
    if (padded.size() < static_cast<std::size_t>(width))
        padded.resize(static_cast<std::size_t>(width), ' ');
    return padded;
}

std::string UsableText(const ReportEntry& entry) {
    // An entry without a usable size shows "-" in its column.
    return entry.UsableBytes ? DecimalSizeText(*entry.UsableBytes) : std::string("-");
}

} // namespace

std::string LocalDateTimeText(int64_t unixSeconds) {
    const platform::LocalTime t = platform::LocalTimeAt(unixSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", t.Year, t.Month, t.Day, t.Hour,
                  t.Minute);
    return text;
}

std::string HistoryLine(const HistoryRow& row, bool withDrive) {
    const ReportEntry& e = row.Entry;
    std::string line = LocalDateTimeText(e.StartedSeconds) + "  ";
    if (withDrive)
        line += e.DriveName + "  ";
    line += Padded(e.TestType, TypeWidth) + "  " + Padded(e.Class, ClassWidth) + "  " +
            Padded(UsableText(e), SizeWidth) + "  " + e.FileName;
    // The change note is appended only when there is one.
    if (!row.Change.empty())
        line += "  (" + row.Change + ")";
    return line;
}

std::string EarlierResultsSummary(const DriveResults& results) {
    if (results.Rows.empty())
        return {};
    const std::size_t count = results.Rows.size();
    // The front row is the one the summary calls the last test.
    const ReportEntry& last = results.Rows.front().Entry;
    std::string text = "Tested " +
                       (count == 1 ? std::string("once") : std::to_string(count) + " times") +
                       " before; last on " + LocalDateTimeText(last.StartedSeconds).substr(0, 10) +
                       ": " + last.Class;
    if (last.UsableBytes)
        text += ", " + DecimalSizeText(*last.UsableBytes);
    // The weak-match remark is added only when WeakMatchText gives non-empty text.
    if (const std::string_view weak = WeakMatchText(results.Weakest); !weak.empty())
        text += " (matched " + std::string(weak) + ")";
    return text;
}
