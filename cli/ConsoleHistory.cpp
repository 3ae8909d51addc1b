/*
 * Turns the report history into the console lines of /History. With a drive key it takes that
 * drive's rows from ResultsOfDrive and adds any weak match to the heading; without one it takes
 * every drive's rows. Each row becomes one line, and the folder's files that were not reports are
 * named last.
 */
#include "cli/ConsoleHistory.h"

#include "engine/DriveHistory.h"
#include "engine/HistoryText.h"

namespace {

// Counts and names the files left out: two files a and b give "Skipped 2 files of the folder that
// are not reports: a, b."
std::string SkippedLine(const std::vector<std::string>& skipped) {
    std::string line = "Skipped " + std::to_string(skipped.size()) +
                       (skipped.size() == 1 ? " file of the folder that is not a report: "
                                            : " files of the folder that are not reports: ");
    for (std::size_t i = 0; i < skipped.size(); ++i)
        line += (i == 0 ? "" : ", ") + skipped[i];
    return line + ".";
}

} // namespace

std::vector<std::string> HistoryLines(const ReportHistory& history,
                                      const std::optional<DriveKey>& drive,
                                      const std::string& folder) {
    std::vector<std::string> lines;
    std::vector<HistoryRow> rows;
    if (drive) {
        DriveResults results = ResultsOfDrive(history.Entries, *drive);
        std::string heading = "Earlier results of " + drive->Name + ", newest first";
        if (const std::string_view weak = WeakMatchText(results.Weakest); !weak.empty())
            heading += " (matched " + std::string(weak) + ")";
        // With no rows, a sentence naming the folder replaces the heading, so the weak-match note
        // is not shown.
        lines.push_back(results.Rows.empty()
                            ? "No earlier result of " + drive->Name + " is kept in " + folder + "."
                            : heading + ":");
        rows = std::move(results.Rows);
    } else {
        rows = AllResults(history.Entries);
        lines.push_back(rows.empty() ? "No earlier result is kept in " + folder + "."
                                     : std::string("Earlier results of every drive, newest "
                                                   "first:"));
    }
    for (const HistoryRow& row : rows)
        lines.push_back(HistoryLine(row, !drive));
    if (!history.Skipped.empty())
        lines.push_back(SkippedLine(history.Skipped));
    return lines;
}
