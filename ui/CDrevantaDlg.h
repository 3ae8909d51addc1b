#pragma once

#include "device/DriveDiscovery.h"
#include "engine/CluStt.h"
#include "engine/ReportHistory.h"
#include "engine/StatusHandOver.h"
#include "engine/TestRun.h"
#include "engine/basetestinterface.h"
#include "platform/device_access.h"
#include "platform/drive_watch.h"
#include "startup/StartupFlags.h"
#include "startup/UndoFileCommands.h"
#include "ui/CSizeableDlg.h"
#include "ui/DialogPrompts.h"
#include "ui/StationDrive.h"
#include "ui/logedit.h"
#include "ui/logic/MainDlgLayout.h"
#include "ui/logic/MainState.h"
#include "ui/logic/PendingReports.h"
#include "ui/logic/ProgramSettings.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <wx/timer.h>

class lLog;
class legendctrl;
class mapcontrol;
class ResultPanel;
class SpeedGraph;
class StationRows;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxGUIEventLoop;
class wxStaticText;
class wxTextCtrl;

// The tester's window: the drive and test-type lists, Start and Stop, the log pane and log file,
// the status fields, the device map and its legend. It owns the cluster map and the log file and
// is the test thread's basetestinterface.
//
// It is a frame run modally (a dialog with a menu bar): Enter and Esc never close it; Tab and
// the underlined letters move between its controls.
class CDrevantaDlg : public CSizeableDlg, public basetestinterface, private DriveTrace {
public:
    CDrevantaDlg(const StartupFlags& flags, const DialogPrompts* prompts = nullptr);
    ~CDrevantaDlg() override;

    // Shows the window and handles events until it has closed.
    void DoModal();
    bool HasClosed() const { return Closed; }

    // Commands.
    void OnBnClickedRefreshButton();
    void OnBnClickedStartButton();
    void OnBnClickedStopButton();
    void OnBnClickedBrowseButton();
    void OnBnClickedClearLogButton();
    void OnBnClickedWriteLogCheck();
    void OnCbnSelchangeDriveCombo();
    void OnCbnSelchangeTestTypeCombo();
    void OnAboutCommand();
    void OnExitCommand();
    // Saves the last test's report under a name the user picks.
    void OnSaveReportCommand();
    // Lets the user pick several listed drives to test at once.
    void OnSeveralDrivesCommand();
    // Stops the test of one of several drives (its row's Stop).
    void OnStopStationDrive(int row);
    // Shows the drive of that row in the map, the graph, the fields and the log.
    void ShowStationDrive(int row);

    void SetState(MainState state);
    MainState GetState() const { return State; }
    void ClearMap();
    void ShowErrorCount();
    void ShowBlockSize(uint64_t lbnCount, uint32_t lbnSize);
    // The block-size text for the map on the screen: that of the test it shows, else that of the
    // selected drive, else none.
    void UpdateBlockSize();
    // The guidance that follows the choices: the chosen drive's earlier results, the test type's
    // description, the quick check's box in words and the whole text of the chosen drive's entry
    // as its tool tip.
    void UpdateGuidance();
    // The speed graph from the test's speeds, repainted when they changed.
    void ShowSpeeds();

    // The log pane and the log file.
    bool AppendLogLine(const lString& text);
    // A trace line of drive discovery: to the log file only, in debug mode.
    void DebugLog(const lString& text) override;
    bool OpenLogFile();
    void CloseLogFile();
    bool LogFileOpen() const { return LogFile != nullptr; }

    // Rebuilds the drive list: 0 the previous drive is selected again, 1 drives are listed but
    // not that one, 2 no drive was found.
    int RefreshDriveList();

    // basetestinterface, called on the test thread.
    void ResetGoodClusters() override;
    int MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) override;
    int MarkClusterTimes(uint64_t lbn, uint32_t count, ClusterState state, uint32_t times) override;
    void ShowMessage(MessageKind kind, lString text) override;
    int PassStarted(TestPass pass) override;
    TestSettings& GetSettings(TestSettings& settings) override;

    const CluStt& ClusterMap() const { return Map; }
    const TestRun& Run() const { return Test; }
    // The drives of the last test of several at once, in row order; empty otherwise.
    const std::vector<std::unique_ptr<StationDrive>>& StationDrives() const { return Station; }
    // A test runs: of one drive, or of any of several.
    bool TestRunning() const;

