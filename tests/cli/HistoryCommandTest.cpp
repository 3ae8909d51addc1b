// /History run by the real console program over a history folder of report files.

#include "tests/cli/CliProcess.h"
#include "tests/support/Environment.h"
#include "tests/support/ReportFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

using clitest::CliResult;
using clitest::RunCli;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testsupport::FixtureReport;

// Each test gets a fresh temporary folder; the constructor points the program's data and state
// folders into it before any run, so the program looks for reports in Reports.
class HistoryCommand : public testing::Test {
protected:
    HistoryCommand() {
        SetEnvironment(DataFolderVariable, (Dir / "data").c_str());
        SetEnvironment(StateFolderVariable, (Dir / "state").c_str());
        // Dates are shown in local time: make it UTC for the program.
        SetEnvironment("TZ", "UTC");
        // The report files are written straight into this folder, so it has to exist before the
        // first AddRun or Write.
        std::filesystem::create_directories(Reports);
    }

    // A Full test of a 1 MiB simulated drive, in the file its report is kept in.
    void AddRun(const std::string& started, const std::string& cls, uint64_t usable,
                const std::string& drive = "sim:1m") {
        FixtureReport r;
        r.Drive = drive;
        r.Vendor = "Drevanta";
        r.Product = "Simulated disk";
        r.Revision = "1.0";
        r.Transport = "sim";
        // 1 << 20 is 1048576 bytes, which the listing shows as 1.0 MB in decimal units.
        r.Capacity = 1 << 20;
        r.Started = started;
        r.Class = cls;
        r.Usable = usable;
        Write(FileName(started, drive), testsupport::ReportJson(r));
    }

    // "20261201T100000Z-sim_1m.json" for a start of "2026-12-01T10:00:00Z".
    static std::string FileName(const std::string& started, const std::string& drive) {
        // For "2026-12-01T10:00:00Z" the first 19 characters lose their '-' and ':' and give
        // "20261201T100000"; "Z-" follows, then "sim:1m" becomes "sim_1m" because ':' is neither
        // alphanumeric nor '.'.
        std::string name;
        for (char c : started.substr(0, 19))
            if (c != '-' && c != ':')
                name += c;
        name += "Z-";
        for (char c : drive)
            name += std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? c : '_';
        return name + ".json";
    }

    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any run reads it.
        std::ofstream(Reports / name, std::ios::binary) << text;
    }

    testsupport::TempDir Dir;
    // This depends on Dir being declared first, because members are initialised in declaration
    // order.
    const std::filesystem::path Reports = Dir.Path() / "data" / "drevanta" / "reports";
};

TEST_F(HistoryCommand, ThreeRunsOfOneSimulatedDriveNewestFirstWithTheChangedAnswerMarked) {
    // The runs are added out of date order, so the newest-first order has to come from the start
    // times. The 1 << 19 usable bytes are 524288, shown as 524.2 kB beside the earlier 1.0 MB.
    AddRun("2026-12-01T10:00:00Z", "good", 1 << 20);
    AddRun("2026-12-03T10:00:00Z", "fake", 1 << 19);
    AddRun("2026-12-02T10:00:00Z", "good", 1 << 20);
    // Another drive's run and a file that is no report: neither is one of this drive's.
    AddRun("2026-12-04T10:00:00Z", "failing", 1 << 20, "sim:2m");
    // This text is cut short and cannot be parsed, so it is counted as a skipped file rather than
    // listed.
    Write("broken.json", "{\"schema\": \"drevanta-report/1\",");

    const CliResult r = RunCli(Dir, {"/History", "/Drive:sim:1m"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_THAT(r.Err, IsEmpty());
    EXPECT_THAT(
        r.LogLines(),
        ElementsAre("Earlier results of sim:1m, newest first:",
                    MatchesRegex(R"(2026-12-03 10:00  full   fake +524\.2 kB +)"
                                 R"(20261203T100000Z-sim_1m\.json  \(answer changed from good )"
                                 R"(to fake; usable size changed from 1\.0 MB to 524\.2 kB\))"),
                    MatchesRegex(R"(2026-12-02 10:00  full   good +1\.0 MB +)"
                                 R"(20261202T100000Z-sim_1m\.json)"),
                    MatchesRegex(R"(2026-12-01 10:00  full   good +1\.0 MB +)"
                                 R"(20261201T100000Z-sim_1m\.json)"),
                    "Skipped 1 file of the folder that is not a report: broken.json."));
}

TEST_F(HistoryCommand, WithoutADriveEveryDriveIsListedWithItsName) {
    AddRun("2026-12-01T10:00:00Z", "good", 1 << 20);
    AddRun("2026-12-02T10:00:00Z", "failing", 1 << 20, "sim:2m");
    // Without /Drive each line gains the drive's name as an extra column.
    const CliResult r = RunCli(Dir, {"/History"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_THAT(r.LogLines(),
                ElementsAre("Earlier results of every drive, newest first:",
                            MatchesRegex(R"(2026-12-02 10:00  sim:2m  full   failing .*)"),
                            MatchesRegex(R"(2026-12-01 10:00  sim:1m  full   good .*)")));
}

TEST_F(HistoryCommand, NoEarlierResultIsOneSentence) {
    // The only report belongs to sim:2m, so sim:1m has no earlier result.
    AddRun("2026-12-01T10:00:00Z", "good", 1 << 20, "sim:2m");
    const CliResult r = RunCli(Dir, {"/History", "/Drive:sim:1m"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_THAT(r.LogLines(),
                ElementsAre("No earlier result of sim:1m is kept in " + Reports.string() + "."));
}

TEST_F(HistoryCommand, ADriveThatCannotBeOpenedIsRefusedAsForATest) {
    // The drive text is checked as it would be for a test: exit code 1, nothing on standard
    // output, and the refusal on standard error.
    const CliResult r = RunCli(Dir, {"/History", "/Drive:sim:bogus"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_THAT(r.Out, IsEmpty());
    EXPECT_THAT(r.Err, testing::HasSubstr("Drive \"sim:bogus\" cannot be used for the test"));
}

} // namespace
