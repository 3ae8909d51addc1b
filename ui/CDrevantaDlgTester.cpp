// The Start command and the dialog's side of the test thread's calls.
#include "ui/CDrevantaDlg.h"

#include "engine/ClusterMarking.h"
#include "engine/DriveSize.h"
#include "engine/ReportFiles.h"
#include "engine/TestType.h"
#include "engine/TestTypeGuide.h"
#include "lmlib/LmReport.h"
#include "platform/process.h"
#include "startup/DrivePreparation.h"
#include "startup/EraseWarning.h"
#include "startup/UndoFileCommands.h"
#include "ui/ResultPanel.h"
#include "ui/SpeedGraph.h"
#include "ui/TextConversion.h"
#include "ui/UiThreadCall.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/logic/WindowTestKeys.h"
#include "ui/mapcontrol.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/thread.h>

namespace {

constexpr const char* TestRunningText = "Test already running.";
constexpr const char* DriveGoneText = "Desired drive is disappeared.";
constexpr int TimerPeriodMs = 100;

} // namespace

// Each check below can end the start with a plain return, and nothing of the test has begun until
// Test.Start. The order is: a test already running, the chosen drive no longer listed, a station
// start, mounted file systems, the write warning, drive preparation, an undo file refusal and the
// log file. The map, graph, menu, timer and state change only after all of them pass.
void CDrevantaDlg::OnBnClickedStartButton() {
    if (TestRunning()) {
        Prompts.Inform(TestRunningText);
        return;
    }
    // The questions below run events while the entry is in use.
    HoldDriveList();
    // The destructor releases the drive list at every return below, and also after Test.Start, so
    // the hold covers only the questions asked in this method.
    const struct Release {
        CDrevantaDlg& Dialog;
        ~Release() { Dialog.ReleaseDriveList(); }
    } release{*this};
    // A nonzero result means the entry that was chosen before the refresh is gone, so the start
    // stops before any question is asked.
    if (RefreshDriveList() != 0) {
        Prompts.Inform(DriveGoneText);
        return;
    }
    // A station start skips every per-drive question below and leaves the list through the same
    // release.
    if (StationChosen()) {
        StartStation();
        return;
    }
    DropStation();
    // at() checks the index, so a selection outside Drives throws instead of reading past the
    // list.
    const DriveListEntry& drive = Drives.at(static_cast<size_t>(DriveList->GetSelection()));
    const std::string driveName = drive.DriveName.CStr();
    const std::vector<std::string> mounted = platform::MountedFileSystems(driveName);
    // The question comes only when something on the drive is mounted; a No ends the start.
    if (!mounted.empty() && !Prompts.AskYesNo(ToWxDisplay(UnmountQuestionText(driveName, mounted))))
        return;
    const int type = TestTypeList->GetSelection();
    // This chooses the warning text: a quick check that keeps the data gets its own warning, and
    // any other writing type gets the erase warning.
    const bool keepsData =
        QuickCheckKeepsData(static_cast<uint32_t>(type), DestructiveCheck->GetValue());
    // The warning comes only for types that write to the drive, and only while the NoWriteWarning
    // flag is zero.
    if (TestTypeWritesToDrive(static_cast<uint32_t>(type)) && Flags.NoWriteWarning == 0 &&
        !Prompts.AskYesNo(ToWxDisplay(keepsData ? QuickCheckDriveWarningText(drive.Text.CStr())
                                                : EraseDriveWarningText(drive.Text.CStr()))))
        return;
    // PrepareDrive fills Grant; a non-empty string is the reason it failed, shown as it is.
    if (const std::string failure = PrepareDrive(driveName, Grant); !failure.empty()) {
        Prompts.Inform(ToWxDisplay(failure));
        return;
    }
    // A non-empty text means an earlier run's undo file still holds this drive's data. The grant
    // is reset before returning, so the drive is not kept prepared for a test that will not run.
    if (const std::string kept =
            UndoFileRefusal(driveName, drive.Text.CStr(), static_cast<uint32_t>(type));
        !kept.empty()) {
        Grant.reset();
        Prompts.Inform(ToWxDisplay(kept));
        return;
    }
    if (LogFile != nullptr)
        LmInternal("OnBnClickedStartButton(): Log file already open.");
    if (WriteLogCheck->GetValue() && !OpenLogFile())
        return;
    // The quick check's map and counts show sampled units from the first figure on.
    const bool sampled = (TestTypePassMask(static_cast<uint32_t>(type)) & (1u << PassQuick)) != 0;
    MapCtrl->SetSampled(sampled);
    SetField(IDC_MAP_NOTE, sampled ? QuickMapNoteText : "");
    Graph->SetSampled(sampled);
    // The banner comes before any line of the new thread.
    ShowMessage(MsgLog, NewTestBanner);
    // Saving a report is disabled while the test runs.
    GetMenuBar()->Enable(ID_SAVE_REPORT_COMMAND, false);
    Test.Start(*this);
    ShowErrorCount();
    Timer.Start(TimerPeriodMs);
    EmptyField(IDC_LAST_ERROR);
    Result->ShowProgress(wxString());
    SetState(Testing);
    SetFocus();
}

