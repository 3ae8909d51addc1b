// The main dialog driven through its controls on simulated drives.
#include "DialogFixture.h"

#include "device/DriveDiscovery.h"
#include "engine/CluStt.h"
#include "engine/TestType.h"
#include "platform/device_access.h"
#include "platform/sim/sim.h"
#include "startup/EraseWarning.h"
#include "tests/ui/WxTestHelpers.h"
#include "ui/TextConversion.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/logic/MapGeometry.h"
#include "ui/mapcontrol.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

using namespace std::chrono_literals;

// A 128 MiB drive with a bad range, a flaky range and one flipped bit: long enough for the
// timer to tick a few dozen times while the engine sweeps it.
constexpr const char* FaultyDrive = "sim:128m,bad=1000-1099,flaky=2000-2009x1,flip=5000";
using DialogTest = DialogFixture;

// The questions name the drive as the list shows it.
wxString SelectedDrive(const CDrevantaDlg& dialog) {
    return static_cast<wxChoice*>(dialog.FindWindow(IDC_DRIVE_COMBO))->GetStringSelection();
}
wxString EraseQuestion(const CDrevantaDlg& dialog) {
    return ToWxDisplay(EraseDriveWarningText(FromWx(SelectedDrive(dialog)).CStr()));
}

// The controls a user can work with now, in the window's order, named as the window shows them
// (the lists and the name box, which have no text of their own, by what they hold).
std::vector<std::string> UsableControls(const CDrevantaDlg& dialog) {
    std::vector<std::string> usable;
    for (const DlgControl& c : DrevantaDlgTemplate) {
        const wxWindow* control = dialog.FindWindow(c.Id);
        if (control == nullptr || !control->IsShown() || !control->IsEnabled())
            continue;
        if (c.Kind == DlgControlKind::Button || c.Kind == DlgControlKind::CheckBox)
            usable.push_back(wxControl::RemoveMnemonics(control->GetLabel()).ToStdString());
        else if (c.Id == IDC_DRIVE_COMBO)
            usable.emplace_back("drive list");
        else if (c.Id == IDC_TEST_TYPE_COMBO)
            usable.emplace_back("test type list");
        else if (c.Id == IDC_LOG_FILE_EDIT)
            usable.emplace_back("log file name");
    }
    return usable;
}

using Names = std::vector<std::string>;

ClusterState EntryOf(const CDrevantaDlg& dialog, uint64_t lbn) {
    const CluStt::Reader reader(dialog.ClusterMap());
    return reader.At(CluStt::ClusterOf(lbn, 512));
}

