// The settings file applied to a real window and taken from it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

#include "tests/support/LibraryReports.h"
#include "tests/ui/WxTestHelpers.h"
#include "ui/DialogSettings.h"

namespace {

namespace fs = std::filesystem;

// Builds a bare frame holding the two log controls that the settings functions read and write,
// plus a ProgramSettings over a temporary .Ini file that is removed before and after each test.
class DialogSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibraryOpen();
        TakeReports();
        // The process id in the name keeps test processes that run side by side from sharing one
        // settings file.
        File = fs::temp_directory_path() /
               ("drevanta-dlg-settings-" + std::to_string(getpid()) + ".Ini");
        fs::remove(File);
        // The frame starts at 10,10 with size 600x400, and the test without a file expects that
        // placement to stay.
        Frame = new wxFrame(nullptr, wxID_ANY, "Settings", wxPoint(10, 10), wxSize(600, 400));
        LogBox = new wxCheckBox(Frame, wxID_ANY, "Write &log file");
        LogName = new wxTextCtrl(Frame, wxID_ANY);
        Settings = std::make_unique<ProgramSettings>(lString(File.c_str()), false);
    }
    void TearDown() override {
        // Destroy only schedules the deletion; pumping events lets it finish before the file is
        // removed.
        Frame->Destroy();
        PumpEvents();
        fs::remove(File);
    }

    fs::path File;
    wxFrame* Frame = nullptr;
    wxCheckBox* LogBox = nullptr;
    wxTextCtrl* LogName = nullptr;
    std::unique_ptr<ProgramSettings> Settings;
};

TEST_F(DialogSettingsTest, StoredPlacementAndLogSettingsAreApplied) {
    // The stored position 50,60 is applied as written, but a width of 300 and a height of 0 do not
    // survive: the frame ends up 727x506, the same size a 700x500 frame reads back as in the last
    // test.
    std::ofstream(File) << "WinPosX = 50\nWinPosY = 60\nWinWidth = 300\nWinHeight = 0\n"
                           "LogFn = /var/tmp/Test.Log\nLogEnable = 1\n";
    LoadDialogSettings(*Settings, *Frame, *LogBox, *LogName);
    EXPECT_EQ(Frame->GetRect(), wxRect(50, 60, 727, 506));
    EXPECT_TRUE(LogBox->GetValue());
    EXPECT_EQ(LogName->GetValue(), "/var/tmp/Test.Log");
}

TEST_F(DialogSettingsTest, WindowOffEveryScreenComesBack) {
    // The stored position lies far outside every screen, so loading moves the frame back onto the
    // first screen; with no LogEnable line, the box stays unticked.
    std::ofstream(File) << "WinPosX = 100000\nWinPosY = -100000\n";
    LoadDialogSettings(*Settings, *Frame, *LogBox, *LogName);
    const std::vector<ScreenArea> screens = ScreenAreas();
    ASSERT_FALSE(screens.empty());
    const wxRect screen(screens[0].X, screens[0].Y, screens[0].Width, screens[0].Height);
    EXPECT_TRUE(screen.Contains(Frame->GetRect()))
        << Frame->GetRect().x << "," << Frame->GetRect().y;
    EXPECT_FALSE(LogBox->GetValue());
}

TEST_F(DialogSettingsTest, WithoutFileTheWindowKeepsItsPlaceAndTheFileComesAtTheFirstMove) {
    // With no file, loading leaves the frame where it was and creates nothing; the file appears
    // only once a position or size is saved.
    LoadDialogSettings(*Settings, *Frame, *LogBox, *LogName);
    EXPECT_EQ(Frame->GetRect(), wxRect(10, 10, 600, 400));
    EXPECT_FALSE(fs::exists(File));
    Frame->SetSize(30, 40, 700, 500);
    SaveDialogPos(*Settings, *Frame);
    SaveDialogSize(*Settings, *Frame);
    // A fresh ProgramSettings reads the file back, so the check sees what reached the disk rather
    // than state held in Settings.
    ProgramSettings reread(lString(File.c_str()), false);
    const std::optional<LoadedSettings> loaded = reread.Load(ScreenAreas());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Placement, (ScreenArea{30, 40, 727, 506}));
    // SetUp already emptied the reports, so any left now came from this load, save or reread.
    EXPECT_TRUE(TakeReports().empty());
}

} // namespace
