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

class DialogSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibraryOpen();
        TakeReports();
        file = fs::temp_directory_path() /
               ("drevanta-dlg-settings-" + std::to_string(getpid()) + ".Ini");
        fs::remove(file);
        frame = new wxFrame(nullptr, wxID_ANY, "Settings", wxPoint(10, 10), wxSize(600, 400));
        logBox = new wxCheckBox(frame, wxID_ANY, "Write &log file");
        logName = new wxTextCtrl(frame, wxID_ANY);
        settings = std::make_unique<ProgramSettings>(lString(file.c_str()), false);
    }
    void TearDown() override {
        frame->Destroy();
        PumpEvents();
        fs::remove(file);
    }

    fs::path file;
    wxFrame* frame = nullptr;
    wxCheckBox* logBox = nullptr;
    wxTextCtrl* logName = nullptr;
    std::unique_ptr<ProgramSettings> settings;
};

TEST_F(DialogSettingsTest, StoredPlacementAndLogSettingsAreApplied) {
    std::ofstream(file) << "WinPosX = 50\nWinPosY = 60\nWinWidth = 300\nWinHeight = 0\n"
                           "LogFn = /var/tmp/Test.Log\nLogEnable = 1\n";
    LoadDialogSettings(*settings, *frame, *logBox, *logName);
    EXPECT_EQ(frame->GetRect(), wxRect(50, 60, 727, 506));
    EXPECT_TRUE(logBox->GetValue());
    EXPECT_EQ(logName->GetValue(), "/var/tmp/Test.Log");
}

TEST_F(DialogSettingsTest, WindowOffEveryScreenComesBack) {
    std::ofstream(file) << "WinPosX = 100000\nWinPosY = -100000\n";
    LoadDialogSettings(*settings, *frame, *logBox, *logName);
    const std::vector<ScreenArea> screens = ScreenAreas();
    ASSERT_FALSE(screens.empty());
    const wxRect screen(screens[0].x, screens[0].y, screens[0].width, screens[0].height);
    EXPECT_TRUE(screen.Contains(frame->GetRect()))
        << frame->GetRect().x << "," << frame->GetRect().y;
    EXPECT_FALSE(logBox->GetValue());
}

TEST_F(DialogSettingsTest, WithoutFileTheWindowKeepsItsPlaceAndTheFileComesAtTheFirstMove) {
    LoadDialogSettings(*settings, *frame, *logBox, *logName);
    EXPECT_EQ(frame->GetRect(), wxRect(10, 10, 600, 400));
    EXPECT_FALSE(fs::exists(file));
    frame->SetSize(30, 40, 700, 500);
    SaveDialogPos(*settings, *frame);
    SaveDialogSize(*settings, *frame);
    ProgramSettings reread(lString(file.c_str()), false);
    const std::optional<LoadedSettings> loaded = reread.Load(ScreenAreas());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->placement, (ScreenArea{30, 40, 727, 506}));
    EXPECT_TRUE(TakeReports().empty());
}

} // namespace
