// The line near the drive list that tells what earlier tests of the selected drive answered.
#include "DialogFixture.h"

#include "tests/support/ReportFixture.h"
#include "ui/logic/DrevantaDlgIds.h"

#include <filesystem>
#include <fstream>

#include <wx/tooltip.h>

namespace {

using DialogHistoryTest = DialogFixture;

// A report of a Full test of a 64 MiB simulated drive in the data folder's history.
void AddReport(const testsupport::TempDir& data, const std::string& file, const std::string& drive,
               const std::string& started, const std::string& cls, uint64_t usable) {
    testsupport::FixtureReport r;
    r.Drive = drive;
    r.Transport = "sim";
    r.Capacity = 64u << 20;
    r.Started = started;
    r.Class = cls;
    r.Usable = usable;
    const std::filesystem::path folder = data.Path() / "drevanta" / "reports";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / file, std::ios::binary) << testsupport::ReportJson(r);
}

bool Fits(const wxWindow& label) {
    const wxString text = static_cast<const wxControl&>(label).GetLabelText();
    return label.GetTextExtent(text).x <= label.GetClientSize().x;
}

TEST_F(DialogHistoryTest, TheSelectedDrivesEarlierTestsAreNamedNearTheDriveList) {
    // Noon UTC: the same date in every time zone but the farthest east.
    AddReport(Data, "1.json", "sim:64m", "2026-11-20T12:00:00Z", "good", 64u << 20);
    AddReport(Data, "2.json", "sim:64m", "2026-11-25T12:00:00Z", "good", 64u << 20);
    AddReport(Data, "3.json", "sim:64m", "2026-12-01T12:00:00Z", "fake", 8600000000);
    // Another drive's report is not counted.
    AddReport(Data, "4.json", "sim:32m", "2026-12-05T12:00:00Z", "good", 32u << 20);
    Open("sim:64m");
    const wxString line = FieldText(IDC_DRIVE_HISTORY);
    EXPECT_TRUE(line.Matches("Tested 3 times before; last on 2026-12-0?: fake, 8.6 GB")) << line;
    EXPECT_TRUE(Fits(Control(IDC_DRIVE_HISTORY))) << line;
    ASSERT_NE(Control(IDC_DRIVE_HISTORY).GetToolTip(), nullptr);
    EXPECT_EQ(Control(IDC_DRIVE_HISTORY).GetToolTip()->GetTip(), line);
    // The line sits under the list, within the drive's column.
    const wxRect list = Control(IDC_DRIVE_COMBO).GetRect();
    const wxRect history = Control(IDC_DRIVE_HISTORY).GetRect();
    EXPECT_GE(history.GetTop(), list.GetBottom());
    EXPECT_LT(history.GetRight(), Control(IDC_TEST_TYPE_COMBO).GetRect().GetLeft());
}

TEST_F(DialogHistoryTest, ADriveWithoutEarlierTestsGetsAnEmptyLine) {
    AddReport(Data, "4.json", "sim:32m", "2026-12-05T12:00:00Z", "good", 32u << 20);
    Open("sim:64m");
    EXPECT_EQ(FieldText(IDC_DRIVE_HISTORY), "");
    EXPECT_EQ(Control(IDC_DRIVE_HISTORY).GetToolTip(), nullptr);
}

} // namespace
