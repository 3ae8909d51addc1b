// Which earlier reports belong to a drive, what changed between two of its runs, and the words.

#include "engine/DriveHistory.h"
#include "engine/HistoryText.h"

#include "platform/clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using testing::ElementsAre;

// A moment as the lines show it, in this machine's time zone: "yyyy-mm-dd" or "yyyy-mm-dd hh:mm".
std::string LocalText(int64_t unixSeconds, bool withMinute) {
    // Goes through platform::LocalTimeAt, so the expected text follows the machine's time zone
    // rather than a fixed one; the minute part is added only when asked for.
    const platform::LocalTime t = platform::LocalTimeAt(unixSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", t.Year, t.Month, t.Day);
    std::string result = text;
    if (withMinute) {
        std::snprintf(text, sizeof text, " %02u:%02u", t.Hour, t.Minute);
        result += text;
    }
    return result;
}

// A drive size in bytes, shared by the keys and the entries; halving it gives the "other size"
// case.
constexpr uint64_t Size8G = 8004304896;

// Vendor and revision are filled only when a product is given, so an empty product leaves the key
// with no model at all.
DriveKey Key(const std::string& name, const std::string& serial, const std::string& usbSerial,
             const std::string& product, uint64_t size, const std::string& transport = "scsi") {
    DriveKey key{name, {}, size};
    key.Identity.Serial = serial;
    key.Identity.Usb.Serial = usbSerial;
    key.Identity.Vendor = product.empty() ? "" : "Generic";
    key.Identity.Product = product;
    key.Identity.Revision = product.empty() ? "" : "1.00";
    key.Identity.Transport = transport;
    return key;
}

// The cases show the order. A serial on both sides decides alone, and a USB serial can match a
// drive serial. With a serial on only one side, model and size decide. With no model on one side,
// name and size decide, and a size of zero never matches. Simulated drives match only each other,
// by name.
TEST(DriveMatch, SerialThenModelAndSizeThenNameAndSize) {
    const struct {
        const char* Case;
        DriveKey Now, Earlier;
        DriveMatch Expected;
    } cases[] = {
        {"same serial, other name and size", Key("sdb", "S1", "", "Disk", Size8G),
         Key("sdc", "S1", "", "Disk", 1000), DriveMatch::Serial},
        {"other serial, all else the same", Key("sdb", "S1", "", "Disk", Size8G),
         Key("sdb", "S2", "", "Disk", Size8G), DriveMatch::None},
        {"the drive's serial before the USB one", Key("sdb", "S1", "U1", "Disk", Size8G),
         Key("sdb", "S1", "U2", "Disk", Size8G), DriveMatch::Serial},
        {"only a USB serial on one side", Key("sdb", "", "U1", "Disk", Size8G),
         Key("sdb", "U1", "", "Disk", Size8G), DriveMatch::Serial},
        {"a serial on one side only: the model", Key("sdb", "S1", "", "Disk", Size8G),
         Key("sdc", "", "", "Disk", Size8G), DriveMatch::ModelAndSize},
        {"same model, other size", Key("sdb", "", "", "Disk", Size8G),
         Key("sdb", "", "", "Disk", Size8G / 2), DriveMatch::None},
        {"other model, same size", Key("sdb", "", "", "Disk", Size8G),
         Key("sdb", "", "", "Stick", Size8G), DriveMatch::None},
        {"no model on one side: the name", Key("sdb", "", "", "", Size8G),
         Key("sdb", "", "", "Disk", Size8G), DriveMatch::NameAndSize},
        {"no model, other name", Key("sdb", "", "", "", Size8G), Key("sdc", "", "", "", Size8G),
         DriveMatch::None},
        {"no model, size unknown", Key("sdb", "", "", "", 0), Key("sdb", "", "", "", 0),
         DriveMatch::None},
        {"simulated, same name", Key("sim:1m", "", "", "", 1 << 20, "sim"),
         Key("sim:1m", "", "", "", 1 << 20, "sim"), DriveMatch::SimName},
        {"simulated by name only", Key("sim:1m", "", "", "", 1 << 20, ""),
         Key("sim:1m", "", "", "", 1 << 20, "sim"), DriveMatch::SimName},
        // A simulated drive's serial is made up per process: its name is what stays.
        {"simulated, same serial, other name", Key("sim:1m", "S1", "", "Sim", 1 << 20, "sim"),
         Key("sim:2m", "S1", "", "Sim", 1 << 20, "sim"), DriveMatch::None},
        {"simulated and real of the same serial", Key("sim:1m", "S1", "", "Disk", Size8G, "sim"),
         Key("sdb", "S1", "", "Disk", Size8G), DriveMatch::None},
    };
    // Each case is checked in both argument orders, so MatchDrive must give the same answer either
    // way.
    for (const auto& c : cases) {
        EXPECT_EQ(MatchDrive(c.Now, c.Earlier), c.Expected) << c.Case;
        EXPECT_EQ(MatchDrive(c.Earlier, c.Now), c.Expected) << c.Case << ", the other way round";
    }
}

// Every entry is a simulated drive of Size8G; only the fields passed in vary between tests.
ReportEntry Entry(const std::string& file, int64_t started, const std::string& cls,
                  std::optional<uint64_t> usable, const std::string& drive = "sim:8g",
                  const std::string& type = "full") {
    ReportEntry e;
    e.FileName = file;
    e.DriveName = drive;
    e.Identity.Transport = "sim";
    e.CapacityBytes = Size8G;
    e.TestType = type;
    e.StartedSeconds = started;
    e.Class = cls;
    e.UsableBytes = usable;
    return e;
}

// A rise of exactly 1% (8,000,000,000 to 8,080,000,000) is no change, and one byte more is. A
// class change and a size change are joined with "; ". A size missing before reports only the
// class change, and a size of 0 that grows counts as a change.
TEST(AnswerChange, ClassOrAUsableSizeMovedByMoreThanOnePercent) {
    const uint64_t g = 1000000000;
    const struct {
        const char* BeforeClass;
        std::optional<uint64_t> BeforeSize;
        const char* AfterClass;
        std::optional<uint64_t> AfterSize;
        const char* Change;
    } cases[] = {
        {"good", 8 * g, "good", 8 * g, ""},
        {"good", 8 * g, "fake", 8 * g, "answer changed from good to fake"},
        {"fake", 8 * g, "fake", 8 * g + 8 * g / 100, ""},
        {"fake", 8 * g, "fake", 8 * g + 8 * g / 100 + 1,
         "usable size changed from 8000000000 bytes to 8080000001 bytes"},
        {"fake", 8 * g, "fake", 4 * g, "usable size changed from 8.0 GB to 4.0 GB"},
        {"good", 8 * g, "fake", 4 * g,
         "answer changed from good to fake; usable size changed from 8.0 GB to 4.0 GB"},
        {"stopped", std::nullopt, "good", 8 * g, "answer changed from stopped to good"},
        {"fake", 0, "fake", 1000000, "usable size changed from 0.0 kB to 1.0 MB"},
    };
    // Entry "a" is the earlier run, started at 1, and "b" the later one, started at 2.
    for (const auto& c : cases)
        EXPECT_EQ(AnswerChange(Entry("a", 1, c.BeforeClass, c.BeforeSize),
                               Entry("b", 2, c.AfterClass, c.AfterSize)),
                  c.Change)
            << c.BeforeClass << " -> " << c.AfterClass;
}

// Rows come back newest first. Each change compares a row with the next older full run on sim:8g,
// so 5 is set against 2 and 2 against 1; rows 4 and 3 and the oldest row have nothing to compare
// with.
TEST(DriveHistory, ChangesAreOnlyBetweenRunsOfOneTestTypeOnOneDrive) {
    // Newest first. The quick check in between and the other drive are no run to compare with.
    const std::vector<ReportEntry> entries = {
        Entry("5", 50, "fake", 4000000000, "sim:8g", "full"),
        Entry("4", 40, "good", 8000000000, "sim:other", "full"),
        Entry("3", 30, "failing", std::nullopt, "sim:8g", "quick"),
        Entry("2", 20, "good", 8000000000, "sim:8g", "full"),
        Entry("1", 10, "fake", 8000000000, "sim:8g", "full"),
    };
    std::vector<std::string> changes;
    for (const HistoryRow& row : AllResults(entries))
        changes.push_back(row.Entry.FileName + ":" + row.Change);
    EXPECT_THAT(changes,
                ElementsAre("5:answer changed from good to fake; usable size changed from 8.0 GB "
                            "to 4.0 GB",
                            "4:", "3:", "2:answer changed from fake to good", "1:"));

    // The drive's own rows keep every test type, so the quick run 3 stays and only the other
    // drive's run 4 is dropped. All rows are simulated, so the weakest match is SimName.
    const DriveResults own = ResultsOfDrive(entries, KeyOf(entries[0]));
    std::vector<std::string> files;
    for (const HistoryRow& row : own.Rows)
        files.push_back(row.Entry.FileName);
    EXPECT_THAT(files, ElementsAre("5", "3", "2", "1"));
    EXPECT_EQ(own.Weakest, DriveMatch::SimName);
}

// bySerial matches itself by serial. byModel has no serial and matches by model and size, so
// Weakest falls to ModelAndSize; with bySerial alone it stays Serial.
TEST(DriveHistory, TheWeakestMatchIsKeptSoTheUserIsTold) {
    ReportEntry bySerial = Entry("a", 20, "good", std::nullopt, "sdb");
    bySerial.Identity = {"Generic", "Disk", "1.00", "S1", {}, "", "scsi"};
    ReportEntry byModel = Entry("b", 10, "good", std::nullopt, "sdc");
    byModel.Identity = {"Generic", "Disk", "1.00", "", {}, "", "scsi"};
    const DriveResults results = ResultsOfDrive({bySerial, byModel}, KeyOf(bySerial));
    EXPECT_EQ(results.Rows.size(), 2u);
    EXPECT_EQ(results.Weakest, DriveMatch::ModelAndSize);
    EXPECT_EQ(ResultsOfDrive({bySerial}, KeyOf(bySerial)).Weakest, DriveMatch::Serial);
}

// With no rows the summary is empty. The first row counts as the last run; 8589934592 bytes shows
// as 8.5 GB, a tenth cut rather than rounded up. A SimName match goes unmentioned while a
// ModelAndSize match is named, and a missing size drops the size part.
TEST(HistoryText, SummaryCountsTheRunsAndNamesTheLastAnswerAndAWeakMatch) {
    DriveResults results;
    EXPECT_EQ(EarlierResultsSummary(results), "");
    results.Rows = {{Entry("3", 1797284862, "fake", 8589934592), ""},
                    {Entry("2", 1797000000, "good", Size8G), ""},
                    {Entry("1", 1796000000, "good", Size8G), ""}};
    results.Weakest = DriveMatch::SimName;
    const std::string day = LocalText(1797284862, false);
    EXPECT_EQ(EarlierResultsSummary(results),
              "Tested 3 times before; last on " + day + ": fake, 8.5 GB");
    results.Rows.resize(1);
    results.Rows[0].Entry.UsableBytes.reset();
    results.Weakest = DriveMatch::ModelAndSize;
    EXPECT_EQ(EarlierResultsSummary(results),
              "Tested once before; last on " + day +
                  ": fake (matched by model and size, not by serial)");
}

// The bool adds the drive name column. A missing usable size shows as "-", and the change is added
// in parentheses only when there is one.
TEST(HistoryText, ALineHoldsDateTypeClassSizeFileAndChange) {
    const HistoryRow row{Entry("20261214T214742Z-sim_8g.json", 1797284862, "fake", 8589934592),
                         "answer changed from good to fake"};
    const std::string when = LocalText(1797284862, true);
    EXPECT_EQ(HistoryLine(row, false), when + "  full   fake               8.5 GB     "
                                              "20261214T214742Z-sim_8g.json  "
                                              "(answer changed from good to fake)");
    EXPECT_EQ(HistoryLine({Entry("x.json", 1797284862, "good", std::nullopt), ""}, true),
              when + "  sim:8g  full   good               -          x.json");
}

} // namespace
