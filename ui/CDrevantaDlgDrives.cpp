// The main dialog's drive list.
#include "ui/CDrevantaDlg.h"

#include "engine/ReportFiles.h"
#include "engine/SizeText.h"
#include "ui/TextConversion.h"

#include <wx/choice.h>

namespace {

// The drive named by /Drive: is always the same one. A listed drive is the same when its text,
// which holds the device's name, size and identity, is: a disk's position in the system's list
// moves when another one is pulled, and a test must never go to a disk the user did not pick.
bool SameDrive(const DriveListEntry& a, const DriveListEntry& b) {
    if (a.ItemValue == CmdLineDrive || b.ItemValue == CmdLineDrive)
        return a.ItemValue == b.ItemValue;
    return std::string_view(a.Text.CStr(), a.Text.Length()) ==
           std::string_view(b.Text.CStr(), b.Text.Length());
}

} // namespace

lString CDrevantaDlg::DriveNameOf(int index) const {
    return Drives.at(static_cast<size_t>(index)).DriveName;
}

void CDrevantaDlg::AddCmdLineDrive() {
    if (Flags.CmdLineDriveName.empty())
        return;
    // Selected before the first refresh, so that the refresh selects its probed entry again.
    DriveListEntry entry{Flags.CmdLineDriveName.c_str(), CmdLineDrive,
                         Flags.CmdLineDriveName.c_str()};
    DriveList->SetSelection(DriveList->Append(ToWx(entry.Text)));
    Drives.push_back(entry);
}

int CDrevantaDlg::RefreshDriveList() {
    const int selected = DriveList->GetSelection();
    const bool hadSelection =
        selected != wxNOT_FOUND && static_cast<size_t>(selected) < Drives.size();
    const DriveListEntry previous = hadSelection ? Drives[selected] : DriveListEntry{};
    DriveList->Clear();
    Drives.clear();

    const bool traceToOwnFile = Flags.DebugMode != 0 && LogFile == nullptr && OpenLogFile();
    DriveDiscoveryOptions options;
    options.AllDiskTypes = Flags.AllDiskTypes != 0;
    options.CmdLineDriveName = Flags.CmdLineDriveName.c_str();
    options.Trace = this;
    std::vector<DriveListEntry> found = DiscoverDrives(options);
    if (traceToOwnFile)
        CloseLogFile();
    History = ReadReportHistory(ReportHistoryFolder());

    int reselect = wxNOT_FOUND;
    for (DriveListEntry& entry : found) {
        const int position = DriveList->Append(
            ToWx(DriveListShownText(entry.Text.CStr(), entry.LbnCount * entry.LbnSize)));
        if (hadSelection && reselect == wxNOT_FOUND && SameDrive(entry, previous))
            reselect = position;
        Drives.push_back(std::move(entry));
    }
    if (Drives.empty()) {
        DriveList->SetSelection(DriveList->Append(NoDriveFoundText));
        SetState(NoDrive);
        return 2;
    }
    if (reselect != wxNOT_FOUND) {
        DriveList->SetSelection(reselect);
        SetState(TestTypeList->GetSelection() != wxNOT_FOUND ? Ready : NoTestType);
        return 0;
    }
    SetState(NoDriveSelected);
    return 1;
}

void CDrevantaDlg::StartDriveWatch() {
    Watch = std::make_unique<platform::DriveWatch>(
        [this] { CallAfter([this] { OnDrivesChanged(); }); });
}

void CDrevantaDlg::OnDrivesChanged() {
    if (Closing || Test.HasThread())
        return;
    if (DriveListHeld) {
        DrivesChangedMeanwhile = true;
        return;
    }
    RefreshDriveList();
}

void CDrevantaDlg::HoldDriveList() {
    DriveListHeld = true;
}

void CDrevantaDlg::ReleaseDriveList() {
    DriveListHeld = false;
    if (DrivesChangedMeanwhile) {
        DrivesChangedMeanwhile = false;
        CallAfter([this] { OnDrivesChanged(); });
    }
}
