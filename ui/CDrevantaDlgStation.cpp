// The main dialog's test of several drives at once: one StationDrive and one row per drive, the
// selected row's drive in the map, the graph, the fields and the log.
#include "ui/CDrevantaDlg.h"

#include "engine/DriveShortName.h"
#include "engine/TestType.h"
#include "engine/TestTypeGuide.h"
#include "lmlib/FileNames.h"
#include "platform/device_access.h"
#include "startup/DrivePreparation.h"
#include "startup/EraseWarning.h"
#include "startup/UndoFileCommands.h"
#include "ui/ResultPanel.h"
#include "ui/SpeedGraph.h"
#include "ui/StationRows.h"
#include "ui/TextConversion.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/logic/StationText.h"
#include "ui/mapcontrol.h"

#include <algorithm>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/menu.h>

namespace {

// Each tick is 100 ms; OnStationTimer repaints the map and the graph only on every second tick, so
// every 200 ms.
constexpr int TimerPeriodMs = 100;
// Shown by OnSeveralDrivesCommand when Drives holds fewer than two entries, before any chooser
// opens.
constexpr const char* TooFewDrivesText =
    "Fewer than two drives are listed. Plug in another drive, or name each drive with a /Drive: "
    "key of its own.";
// A row's result text while its drive has reported no phase yet, or has been asked to stop, in
// place of its pass text.
constexpr const char* StartingText = "Starting\u2026";
constexpr const char* StoppingText = "Stopping\u2026";

// An empty port shows as a dash, so the column is never blank.
wxString PortText(const std::string& port) {
    return port.empty() ? wxString("-") : ToWxDisplay(port.c_str());
}

// The row of a drive chosen to be tested with others, before its test: who it is.
StationRow ChosenRow(const DriveListEntry& entry, const std::string& shortName) {
    StationRow row;
    row.Drive = shortName;
    row.Port = PortText(entry.Identification.Port);
    row.Result = ToWxDisplay(entry.Text);
    return row;
}

// The result text is picked in this order: ended (headline and class), stop requested, no phase
// yet, running. Example: phase "Writing", PassPercent 40 and Remaining "3 min" give "Writing, 40%,
// 3 min left".
StationRow RowOf(const StationDrive& drive) {
    StationRow row;
    row.Drive = drive.ShortName();
    row.Port = PortText(drive.Port());
    // A negative percent is shown as 0 on the bar.
    row.Percent = std::max(drive.Percent(), 0);
    row.Speed = SpeedText(drive.MbPerSecond());
    // An ended drive shows as not running even while Running() still holds.
    row.Running = drive.Running() && !drive.Ended();
    if (drive.Ended()) {
        row.Result = wxString::FromUTF8(drive.Answer().Headline);
        row.Class = drive.Answer().Class;
    } else if (drive.Run().StopRequested()) {
        row.Result = StoppingText;
    } else if (drive.Phase().empty()) {
        row.Result = StartingText;
    } else {
        // As the status line has it: the bar gives the whole test, the text this pass.
        row.Result = ToWxDisplay(drive.Phase().c_str());
        // A negative pass percent adds nothing, leaving the phase alone.
        if (drive.PassPercent() >= 0)
            row.Result += wxString::Format(", %d%%", drive.PassPercent());
        if (!drive.Remaining().empty())
            row.Result += ", " + ToWxDisplay(drive.Remaining().c_str()) + " left";
    }
    return row;
}

} // namespace

// True while the single-drive thread exists or any station drive runs; station commands,
// DropStation and drive-list refreshes are refused while it holds.
bool CDrevantaDlg::TestRunning() const {
    return Test.HasThread() || std::any_of(Station.begin(), Station.end(),
                                           [](const auto& drive) { return drive->Running(); });
}

// Null when ShownRow is -1 or past the end of Station, as after Station.clear(); callers then fall
// back to the dialog's own test.
StationDrive* CDrevantaDlg::ShownStationDrive() const {
    if (ShownRow < 0 || static_cast<size_t>(ShownRow) >= Station.size())
        return nullptr;
    return Station[static_cast<size_t>(ShownRow)].get();
}