// What a user can do follows their choices: a test type once a drive is chosen, the start and the
// test's options once the type is, the quick check's box for the quick check only; during a test
// only Stop and the log, and everything again once it has ended.
TEST_F(DialogTest, TheUsableControlsFollowTheChoicesAndTheTest) {
    const Names chooseType = {"drive list", "Refresh", "test type list", "Clear log"};
    const Names ready = {"drive list",    "Refresh",    "test type list",
                         "Infinite test", "Start test", "Write log file",
                         "log file name", "Browse...",  "Clear log"};
    Open("sim:64m,slow=1");
    auto& types = static_cast<wxChoice&>(Control(IDC_TEST_TYPE_COMBO));
    EXPECT_EQ(UsableControls(*Dialog), chooseType) << "the /Drive: entry is chosen, no test type";
    EXPECT_EQ(types.GetStringSelection(), "");

    SelectTestType(TestRead);
    EXPECT_EQ(UsableControls(*Dialog), ready);
    SelectTestType(TestQuick);
    EXPECT_EQ(UsableControls(*Dialog),
              (Names{"drive list", "Refresh", "test type list", "Infinite test", "Destructive",
                     "Start test", "Write log file", "log file name", "Browse...", "Clear log"}));

    SelectTestType(TestRead);
    SetCheck(IDC_INFINITE_CHECK, true);
    Click(IDC_START_BUTTON);
    EXPECT_EQ(UsableControls(*Dialog), (Names{"Stop test", "Write log file", "Clear log"}));
    Click(IDC_STOP_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_EQ(UsableControls(*Dialog), ready) << "the drive is still there";
    EXPECT_EQ(types.GetStringSelection(), TestTypeRows[TestRead].ListName);
}

TEST_F(DialogTest, CommandLineDriveIsListedAndSelected) {
    Open("sim:8m");
    auto& list = static_cast<wxChoice&>(Control(IDC_DRIVE_COMBO));
    ASSERT_NE(list.GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(list.GetStringSelection().StartsWith("sim:8m 8MB, \""))
        << list.GetStringSelection();
    EXPECT_TRUE(list.GetStringSelection().EndsWith("\", 512b"));
    EXPECT_EQ(list.GetSelection(), static_cast<int>(list.GetCount()) - 1) << "listed last";
}

TEST_F(DialogTest, EnteringNoDriveSelectedEmptiesFieldsAndMap) {
    Open("sim:8m");
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_NE(FieldText(IDC_ERROR_COUNT), "");
    EXPECT_NE(FieldText(IDC_BLOCK_SIZE), "");
    // Ready and NoTestType keep the last error and counts of a finished test.
    Dialog->SetState(NoTestType);
    EXPECT_NE(FieldText(IDC_ERROR_COUNT), "");
    EXPECT_GT(Dialog->ClusterMap().CluSttSize(), 0u);
    Dialog->SetState(NoDriveSelected);
    EXPECT_EQ(FieldText(IDC_ERROR_COUNT), "");
    EXPECT_EQ(FieldText(IDC_BLOCK_SIZE), "");
    EXPECT_EQ(Dialog->ClusterMap().CluSttSize(), 0u);
}

// Before any test the legend tells the block size of the selected drive, and the text follows
// the map's width when the window is resized, outside a test too.
TEST_F(DialogTest, BlockSizeTextFollowsTheSelectedDriveAndTheWidth) {
    Open("sim:64m");
    const auto expected = [this] {
        return wxString(
            MapGeometry::BlockSizeText((uint64_t{64} << 20) / 512, 512,
                                       MapGeometry::Columns(Control(IDC_MAP).GetClientSize().x)));
    };
    EXPECT_TRUE(expected().StartsWith("Block size: ")) << expected();
    EXPECT_EQ(FieldText(IDC_BLOCK_SIZE), expected());
    const wxString before = FieldText(IDC_BLOCK_SIZE);
    Dialog->SetSize(Dialog->GetSize() + wxSize(600, 0));
    ASSERT_TRUE(RunEventsUntil([&] { return FieldText(IDC_BLOCK_SIZE) != before; }, 10s))
        << "still " << before;
    EXPECT_EQ(FieldText(IDC_BLOCK_SIZE), expected());
    Dialog->SetState(NoDriveSelected);
    EXPECT_EQ(FieldText(IDC_BLOCK_SIZE), "");
}

TEST_F(DialogTest, StartAsksBeforeErasingAndNoMeansNoTest) {
    Open("sim:8m");
    SelectTestType(TestWrite);
    AnswerYes = false;
    Click(IDC_START_BUTTON);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], EraseQuestion(*Dialog));
    EXPECT_TRUE(Asked[0].Contains("\tsim:8m 8MB, ")) << Asked[0];
    EXPECT_FALSE(Dialog->Run().HasThread());
    EXPECT_EQ(Dialog->GetState(), Ready);
    EXPECT_EQ(LogText(), "");

    // A read test is never asked about.
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Dialog->GetState(), Testing);
    ASSERT_TRUE(WaitForTestEnd());
}

// A drive with mounted file systems: the unmount question comes first, then the erase question;
// a No to either leaves the file systems mounted and starts nothing.
TEST_F(DialogTest, MountedPartitionsAreUnmountedOnlyWhenBothQuestionsGetYes) {
    const std::string drive = "sim:8m,mounted=/media/user/STICK,mounted=/media/user/Data";
    const wxString unmountQuestion = "Drive " + drive +
                                     " has mounted partitions: /media/user/STICK, "
                                     "/media/user/Data. Unmount them and test?";
    const std::vector<std::string> mounted = {"/media/user/STICK", "/media/user/Data"};
    Open(drive);
    SelectTestType(TestWriteReadCompare);

    Answers = {false};
    Click(IDC_START_BUTTON);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], unmountQuestion);
    EXPECT_FALSE(Dialog->Run().HasThread());
    EXPECT_EQ(Dialog->GetState(), Ready);
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(platform::MountedFileSystems(drive), mounted);

    Asked.clear();
    Answers = {true, false};
    Click(IDC_START_BUTTON);
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[0], unmountQuestion);
    EXPECT_EQ(Asked[1], EraseQuestion(*Dialog));
    EXPECT_FALSE(Dialog->Run().HasThread());
    EXPECT_EQ(platform::MountedFileSystems(drive), mounted);

    Asked.clear();
    Click(IDC_START_BUTTON);
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Dialog->GetState(), Testing);
    EXPECT_TRUE(platform::MountedFileSystems(drive).empty());
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_NE(LogText().Find("Completed \"Reading and comparing data\""), wxNOT_FOUND) << LogText();

    // Unmounted, the drive is not asked about again.
    Asked.clear();
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    EXPECT_TRUE(Asked.empty());
    ASSERT_TRUE(WaitForTestEnd());
}

