// The main dialog's states, its timer and its close sequence.
#include "ui/CDrevantaDlg.h"

#include "device/IdentityText.h"
#include "engine/DriveHistory.h"
#include "engine/HistoryText.h"
#include "engine/PlainAnswer.h"
#include "engine/TestPass.h"
#include "engine/TestType.h"
#include "engine/TestTypeGuide.h"
#include "lmlib/LmReport.h"
#include "lmlib/lLog.h"
#include "ui/DialogSettings.h"
#include "ui/ResultPanel.h"
#include "ui/SpeedGraph.h"
#include "ui/TextConversion.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/logic/MapGeometry.h"
#include "ui/mapcontrol.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

constexpr uint32_t FlushEveryTicks = 100;
// The list is rebuilt when a drive is plugged in, so the user need not look for Refresh.
constexpr const char* NoDriveHint = "Plug in a flash drive or insert a card: it is listed here at "
                                    "once. To try a simulated drive: drevanta /Drive:sim:8g";

// Which controls each state enables, in the order they are switched.
constexpr int StateControls[] = {IDC_DRIVE_COMBO,       IDC_REFRESH_BUTTON, IDC_TEST_TYPE_COMBO,
                                 IDC_INFINITE_CHECK,    IDC_START_BUTTON,   IDC_STOP_BUTTON,
                                 IDC_WRITE_LOG_CHECK,   IDC_LOG_FILE_EDIT,  IDC_BROWSE_BUTTON,
                                 IDC_DESTRUCTIVE_CHECK, IDC_CLASS_COMBO};
constexpr bool StateEnables[][11] = {
    /* NoDrive         */ {false, true, false, false, false, false, false, false, false, false,
                           false},
    /* NoDriveSelected */
    {true, true, false, false, false, false, false, false, false, false, false},
    /* NoTestType      */
    {true, true, true, false, false, false, false, false, false, false, false},
    /* Ready           */ {true, true, true, true, true, false, true, true, true, true, true},
    /* Testing         */
    {false, false, false, false, false, true, true, false, false, false, false},
};

} // namespace

void CDrevantaDlg::SetState(MainState state) {
    if (state > Testing)
        LmInternalF("SetState(): Invalid main state value = %u.", static_cast<unsigned>(state));
    for (size_t i = 0; i < std::size(StateControls); ++i) {
        bool on = StateEnables[state][i];
        if (StateControls[i] == IDC_START_BUTTON && state == Ready)
            on = TestTypeList->GetSelection() != wxNOT_FOUND;
        if (StateControls[i] == IDC_DESTRUCTIVE_CHECK && state == Ready)
            on = TestTypeList->GetSelection() == TestQuick;
        // The claimed class is held against the write pass's speeds.
        if (StateControls[i] == IDC_CLASS_COMBO && state == Ready)
            on = TestTypeList->GetSelection() != wxNOT_FOUND &&
                 (TestTypePassMask(static_cast<uint32_t>(TestTypeList->GetSelection())) &
                  (1u << PassWrite)) != 0;
        Enable(StateControls[i], on);
    }
    if (state == NoDrive || state == NoDriveSelected) {
        for (int id : {IDC_CURRENT_OPERATION, IDC_LAST_ERROR, IDC_SPEED, IDC_ERROR_COUNT})
            EmptyField(id);
        if (state == NoDrive)
            SetField(IDC_CURRENT_OPERATION, NoDriveHint);
        ClearMap();
    } else if (state != Testing) {
        EmptyField(IDC_CURRENT_OPERATION);
    }
    State = state;
    if (state == NoTestType || state == Ready)
        UpdateBlockSize();
    UpdateGuidance();
    UpdateStationRows();
}

