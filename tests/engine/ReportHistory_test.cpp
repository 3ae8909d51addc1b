// Reading the history folder: report times, which files count as reports, and their order.

#include "engine/ReportHistory.h"
#include "engine/ReportTime.h"
#include "tests/support/ReportFixture.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing::ElementsAre;
using testsupport::FixtureReport;
using testsupport::ReportJson;

// The result is whole seconds in UTC. An offset is taken off the local time: +01:00 reaches UTC an
// hour earlier and -05:30 five and a half hours later. A fraction is dropped. A missing or
// colonless offset, an impossible date or hour, trailing text, a space for the T, a dot with no
// digits, or empty text all give no value.
TEST(ReportTime, OffsetsAndDatesGiveTheSameMomentOrNone) {
    const struct {
        const char* Text;
        std::optional<int64_t> Seconds;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-12-14T21:47:42Z", 1797284862},
        {"2026-12-14T22:47:42+01:00", 1797284862},
        {"2026-12-14T16:17:42-05:30", 1797284862},
        {"2026-12-14T21:47:42.75Z", 1797284862},
        {"2024-02-29T00:00:00Z", 1709164800}, // a leap day
        {"2000-03-01T00:00:00Z", 951868800},  // after a leap century's February
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-14T24:00:00Z", std::nullopt},
        {"2026-12-14T21:47:42", std::nullopt}, // no offset: which moment is unknown
        {"2026-12-14T21:47:42+0100", std::nullopt},
        {"2026-12-14T21:47:42Zjunk", std::nullopt},
        {"2026-12-14 21:47:42Z", std::nullopt},
        {"2026-12-14T21:47:42.Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseReportTime(c.Text), c.Seconds) << c.Text;
}

// FileName comes from the argument, not the text. The fields not set here come from the fixture's
// defaults.
TEST(ReportEntry, ReadsTheFieldsTheHistoryShows) {
    FixtureReport r;
    r.Serial = "AA01";
    r.UsbSerial = "USB01";
    r.Class = "fake";
    r.Usable = 8589934592;
    const std::optional<ReportEntry> e = ParseReport(ReportJson(r), "a.json");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->FileName, "a.json");
    EXPECT_EQ(e->DriveName, "sdb");
    EXPECT_EQ(e->Identity.Serial, "AA01");
    EXPECT_EQ(e->Identity.Usb.Serial, "USB01");
    EXPECT_EQ(e->Identity.Revision, "8.07");
    EXPECT_EQ(e->CapacityBytes, 8004304896u);
    EXPECT_EQ(e->TestType, "full");
    EXPECT_EQ(e->StartedSeconds, 1797284862);
    EXPECT_EQ(e->Class, "fake");
    EXPECT_EQ(e->UsableBytes, 8589934592u);
    EXPECT_EQ(e->Headline, "Headline of fake.");

    // A usable size of zero is read as unknown, not as zero bytes.
    r.Usable = 0;
    EXPECT_EQ(ParseReport(ReportJson(r), "b.json")->UsableBytes, std::nullopt);
}

// Each searched string must occur in the fixture text, since replace at find's npos would throw.
// Every variant breaks the schema, a required key, the start time or the type of the name.
TEST(ReportEntry, TextsThatAreNotReportsOfOursAreRefused) {
    const std::string good = ReportJson(FixtureReport{});
    ASSERT_TRUE(ParseReport(good, "x.json"));
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    for (const std::string& text :
         {std::string(), std::string("not json"), good.substr(0, good.size() / 2),
          std::string("[1, 2]"), replaced("drevanta-report/1", "other-report/1"),
          replaced("\"class\"", "\"klass\""), replaced("\"started\"", "\"begun\""),
          replaced("2026-12-14T22:47:42+01:00", "yesterday"),
          replaced("\"name\": \"sdb\"", "\"name\": 7"), replaced("\"type\"", "\"kind\"")})
        EXPECT_FALSE(ParseReport(text, "x.json")) << text;
}

// Entries go newest first by start time. In a tie the numbered files come first, higher number
// first, so -10 precedes -2 even though it sorts earlier as text.
TEST(ReportFolder, ReadsReportsNewestFirstAndNamesTheFilesItSkipped) {
    const testsupport::TempDir dir;
    FixtureReport r;
    r.Started = "2026-12-01T10:00:00Z";
    dir.Write("older.json", ReportJson(r));
    r.Started = "2026-12-03T10:00:00Z";
    dir.Write("newest.json", ReportJson(r));
    r.Started = "2026-12-02T10:00:00Z";
    dir.Write("middle.json", ReportJson(r));
    // Same second as the newest: the "-2" file was written after it, and "-10" after that.
    r.Started = "2026-12-03T10:00:00Z";
    dir.Write("newest-2.json", ReportJson(r));
    dir.Write("newest-10.json", ReportJson(r));
    // Files with a report's name that fail to parse, or carry another schema, are listed as
    // skipped rather than dropped silently.
    dir.Write("broken.json", "{\"schema\": \"drevanta-report/1\", ");
    dir.Write("foreign.json", "{\"schema\": \"something-else/2\"}");
    // Neither counts: not a report's name, or a report still being written.
    dir.Write("notes.txt", "a note");
    dir.Write(".hidden.json", "partial");
    // A directory with a report's name is neither read nor listed as skipped.
    std::filesystem::create_directory(dir.Path() / "folder.json");

    const ReportHistory history = ReadReportHistory(dir.Path().string());
    std::vector<std::string> names;
    for (const ReportEntry& e : history.Entries)
        names.push_back(e.FileName);
    EXPECT_THAT(names, ElementsAre("newest-10.json", "newest-2.json", "newest.json", "middle.json",
                                   "older.json"));
    // Only the two broken reports are named, so the text file, the hidden file and the directory
    // leave no trace.
    EXPECT_THAT(history.Skipped, ElementsAre("broken.json", "foreign.json"));
}

// A folder that does not exist gives empty entries and skips rather than an error.
TEST(ReportFolder, AMissingFolderHasNoHistory) {
    const testsupport::TempDir dir;
    const ReportHistory history = ReadReportHistory(dir / "absent");
    EXPECT_TRUE(history.Entries.empty());
    EXPECT_TRUE(history.Skipped.empty());
}

} // namespace