private:
    void CreateControls();
    void CreateMenuBar();
    void BindEvents();
    void OnInitDialog();
    void AddCmdLineDrive();
    // Rebuilds the drive list when the watch tells of a disk that came or went: at once, after
    // the command that holds an entry of the list, or not at all during a test (its end does).
    void StartDriveWatch();
    void OnDrivesChanged();
    void HoldDriveList();
    void ReleaseDriveList();
    void SelectAutoTestMode();
    void OnTimer(wxTimerEvent& event);
    void OnTestThreadEnded();
    // The question before the quick check's write-back is given up: true for Yes.
    bool AbandonWriteBackAllowed();
    // Offers to put back the data of undo files left for the listed drives; runs the accepted
    // restores on RestoreThread.
    void OfferUndoRestores();
    // Handles events until the restores have ended (the window closes after them).
    void WaitForRestores();
    // Logs what the restores did, once their thread has ended.
    void FinishRestores();
    void OnClose(wxCloseEvent& event);
    void FinishClose();
    void OnMove(wxMoveEvent& event);
    // Stores the window's placement once it has been still for a moment; at once at close.
    void StorePlacementSoon();
    void StorePlacement();
    void LoadSettings();
    void CreatePromotionalLink();
    bool OnWinMgr(WinMgrNotify& request) override;
    void OnLayoutResized() override;
    void OnCharHook(wxKeyEvent& event);
    void FocusControlAfterLabel(int labelId);
    void Enable(int id, bool on);
    void SetField(int id, const lString& text);
    void EmptyField(int id);
    // The log file name field, trimmed, with the default name when empty.
    lString LogFileNameOrDefault() const;
    void ReportLogFileError();
    // Shows what the test thread reported since the last time: the log lines in one append.
    void ShowPendingReports();
    void CaptionTitle();
    // Checks the chosen log file name, telling the user what is wrong; false then.
    bool ResolveLogFileName(lString& name);
    void InformLogFileProblem(const lString& name, const lString& reason);
    // The settings of a test of drive as the controls chose them, without its size; on the
    // window's thread.
    TestSettings ChosenSettings(const DriveListEntry& drive, const std::string& reportFile,
                                const std::optional<std::string>& besideLog) const;

    // Several drives at once (ui/CDrevantaDlgStation.cpp).
    // The further /Drive: keys' drives, listed as the first one is.
    void DiscoverMoreCmdLineDrives(std::vector<DriveListEntry>& found,
                                   DriveDiscoveryOptions options) const;
    // Appends the entry that stands for the chosen drives when every one of them is listed.
    void ListStationEntry();
    // Where that drive is in the list now; wxNOT_FOUND when it is not listed.
    int ListedIndexOf(const DriveListEntry& drive) const;
    bool StationChosen() const;
    void StartStation();
    void StopStation();
    // Stops one drive; a second Stop during the write-back of its user's data asks whether to
    // give that up (asked once for all drives: asked is set then, allowed the answer).
    void StopStationDrive(StationDrive& drive, bool& asked, bool& allowed);
    // The log file of one of several drives: the chosen name with its short name and port.
    bool OpenStationLog(StationDrive& drive, const lString& chosenName);
    // The log box ticked or unticked during a test of several drives.
    void SwitchStationLogs(bool on);
    void OnStationTimer();
    void OnStationEnded();
    // The rows, shown for the chosen drives or the drives of the last test of several, else
    // hidden; LayOut lays the window out again when they come or go.
    void UpdateStationRows();
    // Forgets the last test of several drives and hides its rows, when none of it runs.
    void DropStation();
    // Shows the selected row's drive again after a state change emptied the fields.
    void ShowStationDriveAgain();
    // The test run whose result the window shows: the selected row's, or the one drive's.
    const TestRun& ShownRun() const;
    StationDrive* ShownStationDrive() const;

    const StartupFlags& Flags;
    DialogPrompts Prompts;

    bool Closing = false;
    bool CloseWhenTestEnds = false;
    bool Closed = false;
    std::unique_ptr<lLog> LogFile;
    // Guards LogFile against its release while another thread writes a line to it.
    std::mutex LogFileLock;
    PendingReports Pending{logedit::TrimLimit};
    // Null until initialised; reads and writes nothing with /Mult.
    std::unique_ptr<ProgramSettings> Settings;
    CluStt Map;
    StatusHandOver HandOver;
    TestRun Test;
    // Access to the drive under test for a user who may not open it, held until the test ends.
    std::unique_ptr<platform::DeviceGrant> Grant;
    MainDlgMinSizes MinSizes;
    // A restore the user accepted at start: the drive, its access and, once done, the result.
    struct UndoRestore {
        DriveListEntry Drive;
        std::unique_ptr<platform::DeviceGrant> Grant;
        UndoRestoreResult Result;
    };
    // Owned by RestoreThread while it runs.
    std::vector<UndoRestore> Restores;
    platform::Thread RestoreThread;
    std::atomic<bool> RestoresDone{false};
    MainState State = NoDrive;

    // Timer bookkeeping.
    wxTimer Timer;
    wxTimer PlacementTimer;
    uint32_t FlushTicks = 0;
    uint32_t RefreshTicks = 0;
    uint32_t PaintedMapChanges = 0;
    uint32_t ShownStatusVersion = 0;

    std::map<int, wxWindow*> Controls;
    wxChoice* DriveList = nullptr;
    // What each entry of the drive list stands for, in list order.
    std::vector<DriveListEntry> Drives;
    // The earlier results, read again with the drive list (a test that ended added one).
    ReportHistory History;
    bool DriveListHeld = false;
    bool DrivesChangedMeanwhile = false;
    wxChoice* TestTypeList = nullptr;
    wxCheckBox* InfiniteCheck = nullptr;
    wxCheckBox* DestructiveCheck = nullptr; // the quick check neither saves nor restores data
    wxCheckBox* WriteLogCheck = nullptr;
    wxTextCtrl* LogFileName = nullptr;
    logedit* LogPane = nullptr;
    mapcontrol* MapCtrl = nullptr;
    ResultPanel* Result = nullptr;
    SpeedGraph* Graph = nullptr;
    // The speed class the drive claims, in SpeedClass order from "none".
    wxChoice* ClassList = nullptr;
    std::array<legendctrl*, ClusterStateCount> Swatches{};
    wxGUIEventLoop* ModalLoop = nullptr;
    std::unique_ptr<platform::DriveWatch> Watch;

    // The drives chosen to be tested at once: from further /Drive: keys or the command.
    std::vector<DriveListEntry> StationChoice;
    // Select the entry for them at the next refresh of the list.
    bool StationWanted = false;
    // The drive list's entry that stands for them, and their indexes in Drives in chosen order.
    int StationEntry = wxNOT_FOUND;
    std::vector<size_t> StationMembers;
    // The drives of the last test of several, one per row.
    std::vector<std::unique_ptr<StationDrive>> Station;
    StationRows* Rows = nullptr;
    int ShownRow = -1;
};
