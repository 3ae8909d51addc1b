#include "ui/CDrevantaDlg.h"

// Before the link static's header, which declares only the generic static text.
#include <wx/stattext.h>

#include "engine/SpeedProfile.h"
#include "engine/TestType.h"
#include "lmlib/LmState.h"
#include "lmlib/lLog.h"
#include "startup/ProgramVersion.h"
#include "ui/CAboutDlg.h"
#include "ui/CStaticLink.h"
#include "ui/DialogSettings.h"
#include "ui/ProgramIcon.h"
#include "ui/ResultPanel.h"
#include "ui/SpeedGraph.h"
#include "ui/StationRows.h"
#include "ui/TemplateCheckBox.h"
#include "ui/TextConversion.h"
#include "ui/legendctrl.h"
#include "ui/logedit.h"
#include "ui/logic/DocumentationPath.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/mapcontrol.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Follows the program name and version in the window caption.
constexpr const char* CaptionSuffix = " - flash drive and memory card tester";
constexpr int TimerId = 1;
constexpr int PlacementTimerId = 2;
constexpr int PlacementSettleMs = 500;
constexpr int LogPaneLeftMargin = 4;
constexpr const char* DestructiveTip =
    "Quick check: don't save the data at the sampled places and don't put it back afterwards";

// The legend swatch of each cluster state, in state order.
constexpr std::array<int, ClusterStateCount> SwatchIds{
    IDC_UNTESTED_SWATCH,         IDC_GOOD_SWATCH,
    IDC_COMPARE_ERROR_SWATCH,    IDC_WRITE_RECOVERABLE_SWATCH,
    IDC_READ_RECOVERABLE_SWATCH, IDC_WRITE_FATAL_SWATCH,
    IDC_READ_FATAL_SWATCH};

wxColour StateColour(uint32_t state) {
    const ClusterColour c = ClusterStateColour(static_cast<ClusterState>(state));
    return wxColour(c.Red, c.Green, c.Blue);
}

// The mnemonic letter of a label ("Select t&est type:" -> 'E'), or 0.
int MnemonicOf(const char* text) {
    for (const char* p = text; *p != 0; ++p)
        if (p[0] == '&' && p[1] != 0 && p[1] != '&')
            return wxToupper(static_cast<unsigned char>(p[1]));
    return 0;
}

} // namespace

CDrevantaDlg::CDrevantaDlg(const StartupFlags& flags, const DialogPrompts* prompts)
    : CSizeableDlg(nullptr, wxID_ANY, "Drevanta v1.0", MainDlgLayoutMap()), Flags(flags),
      Prompts(prompts != nullptr ? *prompts : DialogPrompts::MessageBoxes(this)),
      Timer(this, TimerId), PlacementTimer(this, PlacementTimerId) {
    if (!Prompts.ChooseDrives)
        Prompts.ChooseDrives = DialogPrompts::MessageBoxes(this).ChooseDrives;
    CreateMenuBar();
    CreateControls();
    BindEvents();
    OnInitDialog();
}

CDrevantaDlg::~CDrevantaDlg() {
    // Its thread queues calls to this window: it ends first.
    Watch.reset();
    Timer.Stop();
    PlacementTimer.Stop();
    RestoreThread.Join();
    // A report from now on has no owner window.
    LmState* state = LmLib::State();
    if (state != nullptr && state->OwnerWindow.load() == static_cast<wxWindow*>(this))
        state->OwnerWindow.store(nullptr);
}

void CDrevantaDlg::CreateMenuBar() {
    // A menu bar title cannot be a command: each title opens its one command.
    auto* bar = new wxMenuBar;
    auto* about = new wxMenu;
    about->Append(ID_ABOUT_COMMAND, "&About Drevanta...");
    bar->Append(about, "&About");
    auto* report = new wxMenu;
    report->Append(ID_SAVE_REPORT_COMMAND, "&Save report...");
    report->AppendCheckItem(ID_REPORT_BESIDE_LOG_COMMAND, "Save a report &beside each log");
    bar->Append(report, "&Report");
    // Until a test has ended there is no report to save.
    bar->Enable(ID_SAVE_REPORT_COMMAND, false);
    auto* drives = new wxMenu;
    drives->Append(ID_SEVERAL_DRIVES_COMMAND, "Test &several drives at once...");
    bar->Append(drives, "&Drives");
    auto* exit = new wxMenu;
    exit->Append(ID_EXIT_COMMAND, "E&xit");
    bar->Append(exit, "E&xit");
    SetMenuBar(bar);
#ifdef __WXMSW__
    // Windows has a system menu: About goes there too, below a separator.
    if (wxMenu* system = MSWGetSystemMenu()) {
        system->AppendSeparator();
        system->Append(IDM_ABOUTBOX, "&About Drevanta...");
    }
#endif
}

