// The drive list follows disks that come and go while the window is open, without Refresh.
#include "DialogFixture.h"

#include "device/DriveDiscovery.h"
#include "tests/platform/LoopDevice.h"
#include "ui/logic/DrevantaDlgIds.h"

#include <chrono>
#include <string>

#include <wx/choice.h>

namespace {

using DialogDriveWatchTest = DialogFixture;

bool Lists(const wxChoice& drives, const std::string& name) {
    for (unsigned i = 0; i < drives.GetCount(); ++i)
        if (drives.GetString(i).StartsWith(name + " "))
            return true;
    return false;
}

TEST_F(DialogDriveWatchTest, WithoutADriveTheWindowSaysWhatToDo) {
    Open("");
    const auto& drives = static_cast<wxChoice&>(Control(IDC_DRIVE_COMBO));
    if (drives.GetString(0) != NoDriveFoundText)
        GTEST_SKIP() << "this machine has a removable drive plugged in";
    EXPECT_EQ(drives.GetCount(), 1u);
    const wxString hint = FieldText(IDC_CURRENT_OPERATION);
    EXPECT_TRUE(hint.Contains("Plug in")) << hint;
    EXPECT_TRUE(hint.Contains("/Drive:sim:")) << hint;
    Click(IDC_REFRESH_BUTTON);
    EXPECT_EQ(FieldText(IDC_CURRENT_OPERATION), hint) << "Refresh took the hint away";
}

// A loop device stands for the stick: it is a disk of no removable kind, so the list offers
// every kind of disk. Attaching its file and detaching it again are the kernel's events of a
// medium put in and taken out.
TEST_F(DialogDriveWatchTest, ADiskThatComesAndGoesIsListedAndDroppedWithoutRefresh) {
    Flags.AllDiskTypes = 1;
    Open("");
    const auto& drives = static_cast<wxChoice&>(Control(IDC_DRIVE_COMBO));
    const unsigned before = drives.GetCount();
    platform::testing::LoopDevice loop(8);
    if (!loop.Available())
        GTEST_SKIP() << platform::testing::LoopDevice::SkipReason();
    EXPECT_TRUE(
        RunEventsUntil([&] { return Lists(drives, loop.name()); }, std::chrono::seconds(20)))
        << loop.name() << " was not listed; the list has " << drives.GetCount() << " entries, "
        << before << " before";
    loop.Detach();
    EXPECT_TRUE(
        RunEventsUntil([&] { return !Lists(drives, loop.name()); }, std::chrono::seconds(20)))
        << loop.name() << " is still listed";
}

} // namespace