// The run whose report Save Report writes: the shown station drive's if there is one, else the
// single test.
const TestRun& CDrevantaDlg::ShownRun() const {
    if (const StationDrive* shown = ShownStationDrive())
        return shown->Run();
    return Test;
}

void CDrevantaDlg::OnSeveralDrivesCommand() {
    if (TestRunning())
        return;
    if (Drives.size() < 2) {
        Prompts.Inform(TooFewDrivesText);
        return;
    }
    // Only the first Drives.size() strings are offered, so the station entry appended after the
    // drives is never a choice.
    wxArrayString texts;
    for (size_t i = 0; i < Drives.size(); ++i)
        texts.Add(DriveList->GetString(static_cast<unsigned>(i)));
    std::vector<int> chosen;
    // The chooser starts from the station's members when the station entry is selected, else from
    // the one selected drive, else from nothing.
    if (StationChosen())
        chosen.assign(StationMembers.begin(), StationMembers.end());
    else if (const int drive = DriveList->GetSelection();
             drive != wxNOT_FOUND && static_cast<size_t>(drive) < Drives.size())
        chosen.push_back(drive);
    const std::vector<int> picked = Prompts.ChooseDrives(texts, chosen);
    if (picked.empty())
        return;
    // One pick drops the station; the list is rebuilt, and the drive is found again by SameDrive,
    // since its position may have moved.
    if (picked.size() == 1) {
        // One drive is tested as ever.
        const DriveListEntry drive = Drives.at(static_cast<size_t>(picked.front()));
        StationChoice.clear();
        RefreshDriveList();
        DriveList->SetSelection(ListedIndexOf(drive));
    } else {
        StationChoice.clear();
        for (const int drive : picked)
            StationChoice.push_back(Drives.at(static_cast<size_t>(drive)));
        // StationWanted makes RefreshDriveList select the station entry it appends, provided every
        // chosen drive is still listed.
        StationWanted = true;
        RefreshDriveList();
    }
    OnCbnSelchangeDriveCombo();
}

