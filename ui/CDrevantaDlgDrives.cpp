// The main dialog's drive list.
#include "ui/CDrevantaDlg.h"

#include "engine/DriveShortName.h"
#include "engine/ReportFiles.h"
#include "engine/SizeText.h"
#include "ui/TextConversion.h"
#include "ui/logic/StationText.h"

#include <wx/choice.h>

#include <algorithm>

namespace {

// A drive named by /Drive: is always the same one. A listed drive is the same when its text,
// which holds the device's name, size and identity, is: a disk's position in the system's list
// moves when another one is pulled, and a test must never go to a disk the user did not pick.
bool SameDrive(const DriveListEntry& a, const DriveListEntry& b) {
    if (a.ItemValue == CmdLineDrive || b.ItemValue == CmdLineDrive)
        return a.ItemValue == b.ItemValue &&
               std::string_view(a.DriveName.CStr()) == std::string_view(b.DriveName.CStr());
    return std::string_view(a.Text.CStr(), a.Text.Length()) ==
           std::string_view(b.Text.CStr(), b.Text.Length());
}

} // namespace

void CDrevantaDlg::AddCmdLineDrive() {
    if (Flags.CmdLineDriveName.empty())
        return;
    // Selected before the first refresh, so that the refresh selects its probed entry again.
    DriveListEntry entry{Flags.CmdLineDriveName.c_str(), CmdLineDrive,
                         Flags.CmdLineDriveName.c_str()};
    DriveList->SetSelection(DriveList->Append(ToWx(entry.Text)));
    Drives.push_back(entry);
    if (Flags.MoreDriveNames.empty())
        return;
    StationChoice.push_back(entry);
    for (const std::string& name : Flags.MoreDriveNames)
        StationChoice.push_back({name.c_str(), CmdLineDrive, name.c_str()});
    StationWanted = true;
}

int CDrevantaDlg::RefreshDriveList() {
    const int selected = DriveList->GetSelection();
    const bool hadSelection =
        selected != wxNOT_FOUND && static_cast<size_t>(selected) < Drives.size();
    const DriveListEntry previous = hadSelection ? Drives[selected] : DriveListEntry{};
    const bool hadStation = StationChosen() || StationWanted;
    StationWanted = false;
    StationEntry = wxNOT_FOUND;
    StationMembers.clear();
    DriveList->Clear();
    Drives.clear();

    const bool traceToOwnFile = Flags.DebugMode != 0 && LogFile == nullptr && OpenLogFile();
    DriveDiscoveryOptions options;
    options.AllDiskTypes = Flags.AllDiskTypes != 0;
    options.CmdLineDriveName = Flags.CmdLineDriveName.c_str();
    options.Trace = this;
    std::vector<DriveListEntry> found = DiscoverDrives(options);
    DiscoverMoreCmdLineDrives(found, options);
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
    ListStationEntry();
    if (hadStation && StationEntry != wxNOT_FOUND)
        reselect = StationEntry;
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
    if (Closing || TestRunning())
        return;
    if (DriveListHeld) {
        DrivesChangedMeanwhile = true;
        return;
    }
    RefreshDriveList();
    ShowStationDriveAgain();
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

void CDrevantaDlg::DiscoverMoreCmdLineDrives(std::vector<DriveListEntry>& found,
                                             DriveDiscoveryOptions options) const {
    // Each is probed as the first /Drive: key's drive is, and listed after it.
    for (const std::string& name : Flags.MoreDriveNames) {
        options.CmdLineDriveName = name.c_str();
        for (DriveListEntry& entry : DiscoverDrives({}, options))
            found.push_back(std::move(entry));
    }
}

void CDrevantaDlg::ListStationEntry() {
    if (StationChoice.size() < 2)
        return;
    // Only all of them: a test of fewer drives than chosen would leave one untested unnoticed.
    std::vector<size_t> members;
    std::vector<std::string> names;
    for (const DriveListEntry& chosen : StationChoice) {
        const int listed = ListedIndexOf(chosen);
        if (listed == wxNOT_FOUND)
            return;
        members.push_back(static_cast<size_t>(listed));
        names.emplace_back(Drives[static_cast<size_t>(listed)].DriveName.CStr());
    }
    StationMembers = std::move(members);
    StationEntry = DriveList->Append(ToWx(StationEntryText(DriveShortNames(names)).c_str()));
}

int CDrevantaDlg::ListedIndexOf(const DriveListEntry& drive) const {
    const auto listed = std::find_if(Drives.begin(), Drives.end(),
                                     [&](const auto& entry) { return SameDrive(entry, drive); });
    return listed == Drives.end() ? wxNOT_FOUND : static_cast<int>(listed - Drives.begin());
}

bool CDrevantaDlg::StationChosen() const {
    return StationEntry != wxNOT_FOUND && DriveList->GetSelection() == StationEntry;
}