// The list shows the test types in the table's order, and Start asks before exactly the types
// that write to the drive.
TEST_F(DialogTest, TestTypeListAndEraseQuestionFollowTheTestTypes) {
    Open("sim:8m");
    auto& list = static_cast<wxChoice&>(Control(IDC_TEST_TYPE_COMBO));
    ASSERT_EQ(list.GetCount(), TestTypeCount);
    AnswerYes = false;
    for (uint32_t type = 0; type < TestTypeCount; ++type) {
        const char* name = TestTypeRows[type].ListName;
        EXPECT_EQ(list.GetString(type), name);
        const bool writes = TestTypeWritesToDrive(type);
        Asked.clear();
        SelectTestType(static_cast<int>(type));
        Click(IDC_START_BUTTON);
        EXPECT_EQ(Asked.size(), writes ? 1u : 0u) << name;
        EXPECT_EQ(Dialog->GetState(), writes ? Ready : Testing) << name;
        if (!writes) {
            ASSERT_TRUE(WaitForTestEnd()) << name;
        }
    }
}

// The box is offered only while it can change the test to come: a quick check, not running.
TEST_F(DialogTest, DestructiveBoxIsOnlyForAQuickCheckThatIsNotRunning) {
    Open("sim:8m");
    const wxWindow& box = Control(IDC_DESTRUCTIVE_CHECK);
    EXPECT_FALSE(box.IsEnabled()) << "no test type yet";
    for (uint32_t type = 0; type < TestTypeCount; ++type) {
        SelectTestType(static_cast<int>(type));
        EXPECT_EQ(box.IsEnabled(), type == TestQuick) << TestTypeRows[type].ListName;
    }
    SelectTestType(TestQuick);
    Click(IDC_START_BUTTON);
    EXPECT_EQ(Dialog->GetState(), Testing);
    EXPECT_FALSE(box.IsEnabled()) << "during the test";
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_TRUE(box.IsEnabled()) << "after the test, with the quick check still selected";
    // Another drive takes the test type away, and the box with it.
    Dialog->OnCbnSelchangeDriveCombo();
    EXPECT_FALSE(box.IsEnabled());
}

// The box reaches the test's settings, and the erase question tells the truth: a quick check that
// puts the data back does not erase everything.
TEST_F(DialogTest, DestructiveBoxReachesTheSettingsAndChoosesTheQuestion) {
    Flags.QuickThorough = 1;
    Open("sim:8m");
    SelectTestType(TestQuick);
    for (const bool destructive : {true, false}) {
        SCOPED_TRACE(destructive ? "destructive" : "keeping the data");
        SetCheck(IDC_DESTRUCTIVE_CHECK, destructive);
        Asked.clear();
        Click(IDC_START_BUTTON);
        ASSERT_EQ(Asked.size(), 1u);
        EXPECT_EQ(Asked[0], destructive ? EraseQuestion(*Dialog)
                                        : ToWxDisplay(QuickCheckDriveWarningText(
                                              FromWx(SelectedDrive(*Dialog)).CStr())));
        ASSERT_TRUE(WaitForTestEnd());
        const TestSettings settings = Dialog->Run().Settings();
        EXPECT_EQ(settings.QuickDestructive, destructive ? 1u : 0u);
        EXPECT_EQ(settings.QuickThorough, 1u);
    }
}