// StationMembers must hold positions in Drives, as ListStationEntry sets them. The order is:
// questions, drive preparation, log name, StationDrive objects, then all drives start; a return
// before the drives are built leaves Station as it was.
void CDrevantaDlg::StartStation() {
    std::vector<DriveListEntry> drives;
    std::vector<std::string> names;
    std::vector<std::string> texts;
    for (const size_t member : StationMembers) {
        drives.push_back(Drives[member]);
        names.emplace_back(Drives[member].DriveName.CStr());
        texts.emplace_back(Drives[member].Text.CStr());
    }
    const std::vector<std::string> shortNames = DriveShortNames(names);
    const auto type = static_cast<uint32_t>(TestTypeList->GetSelection());

    // Every question before any drive is touched; a No to any starts nothing.
    for (const std::string& name : names) {
        // Each drive with mounted file systems gets its own question; a No ends the start.
        const std::vector<std::string> mounted = platform::MountedFileSystems(name);
        if (!mounted.empty() &&
            !Prompts.AskYesNo(ToWxDisplay(UnmountQuestionText(name, mounted).c_str())))
            return;
    }
    const bool keepsData = QuickCheckKeepsData(type, DestructiveCheck->GetValue());
    // No question when the test type does not write or NoWriteWarning is set; keepsData only
    // changes the question's wording.
    if (TestTypeWritesToDrive(type) && Flags.NoWriteWarning == 0 &&
        !Prompts.AskYesNo(ToWxDisplay(StationWriteQuestion(texts, keepsData).c_str())))
        return;
    // One slot per drive, filled by PrepareDrive and handed over to its StationDrive below; on an
    // early return the vector and the grants it still holds are destroyed.
    std::vector<std::unique_ptr<platform::DeviceGrant>> grants(drives.size());
    for (size_t i = 0; i < drives.size(); ++i) {
        // A non-empty string is the reason the drive cannot be used; the first such drive stops
        // the start.
        if (const std::string failure = PrepareDrive(names[i], grants[i]); !failure.empty()) {
            Prompts.Inform(ToWxDisplay(failure.c_str()));
            return;
        }
        if (const std::string kept = UndoFileRefusal(names[i], texts[i], type); !kept.empty()) {
            Prompts.Inform(ToWxDisplay(kept.c_str()));
            return;
        }
    }
    // The log name is resolved once; each drive's file is derived from it with the drive's short
    // name and port as its stem.
    lString logName;
    const bool logged = WriteLogCheck->GetValue();
    if (logged && !ResolveLogFileName(logName))
        return;
    if (logged && Settings != nullptr)
        Settings->SetLogFn(logName);

    // The strip shows the dialog's own map while the drives it showed go.
    MapCtrl->ShowMap(Map);
    // Old drives are destroyed here, after the map control was given the dialog's own map, and
    // ShownRow stays -1 until ShowStationDrive(0).
    Station.clear();
    ShownRow = -1;
    std::vector<std::unique_ptr<StationDrive>> station;
    for (size_t i = 0; i < drives.size(); ++i) {
        const std::string& port = drives[i].Identification.Port;
        // A per-drive report path only when a report file was named; otherwise the empty path.
        const std::string report =
            Flags.ReportFile.empty()
                ? ""
                : PerDriveFileName(Flags.ReportFile, DriveFileStem(shortNames[i], port));
        std::optional<std::string> besideLog;
        if (logged && Settings != nullptr && Settings->ReportBesideLog())
            besideLog = PerDriveFileName(logName.CStr(), DriveFileStem(shortNames[i], port));
        auto drive = std::make_unique<StationDrive>(drives[i], shortNames[i],
                                                    ChosenSettings(drives[i], report, besideLog));
        // The drive holds its grant from now on.
        drive->HoldGrant(std::move(grants[i]));
        if (logged && !OpenStationLog(*drive, logName))
            return;
        station.push_back(std::move(drive));
    }
    // The new drives are installed only once every log has opened; a failed log returns with
    // Station empty.
    Station = std::move(station);

    // Sampled means the test type includes the quick pass.
    const bool sampled = (TestTypePassMask(type) & (1u << PassQuick)) != 0;
    SetField(IDC_MAP_NOTE, sampled ? QuickMapNoteText : "");
    // Disabled until the shown drive has a report; ShowStationDrive and OnStationTimer enable it
    // again.
    GetMenuBar()->Enable(ID_SAVE_REPORT_COMMAND, false);
    for (const auto& drive : Station)
        drive->Start();
    UpdateStationRows();
    ShowStationDrive(0);
    Timer.Start(TimerPeriodMs);
    // SetState runs after Station is filled, so its UpdateStationRows builds the rows from the
    // running drives.
    SetState(Testing);
    SetFocus();
}

// Opens the drive's own log under a name derived from the chosen one; on failure the user is told
// and false is returned.
bool CDrevantaDlg::OpenStationLog(StationDrive& drive, const lString& chosenName) {
    const lString name =
        PerDriveFileName(chosenName.CStr(), DriveFileStem(drive.ShortName(), drive.Port())).c_str();
    lString reason;
    if (drive.OpenLog(name, reason))
        return true;
    InformLogFileProblem(name, reason);
    return false;
}

// Unticking closes every drive's log. Ticking opens logs only for running drives without one, and
// stops at the first failure, so later drives stay unlogged.
void CDrevantaDlg::SwitchStationLogs(bool on) {
    lString name;
    if (on && !ResolveLogFileName(name))
        return; // the box stays ticked, as for one drive
    for (const auto& drive : Station) {
        if (!on)
            drive->CloseLog();
        else if (drive->Running() && !drive->LogOpen() && !OpenStationLog(*drive, name))
            return;
    }
}