void CDrevantaDlg::UpdateGuidance() {
    const int drive = DriveList->GetSelection();
    const bool chosen = drive != wxNOT_FOUND && static_cast<size_t>(drive) < Drives.size() &&
                        State != NoDrive && State != NoDriveSelected;
    const int type = TestTypeList->GetSelection();
    std::string earlier;
    const bool station = StationChosen() && State != NoDrive && State != NoDriveSelected;
    if (station) {
        // The drives end with the largest, and each is named whole in the tip.
        const auto largest = *std::max_element(StationMembers.begin(), StationMembers.end(),
                                               [this](size_t a, size_t b) {
                                                   return Drives[a].LbnCount * Drives[a].LbnSize <
                                                          Drives[b].LbnCount * Drives[b].LbnSize;
                                               });
        SetField(IDC_TEST_TYPE_DESCRIPTION,
                 TestTypeGuide(type, Drives[largest].LbnCount, Drives[largest].LbnSize).c_str());
        lString tip;
        for (const size_t member : StationMembers)
            tip = tip + (tip.Length() != 0 ? "\n" : "") + Drives[member].Text;
        DriveList->SetToolTip(ToWx(tip));
    } else if (chosen) {
        const DriveListEntry& entry = Drives[static_cast<size_t>(drive)];
        SetField(IDC_TEST_TYPE_DESCRIPTION,
                 TestTypeGuide(type, entry.LbnCount, entry.LbnSize).c_str());
        lString tip = entry.Text;
        for (const lString& line : IdentityLines(entry.Identification))
            tip = tip + "\n" + line;
        DriveList->SetToolTip(ToWx(tip));
        const DriveKey key{entry.DriveName.CStr(), entry.Identification,
                           entry.LbnCount * entry.LbnSize};
        earlier = EarlierResultsSummary(ResultsOfDrive(History.Entries, key));
    } else {
        EmptyField(IDC_TEST_TYPE_DESCRIPTION);
        DriveList->UnsetToolTip();
    }
    SetField(IDC_DRIVE_HISTORY, earlier.c_str());
    // A weak match's words may pass the line's end: the tool tip holds them whole.
    if (earlier.empty())
        Controls.at(IDC_DRIVE_HISTORY)->UnsetToolTip();
    else
        Controls.at(IDC_DRIVE_HISTORY)->SetToolTip(ToWx(earlier));
    if ((chosen || station) && type == TestQuick)
        SetField(IDC_DESTRUCTIVE_NOTE, DestructiveNoteText);
    else
        EmptyField(IDC_DESTRUCTIVE_NOTE);
}

void CDrevantaDlg::ClearMap() {
    Map.Clear();
    MapCtrl->ShowMap(Map);
    MapCtrl->SetSampled(false);
    EmptyField(IDC_MAP_NOTE);
    MapCtrl->RepaintNow();
    EmptyField(IDC_BLOCK_SIZE);
}

void CDrevantaDlg::ShowSpeeds() {
    const TestSettings settings = Test.Settings();
    Graph->ShowSpeeds(Test.Speeds.View(), settings.LbnCount * settings.LbnSize);
}

void CDrevantaDlg::ShowErrorCount() {
    ShowMessage(MsgErrorCount, Test.Counters.ErrorCountLine());
}

void CDrevantaDlg::ShowBlockSize(uint64_t lbnCount, uint32_t lbnSize) {
    const uint32_t columns = MapGeometry::Columns(MapCtrl->GetClientSize().x);
    SetField(IDC_BLOCK_SIZE, MapGeometry::BlockSizeText(lbnCount, lbnSize, columns).c_str());
}

void CDrevantaDlg::UpdateBlockSize() {
    if (const StationDrive* shown = ShownStationDrive()) {
        const TestSettings settings = shown->Run().Settings();
        if (settings.LbnCount != 0)
            ShowBlockSize(settings.LbnCount, settings.LbnSize);
        else
            EmptyField(IDC_BLOCK_SIZE);
        return;
    }
    if (State == Testing || Map.CluSttSize() != 0) {
        const TestSettings settings = Test.Settings();
        ShowBlockSize(settings.LbnCount, settings.LbnSize);
        return;
    }
    const int drive = DriveList->GetSelection();
    if (drive != wxNOT_FOUND && static_cast<size_t>(drive) < Drives.size() &&
        Drives[drive].LbnCount != 0) {
        ShowBlockSize(Drives[drive].LbnCount, Drives[drive].LbnSize);
        return;
    }
    EmptyField(IDC_BLOCK_SIZE);
}

