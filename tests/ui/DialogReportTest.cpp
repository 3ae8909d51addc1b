// The window's report of a test: saved from the Report menu once a test has ended, and written
// beside the log file when the setting asks for it.

#include "DialogFixture.h"
#include "EventWaits.h"

#include "engine/TestType.h"
#include "ui/logic/DrevantaDlgIds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <wx/menu.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;

// Gives the fixture's dialog two shortcuts: a menu command sent straight into the window, and a
// reader for the JSON report files that the window writes.
class DialogReportTest : public DialogFixture {
protected:
    // The event is processed synchronously on the dialog, so its effects (a file written, a
    // message recorded) can be checked on the next line; checked sets the event's int to 1, as a
    // checkable menu item would.
    void Command(int id, bool checked = false) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked ? 1 : 0);
        Dialog->ProcessWindowEvent(event);
    }
    bool SaveEnabled() const { return Dialog->GetMenuBar()->IsEnabled(ID_SAVE_REPORT_COMMAND); }
    static json ReadJson(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The parse is done without exceptions, so an absent or malformed file yields a discarded
        // value that callers test with is_discarded instead of a throw.
        return json::parse(in, nullptr, false);
    }
};

TEST_F(DialogReportTest, SaveReportOffersTheLastTestsReportOnceItHasEnded) {
    Open("sim:1m");
    // Saving is offered only after a test has ended: it is off before any test and while this one
    // runs.
    EXPECT_FALSE(SaveEnabled()) << "no test has ended";
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    EXPECT_FALSE(SaveEnabled()) << "the test runs";
    ASSERT_TRUE(WaitForTestEnd());
    ASSERT_TRUE(SaveEnabled());

    const std::filesystem::path file = State.Path() / "chosen.json";
    // The save command writes to ChosenReportFile, and the name it proposed is kept in
    // OfferedReportName, which is checked on the next lines.
    ChosenReportFile = file.string();
    Command(ID_SAVE_REPORT_COMMAND);
    // The proposed name ends in the drive name with its colon turned into an underscore, so
    // "sim:1m" gives "-sim_1m.json".
    EXPECT_TRUE(OfferedReportName.Matches("*-sim_1m.json")) << OfferedReportName;
    const json report = ReadJson(file);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["verdict"]["class"], "good");
    // The window's keys: the drive and the test the user chose.
    EXPECT_EQ(report["test"]["keys"][0], "/Drive:sim:1m");
    EXPECT_EQ(report["test"]["keys"][1], "/TestMode:Read");

    // A file that cannot be written is said so.
    ChosenReportFile = (State.Path() / "missing" / "chosen.json").string();
    Command(ID_SAVE_REPORT_COMMAND);
    ASSERT_EQ(Informed.size(), 1u);
    EXPECT_TRUE(Informed[0].StartsWith("The report could not be saved to ")) << Informed[0];
}

TEST_F(DialogReportTest, TheSettingWritesEveryTestsReportBesideItsLogFile) {
    const std::filesystem::path log = State.Path() / "drive.Log";
    Open("sim:1m");
    static_cast<wxTextCtrl&>(Control(IDC_LOG_FILE_EDIT)).ChangeValue(log.string());
    SetCheck(IDC_WRITE_LOG_CHECK, true);
    SelectTestType(TestRead);

    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    // The first run has the setting off, so no report may appear beside the log; the report's name
    // is the log's name with ".json" appended, here drive.Log.json.
    EXPECT_FALSE(std::filesystem::exists(log.string() + ".json")) << "the setting is off";

    // Passing true sets the event's int to 1, so the command turns the setting on before the
    // second run.
    Command(ID_REPORT_BESIDE_LOG_COMMAND, true);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_EQ(ReadJson(log.string() + ".json")["verdict"]["class"], "good");
}

} // namespace
