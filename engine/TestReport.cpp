/*
 * Builds the JSON test report. ReportInputOf collects settings, verdict, error counts, the test
 * record and the speed regions from a TestRun into one ReportInput. ReportDocument then writes the
 * schema, program, drive, test, errors, verdict and speed sections in that order. ordered_json
 * keeps keys in insertion order, so each object's field order follows the code. Texts that are
 * empty are left out instead of being written as "".
 */
#include "engine/TestReport.h"

#include "engine/ClusterState.h"
#include "engine/ExitCode.h"
#include "engine/ReportTime.h"
#include "engine/TestPass.h"
#include "engine/TestRun.h"
#include "engine/TestType.h"
#include "platform/process.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* SchemaName = "drevanta-report/1";
constexpr const char* ProgramName = "Drevanta";
constexpr double BytesPerMb = 1e6;

// Figures to the thousandth: more digits are noise of the clock.
double Rounded(double value) {
    // For example, 12.34567 becomes 12.346.
    return std::round(value * 1000) / 1000;
}

// "read", "write", "full", "quick": the type's /TestMode: word; empty for passes no type has.
std::string TypeWord(uint32_t passMask) {
    // Takes the first row whose mask equals the given one exactly and lowercases its word. A mask
    // that matches no row gives an empty text, and PutText then leaves "type" out.
    for (const TestTypeRow& row : TestTypeRows) {
        if (row.PassMask != passMask)
            continue;
        std::string word = row.ModeWord;
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return word;
    }
    return {};
}

const char* PassWord(uint32_t pass) {
    switch (pass) {
    case PassWrite:
        return "write";
    case PassRead:
        return "read";
    case PassCompare:
        return "compare";
    // PassQuick and any other value both map to "quick".
    default:
        return "quick";
    }
}

void PutText(Json& object, const char* key, const std::string& text) {
    if (!text.empty())
        object[key] = text;
}

Json DriveOf(const TestSettings& settings) {
    const platform::DriveIdentity& id = settings.Identification;
    Json drive;
    drive["name"] = settings.DriveName.CStr();
    // The capacity is the product of the two settings, not a separate figure read from the drive.
    drive["capacity_bytes"] = settings.LbnCount * settings.LbnSize;
    drive["lbn_size"] = settings.LbnSize;
    drive["lbn_count"] = settings.LbnCount;
    PutText(drive, "vendor", id.Vendor);
    PutText(drive, "product", id.Product);
    PutText(drive, "revision", id.Revision);
    PutText(drive, "serial", id.Serial);
    // The usb object is written only when a vendor id is present, and its speed only when it is
    // positive.
    if (!id.Usb.VendorId.empty()) {
        Json usb;
        PutText(usb, "vendor_id", id.Usb.VendorId);
        PutText(usb, "product_id", id.Usb.ProductId);
        PutText(usb, "manufacturer", id.Usb.Manufacturer);
        PutText(usb, "product", id.Usb.Product);
        PutText(usb, "serial", id.Usb.Serial);
        if (id.Usb.SpeedMbps > 0)
            usb["speed_mbps"] = id.Usb.SpeedMbps;
        drive["usb"] = usb;
    }
    PutText(drive, "port", id.Port);
    PutText(drive, "transport", id.Transport);
    return drive;
}

Json TestOf(const ReportInput& input) {
    Json test;
    PutText(test, "type", TypeWord(input.Settings.PassMask));
    test["keys"] = input.Settings.Keys;
    test["started"] = IsoLocalTime(input.Record.Started);
    test["ended"] = IsoLocalTime(input.Record.Ended);
    test["seconds"] = Rounded(input.Record.Seconds);
    Json passes = Json::array();
    for (const PassFigures& figures : input.Record.Passes) {
        Json pass;
        pass["pass"] = PassWord(figures.Pass);
        pass["bytes"] = figures.Bytes;
        pass["seconds"] = Rounded(figures.Seconds);
        // A pass shorter than the clock's step has no speed to tell.
        if (figures.Seconds > 0)
            pass["mb_per_s"] =
                Rounded(static_cast<double>(figures.Bytes) / figures.Seconds / BytesPerMb);
        passes.push_back(pass);
    }
    test["passes"] = passes;
    return test;
}