// A first request asks the drive to stop. A repeat request on a drive that holds the kept data may
// abandon its write-back; asked and allowed are shared by the caller, so the user is asked once
// for all drives.
void CDrevantaDlg::StopStationDrive(StationDrive& drive, bool& asked, bool& allowed) {
    if (!drive.Running())
        return;
    if (drive.Run().StopRequested() && drive.Run().HoldsKeptData()) {
        if (!asked) {
            allowed = AbandonWriteBackAllowed();
            asked = true;
        }
        if (allowed)
            drive.Run().RequestAbandon();
        return;
    }
    drive.RequestStop();
}

void CDrevantaDlg::StopStation() {
    bool asked = false;
    bool allowed = false;
    for (const auto& drive : Station)
        StopStationDrive(*drive, asked, allowed);
}

// The row comes from the rows control; a row outside Station is ignored.
void CDrevantaDlg::OnStopStationDrive(int row) {
    if (row < 0 || static_cast<size_t>(row) >= Station.size())
        return;
    bool asked = false;
    bool allowed = false;
    StopStationDrive(*Station[static_cast<size_t>(row)], asked, allowed);
    UpdateStationRows();
}

// Switches the map control, the graph, the log pane and the fields to this drive; the pane is
// refilled from the drive's whole log text.
void CDrevantaDlg::ShowStationDrive(int row) {
    if (row < 0 || static_cast<size_t>(row) >= Station.size())
        return;
    ShownRow = row;
    Rows->SetSelected(row);
    const StationDrive& drive = *Station[static_cast<size_t>(row)];
    MapCtrl->ShowMap(drive.ClusterMap());
    MapCtrl->SetSampled(drive.Sampled());
    MapCtrl->RepaintNow();
    // The timer then repaints only when this drive's map changes again.
    PaintedMapChanges = drive.ClusterMap().MapChanges();
    Graph->SetSampled(drive.Sampled());
    const TestSettings settings = drive.Run().Settings();
    Graph->ShowSpeeds(drive.Run().Speeds.View(), settings.LbnCount * settings.LbnSize);
    LogPane->Clear();
    if (!drive.LogText().empty())
        LogPane->AppendLines(ToWx(drive.LogText().c_str()), drive.LogLastLineLength());
    SetField(IDC_LAST_ERROR,
             drive.LastError().empty() ? lString() : " " + lString(drive.LastError().c_str()));
    SetField(IDC_ERROR_COUNT, drive.ErrorCount().empty()
                                  ? lString()
                                  : " " + lString(drive.ErrorCount().c_str()) +
                                        (drive.Sampled() ? QuickCountsSuffix : ""));
    SetField(IDC_CURRENT_OPERATION, drive.Ended() ? "" : drive.Status().c_str());
    if (drive.Ended())
        Result->ShowAnswer(drive.Answer());
    else
        Result->ShowProgress(ToWxDisplay(drive.Status().c_str()));
    GetMenuBar()->Enable(ID_SAVE_REPORT_COMMAND, !drive.Run().LastReport().empty());
    UpdateBlockSize();
}

// With ShownRow at -1, the first drive is shown.
void CDrevantaDlg::ShowStationDriveAgain() {
    if (!Station.empty())
        ShowStationDrive(std::max(ShownRow, 0));
}