TEST_F(DialogTest, NoWriteWarningSkipsTheQuestion) {
    Flags.NoWriteWarning = 1;
    Open("sim:8m");
    SelectTestType(TestWriteReadCompare);
    Click(IDC_START_BUTTON);
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Dialog->GetState(), Testing);
    ASSERT_TRUE(WaitForTestEnd());
}

TEST_F(DialogTest, StartRefusesASecondTestAndAVanishedDrive) {
    Open("sim:64m,slow=2");
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    ASSERT_EQ(Dialog->GetState(), Testing);
    Dialog->OnBnClickedStartButton();
    ASSERT_EQ(Informed.size(), 1u);
    EXPECT_EQ(Informed[0], "Test already running.");
    Click(IDC_STOP_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());

    // The drive vanishes after 64 KiB of I/O: the next test's reads make it go.
    CloseDialog();
    Dialog->Destroy();
    Dialog = nullptr;
    Open("sim:8m,vanish=64k");
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_NE(Dialog->GetState(), Ready) << "the end of the test rebuilt the list without it";
    Informed.clear();
    Dialog->OnBnClickedStartButton();
    ASSERT_EQ(Informed.size(), 1u);
    EXPECT_EQ(Informed[0], "Desired drive is disappeared.");
    EXPECT_FALSE(Dialog->Run().HasThread());
}

TEST_F(DialogTest, RefreshAfterTheDriveVanishedEmptiesLogAndFields) {
    Open("sim:8m,vanish=64k");
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    ASSERT_NE(LogText(), "");
    Click(IDC_REFRESH_BUTTON);
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(FieldText(IDC_LAST_ERROR), "");
    // Without the drive nothing can be tested: the list either says so, with what to do in the
    // status field, or offers the machine's other drives, none of them chosen.
    const auto& drives = static_cast<wxChoice&>(Control(IDC_DRIVE_COMBO));
    if (drives.GetCount() == 1 && drives.GetString(0) == NoDriveFoundText) {
        EXPECT_EQ(UsableControls(*Dialog), (Names{"Refresh", "Clear log"}));
        EXPECT_EQ(drives.GetStringSelection(), NoDriveFoundText);
        EXPECT_TRUE(FieldText(IDC_CURRENT_OPERATION).StartsWith("Plug in"));
    } else {
        EXPECT_EQ(FieldText(IDC_CURRENT_OPERATION), "");
        EXPECT_EQ(UsableControls(*Dialog), (Names{"drive list", "Refresh", "Clear log"}));
        EXPECT_EQ(drives.GetSelection(), wxNOT_FOUND);
    }
}

