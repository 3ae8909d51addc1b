// The main dialog testing several simulated drives at once: one row per drive, each drive its
// own test, log, map and verdict; Stop of one row leaves the others to their end.
#include "DialogFixture.h"

#include "engine/TestType.h"
#include "platform/sim/sim.h"
#include "ui/StationRows.h"
#include "ui/TextConversion.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/mapcontrol.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using namespace std::chrono_literals;

// The first /Drive: key's drive is the fixture's; the others are given here.
class StationTest : public DialogFixture {
protected:
    // The fixture's Open takes the first drive and the rest go to MoreDriveNames; drives must not
    // be empty. The extra drives are discarded before the open and again after the fixture's
    // TearDown, so one test's simulated drives do not carry over to the next.
    void OpenDrives(const std::vector<std::string>& drives) {
        Flags.MoreDriveNames.assign(drives.begin() + 1, drives.end());
        for (const std::string& drive : Flags.MoreDriveNames)
            platform::sim::Discard(drive);
        Open(drives.front());
    }
    void TearDown() override {
        // The base TearDown runs first, so the dialog is gone before its extra drives are
        // discarded.
        DialogFixture::TearDown();
        for (const std::string& drive : Flags.MoreDriveNames)
            platform::sim::Discard(drive);
    }

    StationRows& Rows() const { return static_cast<StationRows&>(Control(IDC_STATION_ROWS)); }
    // at() throws on a row past the end of StationDrives, so the test fails instead of reading
    // past it.
    const StationDrive& DriveOf(size_t row) const { return *Dialog->StationDrives().at(row); }
    // A click on the row, between its controls.
    void ClickRow(size_t row) {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        // One pixel inside the row's top-left corner lands on the row itself, not on one of its
        // controls.
        click.SetPosition(Rows().RowRect(row).GetLeftTop() + wxPoint(1, 1));
        Rows().ProcessWindowEvent(click);
    }
    void ClickStop(size_t row) {
        // StopButton returns a const reference, hence the cast; the event carries the button as
        // its object, as a real click does.
        auto& stop = const_cast<wxButton&>(Rows().StopButton(row));
        wxCommandEvent event(wxEVT_BUTTON, stop.GetId());
        event.SetEventObject(&stop);
        stop.ProcessWindowEvent(event);
    }
    static std::string FileText(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(StationTest, EachDriveRunsToItsOwnVerdictAndOneStopsAlone) {
    // Paced: the first takes seconds, the third far longer, the counterfeit is quick.
    const std::vector<std::string> drives = {"sim:64m,speed=20", "sim:256m,real=64m",
                                             "sim:64m,speed=5"};
    OpenDrives(drives);
    auto& list = static_cast<wxChoice&>(Control(IDC_DRIVE_COMBO));
    EXPECT_EQ(list.GetStringSelection(), "3 drives: sim1, sim2, sim3");
    ASSERT_EQ(Rows().RowCount(), 3u) << "the chosen drives are shown before the test";
    EXPECT_TRUE(Rows().IsShown());
    SelectTestType(TestWriteReadCompare);
    Click(IDC_START_BUTTON);

    // One question, naming each drive once, before any is written.
    ASSERT_EQ(Asked.size(), 1u);
    // Each drive appears in the question once, after a tab: three tabs for three drives, and the
    // search for tab, name and space matches each name whole.
    EXPECT_EQ(Asked[0].Freq('\t'), 3u) << Asked[0];
    for (const std::string& drive : drives) {
        const size_t at = Asked[0].find("\t" + drive + " ");
        EXPECT_NE(at, wxString::npos) << drive << " in " << Asked[0];
    }
    ASSERT_EQ(Dialog->StationDrives().size(), 3u);
    EXPECT_EQ(Dialog->GetState(), Testing);

    // The slow drive stops alone once it has begun; the first is still running then.
    ASSERT_TRUE(RunEventsUntil(
        [this] { return DriveOf(2).LogText().find("Started") != std::string::npos; }));
    ClickStop(2);
    EXPECT_TRUE(DriveOf(2).Run().StopRequested());
    EXPECT_FALSE(DriveOf(0).Run().StopRequested());
    EXPECT_TRUE(DriveOf(0).Running()) << "paced at 20 MiB/s, it needs seconds more";
    ASSERT_TRUE(RunEventsUntil([this] { return DriveOf(2).Ended(); }));
    EXPECT_TRUE(DriveOf(0).Running()) << "the stop of one drive ended only that one";
    EXPECT_FALSE(Rows().StopButton(2).IsEnabled());
    EXPECT_TRUE(Rows().StopButton(0).IsEnabled());

    ASSERT_TRUE(WaitForTestEnd());
    // Row 0 runs to a good end, row 1 claims 256m but holds only 64m and so is judged fake, and
    // row 2 was stopped above.
    const VerdictClass expected[] = {VerdictClass::Good, VerdictClass::Fake, VerdictClass::Stopped};
    for (size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(drives[row]);
        const StationDrive& drive = DriveOf(row);
        ASSERT_TRUE(drive.Ended());
        EXPECT_EQ(drive.Answer().Class, expected[row]);
        EXPECT_EQ(Rows().ResultText(row).GetLabel(), wxString::FromUTF8(drive.Answer().Headline));
        EXPECT_FALSE(Rows().StopButton(row).IsEnabled());
        // Each log holds its own drive's lines only.
        for (size_t other = 0; other < 3; ++other)
            EXPECT_EQ(drive.LogText().find("for drive " + drives[other] + " ") != std::string::npos,
                      other == row)
                << drive.LogText();
    }
    // The two drives that ran to their end fill their gauges, while the stopped one stays short of
    // 100.
    EXPECT_EQ(Rows().Gauge(0).GetValue(), 100);
    EXPECT_EQ(Rows().Gauge(1).GetValue(), 100);
    EXPECT_LT(Rows().Gauge(2).GetValue(), 100) << "stopped early";
    EXPECT_EQ(Dialog->GetState(), Ready) << "the drives are all still there";
    EXPECT_EQ(list.GetStringSelection(), "3 drives: sim1, sim2, sim3");
}

TEST_F(StationTest, SelectingARowShowsThatDrivesLogMapAndAnswer) {
    const std::vector<std::string> drives = {"sim:16m", "sim:64m,real=16m", "sim:8m"};
    Flags.NoWriteWarning = 1;
    OpenDrives(drives);
    SelectTestType(TestWriteReadCompare);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    const auto& map = static_cast<mapcontrol&>(Control(IDC_MAP));
    // The rows are visited out of order (1, 2, then 0), so every click has to change the map, log
    // and counts that are shown.
    for (const size_t row : {1u, 2u, 0u}) {
        SCOPED_TRACE(drives[row]);
        ClickRow(row);
        EXPECT_EQ(Rows().Selected(), static_cast<int>(row));
        const StationDrive& drive = DriveOf(row);
        EXPECT_EQ(&map.ShownMap(), &drive.ClusterMap());
        EXPECT_GT(drive.ClusterMap().CluSttSize(), 0u);
        EXPECT_EQ(FromWx(LogText()), lString(drive.LogText().c_str()));
        EXPECT_NE(LogText().Find("for drive " + drives[row] + " "), wxNOT_FOUND);
        EXPECT_EQ(FieldText(IDC_ERROR_COUNT).Trim(false), drive.ErrorCount());
    }
    // Picking one drive from the list goes back to the window for one drive.
    auto& list = static_cast<wxChoice&>(Control(IDC_DRIVE_COMBO));
    list.SetSelection(0);
    // SetSelection fires no change event, so the handler is called directly.
    Dialog->OnCbnSelchangeDriveCombo();
    EXPECT_TRUE(Dialog->StationDrives().empty());
    EXPECT_FALSE(Rows().IsShown());
    EXPECT_EQ(&map.ShownMap(), &Dialog->ClusterMap());
}

TEST_F(StationTest, EachDriveWritesItsOwnLogAndReport) {
    const std::filesystem::path folder = Data.Path() / "out";
    std::filesystem::create_directories(folder);
    // Each drive's files take its short name before the extension: report.json becomes
    // report-sim1.json and run.Log becomes run-sim1.Log.
    Flags.ReportFile = (folder / "report.json").string();
    OpenDrives({"sim:8m", "sim:16m"});
    static_cast<wxTextCtrl&>(Control(IDC_LOG_FILE_EDIT)).ChangeValue((folder / "run.Log").string());
    SetCheck(IDC_WRITE_LOG_CHECK, true);
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    EXPECT_TRUE(Asked.empty()) << "a read test is never asked about";
    ASSERT_TRUE(WaitForTestEnd());
    for (const auto& [shortName, drive] : {std::pair{"sim1", "sim:8m"}, {"sim2", "sim:16m"}}) {
        const std::string log = FileText(folder / ("run-" + std::string(shortName) + ".Log"));
        EXPECT_NE(log.find("for drive " + std::string(drive) + " "), std::string::npos) << log;
        // The log of sim1 must not mention sim:16m, and the log of sim2 must not mention "sim:8m "
        // with its trailing space.
        EXPECT_EQ(log.find(shortName == std::string("sim1") ? "sim:16m" : "sim:8m "),
                  std::string::npos)
            << log;
        EXPECT_TRUE(
            std::filesystem::exists(folder / ("report-" + std::string(shortName) + ".json")));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "run.Log")) << "no file for the drives together";
}

// The command picks drives from the list: two or more are tested at once, one alone as ever.
TEST_F(StationTest, TheCommandChoosesSeveralDrivesOrOne) {
    std::vector<int> offered;
    std::vector<int> answer;
    // The prompt records which entries arrived ticked and returns answer; the empty answer on the
    // first call cancels, leaving the selection unchanged.
    Prompts.ChooseDrives = [&](const wxArrayString& drives, const std::vector<int>& chosen) {
        offered = chosen;
        EXPECT_GE(drives.size(), 2u);
        return answer;
    };
    OpenDrives({"sim:8m", "sim:16m"});
    auto& list = static_cast<wxChoice&>(Control(IDC_DRIVE_COMBO));
    // The two drives are taken as the third-last and second-last entries of the list; with five
    // entries, that gives {2, 3}.
    const std::vector<int> both = {static_cast<int>(list.GetCount()) - 3,
                                   static_cast<int>(list.GetCount()) - 2};
    // Opening the window does not call the prompt.
    EXPECT_EQ(offered, std::vector<int>{});
    Dialog->OnSeveralDrivesCommand();
    EXPECT_EQ(offered, both) << "the drives chosen now are ticked";
    EXPECT_EQ(list.GetStringSelection(), "2 drives: sim1, sim2") << "cancelled: nothing changed";

    // Choosing a single drive falls back to the window for one drive and drops the combined entry
    // from the list.
    answer = {both[1]};
    Dialog->OnSeveralDrivesCommand();
    EXPECT_TRUE(list.GetStringSelection().StartsWith("sim:16m ")) << list.GetStringSelection();
    EXPECT_FALSE(Rows().IsShown());
    EXPECT_EQ(list.FindString("2 drives: sim1, sim2"), wxNOT_FOUND);

    answer = both;
    Dialog->OnSeveralDrivesCommand();
    EXPECT_EQ(list.GetStringSelection(), "2 drives: sim1, sim2");
    EXPECT_TRUE(Rows().IsShown());
    EXPECT_EQ(Rows().RowCount(), 2u);
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_EQ(Dialog->StationDrives().size(), 2u);
}

// With one drive the rows stay hidden and zero pixels tall, and no StationDrives are made for the
// test.
TEST_F(StationTest, OneDriveHasNoRows) {
    Open("sim:8m");
    EXPECT_FALSE(Rows().IsShown());
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_FALSE(Rows().IsShown());
    EXPECT_EQ(Rows().GetSize().y, 0) << "it takes no room";
    EXPECT_TRUE(Dialog->StationDrives().empty());
}

} // namespace