// Every drive's tick is taken each time, but only the shown row's reports, status and end reach
// the pane and fields.
void CDrevantaDlg::OnStationTimer() {
    const bool repaint = ++RefreshTicks % 2 == 1;
    for (size_t i = 0; i < Station.size(); ++i) {
        StationDrive& drive = *Station[i];
        const StationDrive::Tick tick = drive.TakeTick();
        if (static_cast<int>(i) != ShownRow)
            continue;
        const PendingReports::Batch& batch = tick.Reports;
        if (!batch.Lines.empty())
            LogPane->AppendLines(ToWx(batch.Lines), batch.LastLineLength);
        if (batch.LastError)
            SetField(IDC_LAST_ERROR, " " + lString(batch.LastError->c_str()));
        if (batch.ErrorCount)
            SetField(IDC_ERROR_COUNT, " " + lString(batch.ErrorCount->c_str()) +
                                          (drive.Sampled() ? QuickCountsSuffix : ""));
        if (tick.StatusChanged && !drive.Ended()) {
            SetField(IDC_CURRENT_OPERATION, drive.Status().c_str());
            Result->ShowProgress(ToWxDisplay(drive.Status().c_str()));
        }
        if (tick.JustEnded) {
            // The whole result, without the marker, and the answer.
            EmptyField(IDC_CURRENT_OPERATION);
            MapCtrl->RepaintNow();
            PaintedMapChanges = drive.ClusterMap().MapChanges();
            Result->ShowAnswer(drive.Answer());
            GetMenuBar()->Enable(ID_SAVE_REPORT_COMMAND, !drive.Run().LastReport().empty());
        }
    }
    if (StationDrive* shown = ShownStationDrive(); shown != nullptr && repaint) {
        if (shown->ClusterMap().MapChanges() != PaintedMapChanges) {
            MapCtrl->RepaintNow();
            PaintedMapChanges = shown->ClusterMap().MapChanges();
        }
        const TestSettings settings = shown->Run().Settings();
        Graph->ShowSpeeds(shown->Run().Speeds.View(), settings.LbnCount * settings.LbnSize);
        UpdateBlockSize();
    }
    UpdateStationRows();
    // Once no drive runs, OnStationEnded stops the timer, so it runs once.
    if (!TestRunning())
        OnStationEnded();
}

void CDrevantaDlg::OnStationEnded() {
    // As for one drive: the pane's text is laid out and painted anew once the test has ended.
    LogPane->Freeze();
    LogPane->Thaw();
    Timer.Stop();
    // A close asked for during the test finishes here.
    if (CloseWhenTestEnds) {
        FinishClose();
        return;
    }
    // The refresh can clear the map and fields through SetState; showing the drive again brings
    // back its map, log and answer.
    RefreshDriveList();
    ShowStationDriveAgain();
    UpdateStationRows();
    SetFocus();
}

// The rows show while Station has drives or the station entry is selected: before a test from
// StationMembers, from then on from the drives themselves.
void CDrevantaDlg::UpdateStationRows() {
    const bool shown = !Station.empty() || StationChosen();
    if (!shown) {
        if (Rows->IsShown()) {
            Rows->Hide();
            LayoutControls();
        }
        return;
    }
    std::vector<StationRow> rows;
    if (!Station.empty()) {
        for (const auto& drive : Station)
            rows.push_back(RowOf(*drive));
    } else {
        const std::vector<std::string> shortNames = [this] {
            std::vector<std::string> names;
            for (const size_t member : StationMembers)
                names.emplace_back(Drives[member].DriveName.CStr());
            return DriveShortNames(names);
        }();
        for (size_t i = 0; i < StationMembers.size(); ++i)
            rows.push_back(ChosenRow(Drives[StationMembers[i]], shortNames[i]));
    }
    // The window grows only when the rows appear or their count changes. Example: rows hidden
    // (before 0), WantedHeight 120, window 600 high, screen area 1000 high: height 720; with an
    // area 650 high, 650.
    const bool appears = !Rows->IsShown() || Rows->RowCount() != rows.size();
    const int before = Rows->IsShown() ? Rows->GetSize().y : 0;
    Rows->ShowRows(rows);
    if (!appears)
        return;
    Rows->Show();
    // The window grows by the rows, as far as the screen allows, so the log keeps its room.
    const int display = wxDisplay::GetFromWindow(this);
    // A window on no display measures against display 0.
    const wxRect area =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize size = GetSize();
    const int height = std::min(size.y + std::max(Rows->WantedHeight() - before, 0), area.height);
    if (height > size.y)
        SetSize(size.x, height);
    LayoutControls();
}

// Refused while a test runs; the map control is given the dialog's own map before the drives and
// their maps are destroyed.
void CDrevantaDlg::DropStation() {
    if (TestRunning())
        return;
    // The strip must not paint a map that goes.
    MapCtrl->ShowMap(Map);
    MapCtrl->RepaintNow();
    Station.clear();
    ShownRow = -1;
    UpdateStationRows();
}