Json ErrorsOf(const ReportInput& input) {
    const ErrorTotals& totals = input.Totals;
    Json errors;
    // The totals are always written, zeros included.
    errors["totals"] = {{"read_fatal", totals.ReadFatal},
                        {"read_recoverable", totals.ReadRecoverable},
                        {"write_fatal", totals.WriteFatal},
                        {"write_recoverable", totals.WriteRecoverable},
                        {"comparison", totals.Comparison}};
    Json runs = Json::array();
    for (const ErrorRun& found : input.Record.Runs) {
        Json run;
        run["first_lbn"] = found.First;
        run["last_lbn"] = found.Last;
        run["class"] = ErrorClassName(found.Class);
        // holds_lbn appears only for runs that carry a Source.
        if (found.Source)
            run["holds_lbn"] = *found.Source;
        runs.push_back(run);
    }
    errors["runs"] = runs;
    return errors;
}

Json VerdictOf(const ReportInput& input) {
    Json verdict;
    verdict["class"] = VerdictWord(input.Class);
    if (input.UsableBytes)
        verdict["usable_bytes"] = *input.UsableBytes;
    verdict["headline"] = input.Answer.Headline;
    verdict["sentences"] = input.Answer.Sentences;
    verdict["exit_code"] = ExitCodeOfClass(input.Class);
    return verdict;
}

Json SpeedOf(const std::vector<SpeedRegion>& regions) {
    Json speed = Json::array();
    for (const SpeedRegion& region : regions) {
        Json entry;
        entry["first_lbn"] = region.FirstLbn;
        entry["last_lbn"] = region.LastLbn;
        // A speed of 0 marks a pass that did not measure the region, and that key is left out.
        if (region.Write > 0)
            entry["write_mb_per_s"] = Rounded(region.Write);
        if (region.Read > 0)
            entry["read_mb_per_s"] = Rounded(region.Read);
        speed.push_back(entry);
    }
    return speed;
}

} // namespace

ReportInput ReportInputOf(const TestRun& run, const TestSettings& settings, VerdictClass verdict,
                          std::optional<uint64_t> usableBytes) {
    ReportInput input;
    input.Settings = settings;
    input.Class = verdict;
    input.Answer = run.LastAnswer();
    input.UsableBytes = usableBytes;
    const ErrorCounters& counters = run.Counters;
    // These values fill ErrorTotals by position, so they must follow its field order: read fatal,
    // read recoverable, write fatal, write recoverable, comparison.
    input.Totals = {
        counters.Count(ClusterState::ReadFatal), counters.Count(ClusterState::ReadRecoverable),
        counters.Count(ClusterState::WriteFatal), counters.Count(ClusterState::WriteRecoverable),
        counters.Count(ClusterState::CompareError)};
    // The record and the speed regions are copied under two separate locks, so the two snapshots
    // can come from slightly different moments of a running test.
    input.Record = run.Record.Take();
    input.Speed = run.Speeds.Regions();
    return input;
}

std::string ReportDocument(const ReportInput& input) {
    Json report;
    report["schema"] = SchemaName;
    report["program"] = {{"name", ProgramName}, {"version", platform::ProgramVersion()}};
    report["drive"] = DriveOf(input.Settings);
    report["test"] = TestOf(input);
    report["errors"] = ErrorsOf(input);
    report["verdict"] = VerdictOf(input);
    report["speed"] = SpeedOf(input.Speed);
    // Text the drive gave may hold any bytes: invalid UTF-8 becomes U+FFFD, never an exception.
    return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