void CDrevantaDlg::CreateControls() {
    wxPanel* Panel = ClientPanel();
    for (const DlgControl& c : DrevantaDlgTemplate) {
        const wxPoint at = Panel->ConvertDialogToPixels(wxPoint(c.X, c.Y));
        wxSize size = Panel->ConvertDialogToPixels(wxSize(c.Width, c.Height));
        wxWindow* control = nullptr;
        switch (c.Kind) {
        case DlgControlKind::Label:
            if (c.Id == IDC_PROMO_LINK)
                control = new CStaticLink(Panel, c.Id, c.Text, at, size, wxST_NO_AUTORESIZE);
            else
                control = new wxStaticText(Panel, c.Id, c.Text, at, size, wxST_NO_AUTORESIZE);
            break;
        case DlgControlKind::Field:
            if (c.Id == IDC_MAP) {
                control = MapCtrl = new mapcontrol(Panel, c.Id, at, size, Map);
            } else if (std::find(SwatchIds.begin(), SwatchIds.end(), c.Id) != SwatchIds.end()) {
                const auto state = static_cast<uint32_t>(
                    std::find(SwatchIds.begin(), SwatchIds.end(), c.Id) - SwatchIds.begin());
                control = Swatches[state] =
                    new legendctrl(Panel, c.Id, at, size, StateColour(state));
            } else {
                // The toolkit's native static text draws no border; this one draws its own.
                control = new wxGenericStaticText(Panel, c.Id, wxString(), at, size,
                                                  wxST_NO_AUTORESIZE | wxBORDER_SUNKEN |
                                                      wxST_ELLIPSIZE_END);
            }
            break;
        case DlgControlKind::DropList:
            // The template's height is that of the dropped list; the closed list is one row.
            size.y = Panel->ConvertDialogToPixels(wxSize(0, 14)).y;
            control = new wxChoice(Panel, c.Id, at, size);
            break;
        case DlgControlKind::Button:
            control = new wxButton(Panel, c.Id, c.Text, at, size);
            break;
        case DlgControlKind::CheckBox:
            control = NewTemplateCheckBox(Panel, c.Id, c.Text, at, size);
            break;
        case DlgControlKind::Edit:
            control = new wxTextCtrl(Panel, c.Id, wxString(), at, size);
            break;
        case DlgControlKind::LogPane:
            control = LogPane = new logedit(Panel, c.Id, at, size);
            break;
        case DlgControlKind::ResultPanel:
            control = Result = new ResultPanel(Panel, c.Id, at, size);
            Result->SetRelayout([this] { LayoutControls(); });
            break;
        case DlgControlKind::SpeedGraph:
            control = Graph = new SpeedGraph(Panel, c.Id, at, size);
            break;
        case DlgControlKind::StationRows:
            control = Rows = new StationRows(Panel, c.Id);
            Rows->OnSelect = [this](int row) { ShowStationDrive(row); };
            Rows->OnStopRow = [this](int row) { OnStopStationDrive(row); };
            break;
        }
        if (c.Hidden)
            control->Hide();
        Controls[c.Id] = control;
    }
    DriveList = static_cast<wxChoice*>(Controls.at(IDC_DRIVE_COMBO));
    TestTypeList = static_cast<wxChoice*>(Controls.at(IDC_TEST_TYPE_COMBO));
    InfiniteCheck = static_cast<wxCheckBox*>(Controls.at(IDC_INFINITE_CHECK));
    ClassList = static_cast<wxChoice*>(Controls.at(IDC_CLASS_COMBO));
    DestructiveCheck = static_cast<wxCheckBox*>(Controls.at(IDC_DESTRUCTIVE_CHECK));
    DestructiveCheck->SetToolTip(DestructiveTip);
    WriteLogCheck = static_cast<wxCheckBox*>(Controls.at(IDC_WRITE_LOG_CHECK));
    LogFileName = static_cast<wxTextCtrl*>(Controls.at(IDC_LOG_FILE_EDIT));
    SetClientSize(Panel->ConvertDialogToPixels(wxSize(DrevantaDlgWidth, DrevantaDlgHeight)));
}