// The map is reset on the calling thread; only the repaint is sent to the window's thread.
void CDrevantaDlg::ResetGoodClusters() {
    Map.ResetGood();
    RunOnUiThread(*this, [this] { MapCtrl->RepaintNow(); });
}

int CDrevantaDlg::MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) {
    // Both marking calls count into Test.Counters; the second one passes a repeat count as well.
    return MarkClusterOn(*this, Map, Test.Counters, lbn, count, state);
}

int CDrevantaDlg::MarkClusterTimes(uint64_t lbn, uint32_t count, ClusterState state,
                                   uint32_t times) {
    return MarkClusterOn(*this, Map, Test.Counters, lbn, count, state, times);
}

void CDrevantaDlg::ShowMessage(MessageKind kind, lString text) {
    // Nothing here waits for the window: the timer shows what came in since its last tick, and
    // a call on the window's own thread shows it at once.
    switch (kind) {
    case MsgLog:
        AppendLogLine(text);
        break;
    case MsgStatus:
        // A text that meets the timer reading is dropped for the next one.
        HandOver.Offer(text);
        break;
    case MsgError:
        // An error is kept as the pending last error and logged with a "! " prefix.
        Pending.SetLastError(std::string_view(text.CStr(), text.Length()));
        AppendLogLine("! " + text);
        break;
    case MsgErrorCount:
        Pending.SetErrorCount(std::string_view(text.CStr(), text.Length()));
        // Off the main thread the count waits for the timer's next tick.
        if (wxThread::IsMain())
            ShowPendingReports();
        break;
    case MsgVerdict:
        // The result panel answers once the test has ended; the log keeps the detail.
        AppendLogLine(text);
        break;
    }
}

int CDrevantaDlg::PassStarted(TestPass) {
    // The pass is ignored and 0 is always returned.
    return 0;
}

// This reads the dialog's controls, so GetSettings calls it inside RunOnUiThread. The report files
// are the given report file first, then the log name plus ".json"; for example, log "run.log"
// gives "run.log.json".
TestSettings CDrevantaDlg::ChosenSettings(const DriveListEntry& drive,
                                          const std::string& reportFile,
                                          const std::optional<std::string>& besideLog) const {
    TestSettings settings;
    const int type = TestTypeList->GetSelection();
    if (type == wxNOT_FOUND)
        LmInternal("GetSettings(): No test type selected.");
    settings.PassMask = TestTypePassMask(static_cast<uint32_t>(type));
    settings.Infinite = InfiniteCheck->GetValue() ? 1 : 0;
    settings.AllErrorLines = Flags.AllErrorLines != 0 ? 1 : 0;
    settings.QuickDestructive = DestructiveCheck->GetValue() ? 1 : 0;
    settings.QuickThorough = Flags.QuickThorough != 0 ? 1 : 0;
    // With no class selected (-1), std::max makes it class 0.
    settings.ClaimedClass = static_cast<SpeedClass>(std::max(ClassList->GetSelection(), 0));
    // The entry's own text: the list shows its size as packaging does.
    settings.DriveText = drive.Text;
    settings.DriveName = drive.DriveName;
    settings.DriveIdentity = drive.Identity;
    const std::vector<std::string> arguments = platform::ProgramArguments();
    // The keys get every program argument but the first, or none when the list is empty.
    settings.Keys =
        WindowTestKeys({arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end()},
                       settings.DriveName.CStr(), TestTypeRows[type].ModeWord);
    if (!reportFile.empty())
        settings.ReportFiles.push_back(reportFile);
    if (besideLog)
        settings.ReportFiles.push_back(*besideLog + ".json");
    settings.ReportHistory = ReportHistoryFolder();
    return settings;
}

TestSettings& CDrevantaDlg::GetSettings(TestSettings& settings) {
    // The controls are read through RunOnUiThread. The drive probe then runs on the calling thread
    // with the map and the stop state, and the block size is shown only when the probe returns
    // true.
    RunOnUiThread(*this, [&] {
        const int drive = DriveList->GetSelection();
        if (drive == wxNOT_FOUND || static_cast<size_t>(drive) >= Drives.size())
            LmInternal("No drive selected.");
        // The log file of this test, when its report goes beside it.
        std::optional<std::string> besideLog;
        // A report goes beside the log only when settings exist, ask for it and a log file is
        // open.
        if (Settings != nullptr && Settings->ReportBesideLog() && LogFile != nullptr)
            besideLog = FromWx(LogFileName->GetValue()).CStr();
        settings =
            ChosenSettings(Drives.at(static_cast<size_t>(drive)), Flags.ReportFile, besideLog);
    });
    if (ProbeDriveSize(settings, Map, Test.Stop()))
        RunOnUiThread(*this, [&] { ShowBlockSize(settings.LbnCount, settings.LbnSize); });
    return settings;
}