void CDrevantaDlg::OnTimer(wxTimerEvent&) {
    if (!Station.empty()) {
        OnStationTimer();
        return;
    }
    ShowPendingReports();
    if (LogFile != nullptr && ++FlushTicks % FlushEveryTicks == 0)
        LogFile->Flush();
    // Every second tick (200 ms), starting with the first.
    if (++RefreshTicks % 2 == 1) {
        if (Map.MapChanges() != PaintedMapChanges) {
            MapCtrl->RepaintNow();
            PaintedMapChanges = Map.MapChanges();
        }
        ShowSpeeds();
        lString status;
        if (HandOver.Take(ShownStatusVersion, status)) {
            SetField(IDC_CURRENT_OPERATION, status);
            Result->ShowProgress(ToWxDisplay(status));
        }
    }
    if (Test.HasThread() && Test.PollEnded())
        OnTestThreadEnded();
}

void CDrevantaDlg::OnTestThreadEnded() {
    // The thread's last lines are shown before anything the end of the test brings.
    ShowPendingReports();
    // The answer in plain words closes the log and the log file, as in the console.
    const PlainAnswer answer = Test.LastAnswer();
    for (const std::string& line : AnswerLines(answer))
        AppendLogLine(line.c_str());
    // GTK scrolls the pane to its new end by copying what it showed, and at the end of a test
    // (the panel, the lists and the state all change at once) it could leave that copy on screen:
    // the last lines twice. Freezing and thawing lays the pane's text out and paints it anew.
    LogPane->Freeze();
    LogPane->Thaw();
    CloseLogFile();
    Timer.Stop();
    Grant.reset();
    Map.ClearCurCluster();
    // The ticks repaint only every second time and the last marks may have come after the last
    // repaint: the map shows the whole result, without the marker, from now on.
    MapCtrl->RepaintNow();
    PaintedMapChanges = Map.MapChanges();
    ShowSpeeds();
    Result->ShowAnswer(answer);
    GetMenuBar()->Enable(ID_SAVE_REPORT_COMMAND, !Test.LastReport().empty());
    if (CloseWhenTestEnds) {
        FinishClose();
        return;
    }
    RefreshDriveList();
    SetFocus();
}

bool CDrevantaDlg::OnWinMgr(WinMgrNotify& request) {
    return MinSizes.Answer(request);
}

void CDrevantaDlg::OnLayoutResized() {
    // The number of columns follows the width, outside a test too.
    if (State != NoDrive && State != NoDriveSelected)
        UpdateBlockSize();
    StorePlacementSoon();
}

void CDrevantaDlg::OnClose(wxCloseEvent& event) {
    if (Test.HasThread() && Test.HoldsKeptData()) {
        // The drive holds the test's data in place of the user's: the test ends and writes it
        // back, and the window waits for that unless the user gives it up.
        Test.RequestStop();
        if (AbandonWriteBackAllowed())
            Test.RequestAbandon();
        else if (event.CanVeto()) {
            event.Veto();
            return;
        }
    }
    if (std::any_of(Station.begin(), Station.end(), [](const auto& drive) {
            return drive->Running() && drive->Run().HoldsKeptData();
        })) {
        // As for one drive: the drives holding the test's data write the user's back first.
        StopStation();
        if (AbandonWriteBackAllowed()) {
            for (const auto& drive : Station)
                drive->Run().RequestAbandon();
        } else if (event.CanVeto()) {
            event.Veto();
            return;
        }
    }
    if (!Closing && Settings != nullptr) {
        StorePlacement();
        Settings->StoreAtClose(WriteLogCheck->GetValue());
    }
    Closing = true;
    if (Test.HasThread()) {
        // The thread reports to this window until it ends: stop it and keep handling events;
        // the timer finishes the close once the thread has gone.
        Test.RequestStop();
        CloseWhenTestEnds = true;
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
        while (!Test.PollEnded()) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }
    if (TestRunning()) {
        for (const auto& drive : Station)
            drive->RequestStop();
        CloseWhenTestEnds = true;
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
        // The timer would finish the close too: the drives are taken here until they end.
        Timer.Stop();
        while (TestRunning()) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
            for (const auto& drive : Station)
                drive->TakeTick();
        }
    }
    FinishClose();
}

void CDrevantaDlg::FinishClose() {
    WaitForRestores();
    CloseLogFile();
    Timer.Stop();
    Closed = true;
    Hide();
    if (ModalLoop != nullptr)
        ModalLoop->Exit();
}