void CDrevantaDlg::BindEvents() {
    const std::pair<int, void (CDrevantaDlg::*)()> buttons[] = {
        {IDC_REFRESH_BUTTON, &CDrevantaDlg::OnBnClickedRefreshButton},
        {IDC_START_BUTTON, &CDrevantaDlg::OnBnClickedStartButton},
        {IDC_STOP_BUTTON, &CDrevantaDlg::OnBnClickedStopButton},
        {IDC_BROWSE_BUTTON, &CDrevantaDlg::OnBnClickedBrowseButton},
        {IDC_CLEAR_LOG_BUTTON, &CDrevantaDlg::OnBnClickedClearLogButton},
    };
    for (const auto& button : buttons)
        Bind(
            wxEVT_BUTTON, [this, handler = button.second](wxCommandEvent&) { (this->*handler)(); },
            button.first);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnBnClickedWriteLogCheck(); },
        IDC_WRITE_LOG_CHECK);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnCbnSelchangeDriveCombo(); }, IDC_DRIVE_COMBO);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnCbnSelchangeTestTypeCombo(); },
        IDC_TEST_TYPE_COMBO);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAboutCommand(); }, ID_ABOUT_COMMAND);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAboutCommand(); }, IDM_ABOUTBOX);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnExitCommand(); }, ID_EXIT_COMMAND);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSaveReportCommand(); }, ID_SAVE_REPORT_COMMAND);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSeveralDrivesCommand(); },
        ID_SEVERAL_DRIVES_COMMAND);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) { Settings->SetReportBesideLog(event.IsChecked()); },
        ID_REPORT_BESIDE_LOG_COMMAND);
    Bind(wxEVT_TIMER, &CDrevantaDlg::OnTimer, this, TimerId);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { StorePlacement(); }, PlacementTimerId);
    Bind(wxEVT_CLOSE_WINDOW, &CDrevantaDlg::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CDrevantaDlg::OnCharHook, this);
    Bind(wxEVT_MOVE, &CDrevantaDlg::OnMove, this);
}