TEST_F(DialogTest, FullTestOnAFaultyDriveShowsEveryFailure) {
    Flags.NoWriteWarning = 1;
    Open(FaultyDrive);
    SelectTestType(TestWriteReadCompare);

    // The largest gap between two timer ticks while the engine sweeps the drive.
    auto last = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration largest{};
    int ticks = 0;
    Dialog->Bind(wxEVT_TIMER, [&](wxTimerEvent& event) {
        const auto now = std::chrono::steady_clock::now();
        if (ticks++ > 0)
            largest = std::max(largest, now - last);
        last = now;
        event.Skip();
    });
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    const auto largestMs = std::chrono::duration_cast<std::chrono::milliseconds>(largest).count();
    std::printf("timer: %d ticks, largest gap between ticks %lld ms\n", ticks,
                static_cast<long long>(largestMs));
    RecordProperty("LargestTickGapMs", std::to_string(largestMs));

    const wxString log = LogText();
    EXPECT_TRUE(log.StartsWith("00:00:")) << "stamped lines";
    EXPECT_NE(log.Find(" - -------------------------------- New test process started"),
              wxNOT_FOUND);
    EXPECT_NE(log.Find("Started \"Writing test data\" for drive sim:128m"), wxNOT_FOUND);
    EXPECT_NE(log.Find("Started \"Reading and comparing data\""), wxNOT_FOUND);
    EXPECT_NE(log.Find(" - ! Write fatal (3/3) error at LBN = "), wxNOT_FOUND) << log;
    EXPECT_NE(log.Find(" - ! Write recoverable (1/3) error at LBN = "), wxNOT_FOUND);
    EXPECT_NE(log.Find("Completed"), wxNOT_FOUND);
    EXPECT_TRUE(log.EndsWith("\r\n") || log.EndsWith("\n"));

    // The compare pass ends with its verdict in the log; the last error stays the last error
    // line (the result panel gives the answer).
    EXPECT_NE(log.Find(" kept their data; 1 LBN has a few bits changed.\r\n"), wxNOT_FOUND);
    const wxString lastError = FieldText(IDC_LAST_ERROR);
    EXPECT_FALSE(lastError.Contains("Verdict")) << lastError;
    EXPECT_NE(log.Find(" - !" + lastError + "\r\n"), wxNOT_FOUND) << lastError;
    EXPECT_TRUE(FieldText(IDC_ERROR_COUNT).StartsWith(" Read Fatal/Recoverable: "));
    EXPECT_EQ(FieldText(IDC_ERROR_COUNT).Find("Write Fatal/Recoverable: 0/0"), wxNOT_FOUND);
    EXPECT_EQ(FieldText(IDC_ERROR_COUNT).Find("Comparison: 0"), wxNOT_FOUND);
    EXPECT_EQ(FieldText(IDC_BLOCK_SIZE).Find("Block size: "), 0);

    EXPECT_EQ(EntryOf(*Dialog, 0), ClusterState::Good);
    EXPECT_EQ(EntryOf(*Dialog, 1000), ClusterState::ReadFatal);
    EXPECT_EQ(EntryOf(*Dialog, 5000), ClusterState::CompareError);
    EXPECT_EQ(Dialog->ClusterMap().CurCluster(), -1) << "no marker once the test has ended";

    // The strip shows the bad range's column in the fatal read colour.
    auto& map = static_cast<mapcontrol&>(Control(IDC_MAP));
    const wxSize size = map.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 32);
    wxMemoryDC dc(bitmap);
    map.DrawMap(dc, wxRect(size));
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    const uint32_t columns = (size.x - 1) / 7;
    const uint32_t clusters = Dialog->ClusterMap().CluSttSize();
    const uint32_t bad = CluStt::ClusterOf(1000, 512);
    const int column = static_cast<int>(uint64_t{bad} * columns / clusters);
    const ClusterColour fatal = ClusterStateColour(ClusterState::ReadFatal);
    EXPECT_EQ(image.GetRed(1 + 7 * column, size.y / 2), fatal.Red);
    EXPECT_EQ(image.GetGreen(1 + 7 * column, size.y / 2), fatal.Green);
    EXPECT_EQ(image.GetBlue(1 + 7 * column, size.y / 2), fatal.Blue);

    EXPECT_EQ(Dialog->GetState(), Ready) << "the drive is still there";
}

// What the map strip was drawn from at its last paint.
struct PaintedMap {
    uint32_t MapChanges = 0;
    int64_t CurCluster = 0;
    int Paints = 0;
};

// The strip is repainted when the end of the test is noticed: its last paint shows the whole
// result and no marker, however the last marks fell between the timer's repaints.
TEST_F(DialogTest, TheEndOfATestRepaintsTheWholeResultWithoutTheMarker) {
    Flags.NoWriteWarning = 1;
    const struct {
        const char* Drive;
        TestType Type;
    } cases[] = {{"sim:64m,bad=40000-40999", TestWriteReadCompare}, {"sim:64m", TestRead}};
    for (const auto& c : cases) {
        Open(c.Drive);
        auto painted = std::make_shared<PaintedMap>(); // the dialog outlives this loop body
        const CluStt& map = Dialog->ClusterMap();
        Control(IDC_MAP).Bind(wxEVT_PAINT, [painted, &map](wxPaintEvent& event) {
            *painted = {map.MapChanges(), map.CurCluster(), painted->Paints + 1};
            event.Skip();
        });
        SelectTestType(c.Type);
        Click(IDC_START_BUTTON);
        ASSERT_TRUE(WaitForTestEnd()) << c.Drive;
        RunEventsFor(50ms);
        EXPECT_GT(painted->Paints, 0) << c.Drive;
        EXPECT_EQ(painted->MapChanges, map.MapChanges()) << c.Drive;
        EXPECT_EQ(painted->CurCluster, -1) << c.Drive;
        EXPECT_EQ(EntryOf(*Dialog, 0), ClusterState::Good) << c.Drive;
        CloseDialog();
        Dialog->Destroy();
        Dialog = nullptr;
        RunEventsFor(20ms);
        platform::sim::Discard(c.Drive);
    }
}

