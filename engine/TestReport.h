#pragma once

#include "engine/PlainAnswer.h"
#include "engine/SpeedTrace.h"
#include "engine/TestRecord.h"
#include "engine/TestSettings.h"
#include "engine/TestVerdict.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TestRun;

// The figures of the log's totals line.
struct ErrorTotals {
    uint64_t ReadFatal = 0;
    uint64_t ReadRecoverable = 0;
    uint64_t WriteFatal = 0;
    uint64_t WriteRecoverable = 0;
    uint64_t Comparison = 0;
};

// Everything the report of an ended test tells.
struct ReportInput {
    TestSettings Settings;
    VerdictClass Class = VerdictClass::Inconclusive;
    PlainAnswer Answer;
    // What the drive can be trusted to store, when the test tells it.
    std::optional<uint64_t> UsableBytes;
    ErrorTotals Totals;
    TestRecord::Copy Record;
    std::vector<SpeedRegion> Speed;
};

// What the run holds of its ended test, with the settings it ran with, its class and usable size.
ReportInput ReportInputOf(const TestRun& run, const TestSettings& settings, VerdictClass verdict,
                          std::optional<uint64_t> usableBytes);

// The report as a JSON document ("drevanta-report/1", described by doc/report.schema.json),
// indented, ending in a newline. A field the test or the drive does not tell is left out.
std::string ReportDocument(const ReportInput& input);