void CDrevantaDlg::OnInitDialog() {
    CreatePromotionalLink();
    InitLayout();
    LmLib::State()->OwnerWindow.store(static_cast<wxWindow*>(this));
    SetIcons(ProgramIcons());
    // The pane has no length limit of its own here; it trims itself.
    for (const TestTypeRow& row : TestTypeRows)
        TestTypeList->Append(row.ListName);
    TestTypeList->SetSelection(wxNOT_FOUND);
    ClassList->Append("none");
    for (auto c = static_cast<uint32_t>(SpeedClass::C10);
         c <= static_cast<uint32_t>(SpeedClass::V90); ++c)
        ClassList->Append(SpeedClassName(static_cast<SpeedClass>(c)));
    ClassList->SetSelection(Flags.ClaimedClass);
    AddCmdLineDrive();
    RefreshDriveList();
    StartDriveWatch();
    LogPane->SetMargins(LogPaneLeftMargin, -1);
    MinSizes.Take([this](int32_t id) {
        const wxRect r = Controls.at(id)->GetRect();
        return LayoutRect{r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
    });
    LoadSettings();
    CaptionTitle();
    SelectAutoTestMode();
    // A run started with a test mode gets the refusal of the test instead.
    if (Flags.AutoTestMode == 0)
        CallAfter([this] { OfferUndoRestores(); });
}

void CDrevantaDlg::CreatePromotionalLink() {
    // The line points at the documentation on this machine; without one it has nothing to show.
    const lString documentation = DocumentationPath();
    if (documentation.Length() != 0) {
        static_cast<CStaticLink*>(Controls.at(IDC_PROMO_LINK))->SetLinkTarget(ToWx(documentation));
        return;
    }
    for (int id : {IDC_PROMO_LEAD, IDC_PROMO_LINK, IDC_PROMO_TAIL})
        Controls.at(id)->Hide();
}

void CDrevantaDlg::LoadSettings() {
    Settings = std::make_unique<ProgramSettings>(SettingsFileName(), Flags.MultiInstance != 0);
    LoadDialogSettings(*Settings, *this, *WriteLogCheck, *LogFileName, [this] {
        const LayoutSize minimum = WinMgr().RootSizes().Minimum;
        return wxSize(minimum.Width, minimum.Height);
    });
    GetMenuBar()->Check(ID_REPORT_BESIDE_LOG_COMMAND, Settings->ReportBesideLog());
}

void CDrevantaDlg::OnMove(wxMoveEvent& event) {
    event.Skip();
    StorePlacementSoon();
}

void CDrevantaDlg::StorePlacementSoon() {
    // A window manager reports passing places while it opens and decorates the window (0,0
    // first under openbox), and a drag reports every pixel: only where the window comes to rest
    // is compared with the file.
    if (Settings != nullptr)
        PlacementTimer.StartOnce(PlacementSettleMs);
}

void CDrevantaDlg::StorePlacement() {
    PlacementTimer.Stop();
    if (Settings == nullptr)
        return;
    SaveDialogPos(*Settings, *this);
    SaveDialogSize(*Settings, *this);
}

void CDrevantaDlg::OnAboutCommand() {
    CAboutDlg about(this, CaptionSuffix, FromWx(LogFileName->GetValue()));
    about.ShowModal();
}

void CDrevantaDlg::CaptionTitle() {
    const LmState& lm = *LmLib::State();
    SetTitle(ToWx(lm.ProgramName + " v" + ProgramVersionText() + CaptionSuffix));
}

void CDrevantaDlg::SelectAutoTestMode() {
    if (Flags.AutoTestMode < 1 || Flags.AutoTestMode > static_cast<int32_t>(TestTypeCount))
        return;
    const int type = Flags.AutoTestMode - 1;
    TestTypeList->SetSelection(type);
    if (TestTypeList->GetSelection() != type)
        return;
    SetState(Ready);
    // Starts once the window runs its events, as a click would.
    CallAfter([this] { OnBnClickedStartButton(); });
}

void CDrevantaDlg::DoModal() {
    Show();
    wxGUIEventLoop loop;
    ModalLoop = &loop;
    if (!Closed)
        loop.Run();
    ModalLoop = nullptr;
}

void CDrevantaDlg::Enable(int id, bool on) {
    Controls.at(id)->Enable(on);
}

void CDrevantaDlg::SetField(int id, const lString& text) {
    auto* field = static_cast<wxControl*>(Controls.at(id));
    const wxString shown = ToWxDisplay(text);
    if (field->GetLabelText() != shown)
        field->SetLabelText(shown);
}

void CDrevantaDlg::EmptyField(int id) {
    SetField(id, lString());
}

void CDrevantaDlg::OnBnClickedRefreshButton() {
    if (RefreshDriveList() == 0)
        return;
    DropStation();
    LogPane->Clear();
    EmptyField(IDC_LAST_ERROR);
    // Without a drive the field tells what to do.
    if (State != NoDrive)
        EmptyField(IDC_CURRENT_OPERATION);
}

void CDrevantaDlg::OnBnClickedStopButton() {
    if (!Station.empty()) {
        StopStation();
        return;
    }
    // The first Stop ends the test; one during the write-back of the user's data asks whether to
    // give that up.
    if (Test.HasThread() && Test.StopRequested() && Test.HoldsKeptData()) {
        if (AbandonWriteBackAllowed())
            Test.RequestAbandon();
        return;
    }
    Test.RequestStop();
}

void CDrevantaDlg::OnBnClickedClearLogButton() {
    LogPane->Clear();
    EmptyField(IDC_CURRENT_OPERATION);
}

void CDrevantaDlg::OnCbnSelchangeDriveCombo() {
    DropStation();
    TestTypeList->SetSelection(wxNOT_FOUND);
    ClearMap();
    Result->ShowHint();
    EmptyField(IDC_LAST_ERROR);
    EmptyField(IDC_SPEED);
    EmptyField(IDC_CURRENT_OPERATION);
    EmptyField(IDC_ERROR_COUNT);
    Graph->ShowSpeeds({}, 0);
    SetState(NoTestType);
}

void CDrevantaDlg::OnCbnSelchangeTestTypeCombo() {
    SetState(Ready);
}

void CDrevantaDlg::OnExitCommand() {
    // As the title bar's close: the close sequence runs once this command has returned.
    CallAfter([this] { Close(); });
}

void CDrevantaDlg::OnCharHook(wxKeyEvent& event) {
    // Esc never closes the window; Enter only acts on the focused control (no default button).
    if (event.GetKeyCode() == WXK_ESCAPE && !Closing)
        return;
    if (event.AltDown() && !event.ControlDown() && event.GetKeyCode() < 128) {
        const int letter = wxToupper(event.GetKeyCode());
        for (const DlgControl& c : DrevantaDlgTemplate)
            if (c.Kind == DlgControlKind::Label && MnemonicOf(c.Text) == letter) {
                FocusControlAfterLabel(c.Id);
                return;
            }
    }
    event.Skip();
}

void CDrevantaDlg::FocusControlAfterLabel(int labelId) {
    // A label's letter moves to the control that follows it in the template, as dialogs do.
    for (auto it = DrevantaDlgTemplate.begin(); it != DrevantaDlgTemplate.end(); ++it)
        if (it->Id == labelId && it + 1 != DrevantaDlgTemplate.end()) {
            wxWindow* next = Controls.at((it + 1)->Id);
            if (next->IsEnabled())
                next->SetFocus();
            return;
        }
}