TEST_F(DialogTest, StopEndsAnInfiniteTestWithAnAbortReport) {
    Open("sim:64m,slow=1");
    SelectTestType(TestRead);
    SetCheck(IDC_INFINITE_CHECK, true);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(RunEventsUntil([this] { return LogText().Find("Started") != wxNOT_FOUND; }));
    Click(IDC_STOP_BUTTON);
    EXPECT_EQ(Dialog->GetState(), Testing) << "Stop alone does not change the state";
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_NE(LogText().Find("Aborted"), wxNOT_FOUND) << LogText();
    EXPECT_EQ(Dialog->GetState(), Ready);
}

TEST_F(DialogTest, LogBoxDuringATestOpensAndClosesTheFileAtOnce) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("drevanta-ui-" + std::to_string(getpid()) + ".Log");
    std::filesystem::remove(file);
    Open("sim:64m,slow=1");
    static_cast<wxTextCtrl&>(Control(IDC_LOG_FILE_EDIT)).ChangeValue(file.string());
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    ASSERT_EQ(Dialog->GetState(), Testing);
    EXPECT_FALSE(Dialog->LogFileOpen());
    SetCheck(IDC_WRITE_LOG_CHECK, true);
    EXPECT_TRUE(Dialog->LogFileOpen());
    ASSERT_TRUE(RunEventsUntil([this] { return LogText().Find("Started") != wxNOT_FOUND; }));
    SetCheck(IDC_WRITE_LOG_CHECK, false);
    EXPECT_FALSE(Dialog->LogFileOpen());
    SetCheck(IDC_WRITE_LOG_CHECK, true);
    EXPECT_TRUE(Dialog->LogFileOpen());
    Click(IDC_STOP_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_FALSE(Dialog->LogFileOpen()) << "the end of the test closes the file";

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Aborted"), std::string::npos) << text.str();
    std::filesystem::remove(file);
}

TEST_F(DialogTest, TickingTheLogBoxWithAnEmptyNameFillsInTheDefault) {
    Open("sim:8m");
    SelectTestType(TestRead);
    SetCheck(IDC_WRITE_LOG_CHECK, true);
    const wxString name = static_cast<wxTextCtrl&>(Control(IDC_LOG_FILE_EDIT)).GetValue();
    EXPECT_TRUE(name.EndsWith(".Log")) << name;
    EXPECT_FALSE(Dialog->LogFileOpen()) << "outside a test only the name is prepared";
    SetCheck(IDC_WRITE_LOG_CHECK, false);
}

TEST_F(DialogTest, TheWindowShowsTheProgramIconAtEverySize) {
    Open("sim:8m");
    const wxIconBundle icons = Dialog->GetIcons();
    for (int size : {16, 32, 48, 128}) {
        const wxIcon icon = icons.GetIconOfExactSize(wxSize(size, size));
        ASSERT_TRUE(icon.IsOk()) << size;
        // The centre of the drawing is the drive's blue body; a drawing that failed to parse
        // leaves the bitmap blank.
        const wxImage image = wxBitmap(icon).ConvertToImage();
        const int c = size / 2;
        EXPECT_TRUE(!image.HasAlpha() || image.GetAlpha(c, c) > 128) << size;
        EXPECT_GT(image.GetBlue(c, c), image.GetRed(c, c) + 64) << size;
    }
}

TEST_F(DialogTest, EnterAndEscDoNotCloseTheWindow) {
    Open("sim:8m");
    Dialog->Raise();
    wxWindow& list = Control(IDC_TEST_TYPE_COMBO);
    list.SetFocus();
    ASSERT_TRUE(RunEventsUntil([&] { return wxWindow::FindFocus() == &list; }, 10s));
    // Every key reaches the dialog's hook first; this one only notes it and passes it on, so the
    // check below runs once the dialog has handled both keys rather than after a guessed time.
    auto seen = std::make_shared<std::vector<int>>(); // the dialog outlives this test body
    Dialog->Bind(wxEVT_CHAR_HOOK, [seen](wxKeyEvent& event) {
        seen->push_back(event.GetKeyCode());
        event.Skip();
    });
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(RunEventsUntil([&] { return seen->size() >= 2; }, 10s)) << "keys never arrived";
    PumpEvents(); // whatever the keys posted
    EXPECT_EQ(*seen, (std::vector<int>{WXK_ESCAPE, WXK_RETURN}));
    EXPECT_FALSE(Dialog->HasClosed());
    EXPECT_TRUE(Dialog->IsShown());
}

