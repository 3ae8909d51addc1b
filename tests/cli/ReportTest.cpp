// The console's JSON report against the log of the same run: the class, the usable size, the
// plain answer and every run of LBNs an error line names; where it goes and what a bad path does.

#include "tests/cli/CliProcess.h"
#include "tests/support/Environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using clitest::CliResult;
using clitest::RunCli;
using nlohmann::json;
using testing::HasSubstr;

constexpr uint64_t MiB = uint64_t{1} << 20;

class ConsoleReport : public testing::Test {
protected:
    ConsoleReport() { SetEnvironment(StateFolderVariable, Dir.Path().string().c_str()); }

    json ReadReport(const std::string& name) const { return json::parse(Dir.Read(name)); }

    testsupport::TempDir Dir;
};

// What an error line of the log names: the first LBN and the kind of run it opens: a transfer's
// class, or "data" for data read back wrong.
struct NamedRun {
    uint64_t First = 0;
    std::string Kind;
    bool operator==(const NamedRun&) const = default;
};

void PrintTo(const NamedRun& run, std::ostream* out) {
    *out << run.Kind << "@" << run.First;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The runs the log's lines open, in their order: a failed transfer's line, the line of the first
// LBN of a run of differing data, the line of a run of the quick check's failing units.
std::vector<NamedRun> RunsOfLog(const std::vector<std::string>& lines) {
    static const std::regex transfer(
        R"(! (Read|Write) (fatal|recoverable) \(\d/\d\) error at LBN = (\d+) .*)");
    static const std::regex data(R"(! Error in data at LBN = (\d+) \(Off: .*)");
    static const std::regex unit(R"(Units? at LBN = (\d+)[ .].*)");
    std::vector<NamedRun> runs;
    std::smatch m;
    for (const std::string& line : lines) {
        if (std::regex_match(line, m, transfer))
            runs.push_back({std::stoull(m[3]), Lower(m[1].str() + " " + m[2].str())});
        else if (std::regex_match(line, m, data))
            runs.push_back({std::stoull(m[1]), "data"});
        else if (std::regex_match(line, m, unit))
            runs.push_back({std::stoull(m[1]),
                            line.find("cannot be read") != std::string::npos      ? "read fatal"
                            : line.find("cannot be written") != std::string::npos ? "write fatal"
                                                                                  : "data"});
    }
    return runs;
}

std::vector<NamedRun> RunsOfReport(const json& report) {
    std::vector<NamedRun> runs;
    for (const json& run : report["errors"]["runs"]) {
        const std::string kind = run["class"];
        const bool transfer = kind.ends_with(" fatal") || kind.ends_with(" recoverable");
        runs.push_back({run["first_lbn"], transfer ? kind : "data"});
    }
    return runs;
}

// The last "Result: <class>." line's class.
std::string ResultOfLog(const std::vector<std::string>& lines) {
    static const std::regex result(R"(Result: (.*)\.)");
    std::smatch m;
    std::string found;
    for (const std::string& line : lines)
        if (std::regex_match(line, m, result))
            found = m[1];
    return found;
}

bool LogHolds(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST_F(ConsoleReport, TellsWhatTheLogOfTheSameRunTells) {
    struct Case {
        std::string Drive;
        std::string Mode;
        std::string Class;
        std::optional<uint64_t> Usable; // what the plain answer names too
    } const cases[] = {
        {"sim:64m", "Full", "good", 64 * MiB},
        {"sim:64m", "Quick", "good", 64 * MiB},
        {"sim:256m,real=64m", "Full", "fake", 64 * MiB},
        {"sim:256m,real=64m", "Quick", "fake", 64 * MiB},
        {"sim:64m,bad=1000-1099,flaky=5000-5000x1", "Full", "failing", std::nullopt},
        {"sim:64m,unburned=5", "Full", "failing", std::nullopt},
        {"sim:64m,unburned=5", "Quick", "failing", std::nullopt},
        {"sim:64m,vanish=16m", "Full", "stopped answering", std::nullopt},
        {"sim:256m,vanish=2m", "Quick", "stopped answering", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Drive + " " + c.Mode);
        const CliResult r = RunCli(Dir, {"/Drive:" + c.Drive, "/TestMode:" + c.Mode,
                                         "/NoWriteWarning", "/Report:" + (Dir / "report.json")});
        ASSERT_THAT(r.ExitCode, testing::AnyOf(0, 10, 11, 12)) << r.Err;
        const json report = ReadReport("report.json");
        const auto lines = r.LogLines();

        EXPECT_EQ(report["verdict"]["class"], c.Class);
        EXPECT_EQ(report["verdict"]["class"], ResultOfLog(lines));
        EXPECT_EQ(report["verdict"]["exit_code"], r.ExitCode);
        if (c.Usable) {
            EXPECT_EQ(report["verdict"]["usable_bytes"], *c.Usable);
            // The fake drive's answer names its size in MiB.
            if (c.Class == "fake") {
                EXPECT_THAT(report["verdict"]["headline"].get<std::string>(),
                            HasSubstr("(" + std::to_string(*c.Usable / MiB) + " MiB)"));
            }
        } else {
            EXPECT_FALSE(report["verdict"].contains("usable_bytes"));
        }
        EXPECT_TRUE(LogHolds(lines, report["verdict"]["headline"]));
        for (const json& sentence : report["verdict"]["sentences"])
            EXPECT_TRUE(LogHolds(lines, sentence)) << sentence;
        EXPECT_EQ(RunsOfReport(report), RunsOfLog(lines));
        EXPECT_EQ(report["test"]["type"], c.Mode == "Full" ? "full" : "quick");
        EXPECT_EQ(report["drive"]["name"], c.Drive);
    }
}

TEST_F(ConsoleReport, RunsOfDataNameTheSourceTheLogNames) {
    const CliResult r = RunCli(Dir, {"/Drive:sim:4m,real=1m", "/TestMode:Full", "/NoWriteWarning",
                                     "/Report:" + (Dir / "report.json")});
    ASSERT_EQ(r.ExitCode, 10) << r.Err;
    const json runs = ReadReport("report.json")["errors"]["runs"];
    ASSERT_EQ(runs.size(), 3u);
    // "LBN = 2048..4095 (2048 LBNs): they hold the data of LBN = 6144..8191."
    EXPECT_EQ(runs[1], json({{"first_lbn", 2048},
                             {"last_lbn", 4095},
                             {"class", "holds data of LBN"},
                             {"holds_lbn", 6144}}));
    EXPECT_EQ(ReadReport("report.json")["errors"]["totals"]["comparison"], 6144);
}

TEST_F(ConsoleReport, IsKeptInTheHistoryFolderAsWritten) {
    const CliResult r =
        RunCli(Dir, {"/Drive:sim:1m", "/TestMode:Read", "/Report:" + (Dir / "report.json")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string written = Dir.Read("report.json");
    const json report = json::parse(written);
    const std::filesystem::path folder =
        std::filesystem::path(DREVANTA_CLI_DATA) / "drevanta" / "reports";
    // <UTC start>-<drive name with ':' as '_'>.json, "-2" and on when the name is taken.
    const std::regex name(R"(\d{8}T\d{6}Z-sim_1m(-\d+)?\.json)");
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string kept(std::istreambuf_iterator<char>(in), {});
        if (kept == written) {
            ++copies;
            EXPECT_TRUE(std::regex_match(entry.path().filename().string(), name)) << entry.path();
        }
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(report["test"]["keys"],
              json({"/Drive:sim:1m", "/TestMode:Read", "/Report:" + (Dir / "report.json")}));
}

TEST_F(ConsoleReport, AFileThatCannotBeWrittenIsRefusedBeforeTheTest) {
    std::filesystem::create_directory(Dir.Path() / "folder");
    for (const std::string& path : {Dir / "missing/report.json", Dir / "folder"}) {
        SCOPED_TRACE(path);
        const CliResult r = RunCli(Dir, {"/Drive:sim:1m", "/TestMode:Read", "/Report:" + path});
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_THAT(r.Err, HasSubstr("The report file " + path + " cannot be written"));
        EXPECT_THAT(r.Out, testing::Not(HasSubstr("Started")));
    }
}

TEST_F(ConsoleReport, AHistoryFolderThatCannotKeepItCostsOneLogLineNotTheTest) {
    // The data folder is a file: no folder can be made in it.
    Dir.Write("data", "");
    const std::string script = "XDG_DATA_HOME=" + clitest::ShellQuote(Dir / "data") +
                               " \"$cli\" /Drive:sim:1m /TestMode:Read < /dev/null > out.txt "
                               "2> err.txt; echo $? > rc.txt";
    CliResult r;
    clitest::RunScript(Dir, script, r);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    const auto lines = r.LogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("The report could not be kept in ");
                            }),
              1);
}

// A reader of the report file finds no file or a whole report, whenever it looks and wherever
// the program is killed: this thread reads the file over and over while the program runs, each
// time killed at a random moment, and each run replaces the last run's report. A counterfeit with
// a line for every LBN makes the report large, so writing it takes a while.
TEST_F(ConsoleReport, ReadersNeverSeeHalfAReportEvenWhenTheProgramIsKilled) {
    std::random_device seed;
    const unsigned start = seed();
    SCOPED_TRACE("seed " + std::to_string(start));
    std::mt19937 random(start);
    const std::string path = Dir / "report.json";
    const std::string run = "\"$cli\" /Drive:sim:4m,real=1m /TestMode:Full /AllErrorLines "
                            "/NoWriteWarning /Mult /Report:" +
                            clitest::ShellQuote(path) + " < /dev/null > /dev/null 2>&1";
    // How long a whole run takes here: the kills fall anywhere in it and a little after.
    CliResult timing;
    clitest::RunScript(Dir,
                       "s=$(date +%s%N); " + run +
                           "; echo $? > rc.txt; e=$(date +%s%N); echo $(( (e - s) / 1000 )) > "
                           "out.txt",
                       timing);
    ASSERT_EQ(timing.ExitCode, 10);
    const long wholeMicros = std::stol(timing.Out);
    std::uniform_int_distribution<long> moment(0, wholeMicros + wholeMicros / 5);
    std::filesystem::remove(path);
    // Runs until enough of them wrote a report (each is another text: its times differ).
    std::string last;
    int written = 0;
    for (int i = 0; (i < 30 || written < 3) && i < 300; ++i) {
        const double seconds = static_cast<double>(moment(random)) / 1e6;
        std::atomic<bool> ended{false};
        std::thread program([&] {
            CliResult r;
            clitest::RunScript(Dir,
                               "(" + run + ") & pid=$!; sleep " + std::to_string(seconds) +
                                   "; kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null",
                               r);
            ended = true;
        });
        bool torn = false;
        std::string text;
        while (!ended && !torn) {
            std::ifstream in(path, std::ios::binary);
            if (!in)
                continue;
            text.assign(std::istreambuf_iterator<char>(in), {});
            torn = json::parse(text, nullptr, false).is_discarded();
        }
        program.join();
        ASSERT_FALSE(torn) << "killed after " << seconds << " s; read " << text.size() << " bytes";
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
        if (!text.empty() && text != last) {
            const json report = json::parse(text, nullptr, false);
            ASSERT_FALSE(report.is_discarded()) << "killed after " << seconds << " s";
            EXPECT_EQ(report["verdict"]["class"], "fake");
            last = text;
            ++written;
        }
    }
    EXPECT_GE(written, 3);
}

} // namespace
