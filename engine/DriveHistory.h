#pragma once
// Earlier results put side by side: those of one drive, and where an answer changed between two
// runs of the same test on the same drive.

#include "engine/DriveMatch.h"
#include "engine/ReportHistory.h"

#include <string>
#include <vector>

// One earlier result and what changed since the result before it.
struct HistoryRow {
    ReportEntry Entry;
    std::string Change; // "answer changed from good to fake"; empty when nothing did
};

struct DriveResults {
    std::vector<HistoryRow> Rows; // newest first
    // The weakest match among the rows, so the user learns when one rests on less than a serial.
    DriveMatch Weakest = DriveMatch::None;
};

// What changed from before to after, two runs of one test type on one drive: the class, or the
// usable size by more than 1 %; empty when neither did.
std::string AnswerChange(const ReportEntry& before, const ReportEntry& after);

// Who the drive of an earlier report was.
DriveKey KeyOf(const ReportEntry& entry);

// The results of entries (newest first) made of drive.
DriveResults ResultsOfDrive(const std::vector<ReportEntry>& entries, const DriveKey& drive);

// Every result of entries (newest first), each compared with the one before it on its drive.
std::vector<HistoryRow> AllResults(const std::vector<ReportEntry>& entries);
