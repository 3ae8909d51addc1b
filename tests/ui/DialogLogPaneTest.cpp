// The report lines of a test on their way into the main dialog's log pane and log file.
#include "DialogFixture.h"

#include "engine/PlainAnswer.h"
#include "engine/TestType.h"
#include "ui/logedit.h"
#include "ui/logic/DrevantaDlgIds.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <wx/textctrl.h>

namespace {

using namespace std::chrono_literals;

using DialogLogPaneTest = DialogFixture;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stamped lines of a log file ("date  time i 00:00:01.23 - text\r\n"), from the stamp on.
std::vector<std::string> StampedLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        const size_t kind = line.find(" i ");
        if (kind != std::string::npos)
            lines.push_back(line.substr(kind + 3));
    }
    return lines;
}

TEST_F(DialogLogPaneTest, AFloodOfErrorLinesNeverWaitsForTheWindowAndAllOfItIsShownAtTheEnd) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("drevanta-ui-flood-" + std::to_string(getpid()) + ".Log");
    std::filesystem::remove(file);
    Flags.NoWriteWarning = 1;
    Flags.AllErrorLines = 1;
    // A counterfeit that keeps a quarter, slow enough for the passes to span several ticks: 24576
    // comparison errors, one line each.
    Open("sim:16m,real=4m,slow=2");
    static_cast<wxTextCtrl&>(Control(IDC_LOG_FILE_EDIT)).ChangeValue(file.string());
    SetCheck(IDC_WRITE_LOG_CHECK, true);
    SelectTestType(TestWriteReadCompare);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(RunEventsUntil([&] {
        return ReadFile(file).find("Started \"Reading and comparing data\"") != std::string::npos;
    }));

    // The window handles no events from here: the compare pass still reaches its end.
    const auto finished = [&] { return ReadFile(file).find("Total errors:") != std::string::npos; };
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!finished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(finished()) << "the test thread waited for the window";

    ASSERT_TRUE(WaitForTestEnd());
    const std::vector<std::string> lines = StampedLines(ReadFile(file));
    ASSERT_GT(lines.size(), 24576U);
    // The totals, then the verdict close the pass, the class the test, and the answer in plain
    // words the log.
    const std::vector<std::string> answer = AnswerLines(Dialog->Run().LastAnswer());
    ASSERT_GT(lines.size(), answer.size() + 3);
    const size_t result = lines.size() - answer.size() - 1;
    EXPECT_NE(lines[result - 2].find("Comparsion=24576"), std::string::npos) << lines[result - 2];
    const std::string& verdict = lines[result - 1];
    ASSERT_NE(verdict.find(" - Verdict: "), std::string::npos) << verdict;
    EXPECT_NE(lines[result].find(" - Result: fake."), std::string::npos) << lines[result];
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.front().rfind("Fake: ", 0), 0u) << answer.front();
    for (size_t i = 0; i < answer.size(); ++i)
        EXPECT_EQ(lines[result + 1 + i].substr(lines[result + 1 + i].find(" - ") + 3), answer[i]);
    // The pane ends with the file's last lines, in the same order, and holds no more than it
    // keeps.
    const wxString pane = LogText();
    EXPECT_LE(pane.length(), static_cast<size_t>(logedit::TrimLimit) + verdict.size() + 2);
    std::string tail;
    for (size_t i = lines.size() - 200; i < lines.size(); ++i)
        tail += lines[i] + "\r\n";
    EXPECT_TRUE(pane.EndsWith(tail)) << pane.Right(400);

    // The fields show the last error line, not the verdict that came after it, and the final
    // count.
    const auto lastError = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
        return l.find(" - ! ") != std::string::npos;
    });
    ASSERT_NE(lastError, lines.rend());
    EXPECT_EQ(FieldText(IDC_LAST_ERROR), " " + lastError->substr(lastError->find(" - ! ") + 5));
    EXPECT_NE(FieldText(IDC_ERROR_COUNT).Find("Comparison: 24576"), wxNOT_FOUND)
        << FieldText(IDC_ERROR_COUNT);
    std::filesystem::remove(file);
}

} // namespace