TEST_F(DialogTest, ClosingDuringATestStopsItFirst) {
    Open("sim:64m,slow=1");
    SelectTestType(TestRead);
    SetCheck(IDC_INFINITE_CHECK, true);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(RunEventsUntil([this] { return LogText().Find("Started") != wxNOT_FOUND; }));
    Dialog->Close();
    EXPECT_FALSE(Dialog->HasClosed()) << "the window stays until the thread has ended";
    EXPECT_TRUE(Dialog->Run().StopRequested());
    ASSERT_TRUE(RunEventsUntil([this] { return Dialog->HasClosed(); }));
    EXPECT_FALSE(Dialog->Run().HasThread());
    EXPECT_FALSE(Dialog->LogFileOpen());
    EXPECT_NE(LogText().Find("Aborted"), wxNOT_FOUND);
}

TEST_F(DialogTest, TestModeOnTheCommandLineStartsOnceTheWindowRuns) {
    Flags.AutoTestMode = 3;
    Flags.NoWriteWarning = 1;
    Open("sim:8m");
    EXPECT_EQ(static_cast<wxChoice&>(Control(IDC_TEST_TYPE_COMBO)).GetSelection(),
              static_cast<int>(TestWriteReadCompare));
    ASSERT_TRUE(
        RunEventsUntil([this] { return LogText().Find("New test process") != wxNOT_FOUND; }));
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_NE(LogText().Find("Started \"Reading and comparing data\""), wxNOT_FOUND);
}

} // namespace

namespace {

TEST_F(DialogTest, DebugModeTracesDiscoveryIntoTheLogFileOnly) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("drevanta-debug-" + std::to_string(getpid()) + ".Log");
    std::filesystem::remove(file);
    Flags.DebugMode = 1;
    Open("sim:8m");
    static_cast<wxTextCtrl&>(Control(IDC_LOG_FILE_EDIT)).ChangeValue(file.string());
    Click(IDC_REFRESH_BUTTON);
    EXPECT_FALSE(Dialog->LogFileOpen()) << "opened for the refresh only";
    EXPECT_EQ(LogText(), "");

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(" d Removable sim:8m, Detected, 16384:512, \""), std::string::npos)
        << text.str();
    std::filesystem::remove(file);
}

} // namespace

namespace {

TEST_F(DialogTest, ALogFileThatCannotBeOpenedStopsTheStart) {
    Open("sim:8m");
    auto& name = static_cast<wxTextCtrl&>(Control(IDC_LOG_FILE_EDIT));
    name.ChangeValue("/nonexistent-drevanta-folder/test.Log");
    SelectTestType(TestRead);
    SetCheck(IDC_WRITE_LOG_CHECK, true);
    EXPECT_TRUE(Informed.empty()) << "outside a test the name is only prepared";
    Click(IDC_START_BUTTON);
    ASSERT_EQ(Informed.size(), 1u);
    // What happened to which file and what to do, then the reason, without the program's own
    // names for its steps.
    const wxString& text = Informed[0];
    EXPECT_TRUE(text.StartsWith("The log file /nonexistent-drevanta-folder/test.Log cannot be "
                                "written, so nothing is logged to it. Choose another name or "
                                "folder"))
        << text;
    EXPECT_TRUE(text.Contains("\"/nonexistent-drevanta-folder/\" -- No such file or directory"))
        << text;
    for (const char* internal : {"FindFirst", "FindNext", "::", "*"})
        EXPECT_FALSE(text.Contains(internal)) << internal << " in " << text;
    EXPECT_EQ(text.Freq('"') % 2, 0u) << "a stray quote in " << text;
    EXPECT_FALSE(Dialog->Run().HasThread());
    EXPECT_FALSE(Dialog->LogFileOpen());
    EXPECT_EQ(Dialog->GetState(), Ready);
    EXPECT_TRUE(static_cast<wxCheckBox&>(Control(IDC_WRITE_LOG_CHECK)).GetValue());
}

} // namespace
