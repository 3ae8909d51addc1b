/*
 * Gives each test one main dialog and undoes what the test changed. SetUp saves the library's
 * output hook and the two folder variables, points the variables at the fixture's temporary
 * folders, and wires the prompts so they record their texts and answer from Answers. Open then
 * creates and shows the dialog on a freshly discarded drive. The helpers find controls by id and
 * send them the command events that a user's action would. TearDown closes and destroys the
 * dialog, discards the drive and restores the hook and variables. Any helper that touches Dialog
 * needs Open to have run first.
 */
#include "DialogFixture.h"

#include "lmlib/LmState.h"
#include "platform/sim/sim.h"
#include "tests/support/Environment.h"
#include "tests/support/LibraryReports.h"
#include "ui/TextConversion.h"
#include "ui/logedit.h"
#include "ui/logic/DrevantaDlgIds.h"

#include <cstdlib>
#include <filesystem>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

void DialogFixture::SetUp() {
    FailTestsOnToolkitAsserts();
    EnsureLibraryOpen();
    SavedOutputHook = LmLib::State()->OutputHook.load();
    Flags.MultiInstance = 1; // no settings file is read or written
    if (const char* home = std::getenv(DataFolderVariable))
        SavedDataHome = home;
    if (const char* home = std::getenv(StateFolderVariable))
        SavedStateHome = home;
    // Where one variable names both folders, the state folder wins.
    SetEnvironment(DataFolderVariable, Data.Path().string().c_str());
    SetEnvironment(StateFolderVariable, State.Path().string().c_str());
    Prompts.ChooseReportFile = [this](const wxString& name) {
        OfferedReportName = name;
        return ChosenReportFile;
    };
    Prompts.Inform = [this](const wxString& text) { Informed.push_back(text); };
    Prompts.AskYesNo = [this](const wxString& text) {
        Asked.push_back(text);
        // For example, Answers holding {false} answers No to the first question and AnswerYes to
        // every later one.
        if (Answers.empty())
            return AnswerYes;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    };
}

void DialogFixture::TearDown() {
    // Dialog stays null when a test never called Open, so nothing is closed or destroyed then.
    if (Dialog != nullptr) {
        CloseDialog();
        Dialog->Destroy();
        // Destroy on a top-level window only queues its deletion, and the events run here give it
        // the chance to happen before the next test.
        RunEventsFor(std::chrono::milliseconds(20));
    }
    if (!Drive.empty())
        platform::sim::Discard(Drive);
    LmLib::State()->OutputHook.store(SavedOutputHook);
    for (const auto& [variable, saved] :
         {std::pair{DataFolderVariable, SavedDataHome}, {StateFolderVariable, SavedStateHome}}) {
        if (saved)
            SetEnvironment(variable, saved->c_str());
        else
            UnsetEnvironment(variable);
    }
}

void DialogFixture::Open(const std::string& drive, const std::function<void()>& prepare) {
    Drive = drive;
    // Drive is recorded before the drive is discarded, so TearDown discards it too. Discarding
    // first means that a drive left over by an earlier test starts fresh.
    if (!drive.empty())
        platform::sim::Discard(drive);
    if (prepare)
        prepare();
    Flags.CmdLineDriveName = drive;
    Dialog = new CDrevantaDlg(Flags, &Prompts);
    Dialog->Show();
    RunEventsFor(std::chrono::milliseconds(50));
}

std::vector<std::string> DialogFixture::UndoFilesLeft() const {
    std::vector<std::string> files;
    const std::filesystem::path folder = State.Path() / "drevanta";
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path().string());
    return files;
}

wxWindow& DialogFixture::Control(int id) const {
    wxWindow* window = Dialog->FindWindow(id);
    // This is EXPECT_NE because gtest's ASSERT_* macros can only be used in functions returning
    // void, and this one returns a reference.
    EXPECT_NE(window, nullptr) << id;
    return *window;
}

wxString DialogFixture::FieldText(int id) const {
    return static_cast<wxControl&>(Control(id)).GetLabelText();
}

wxString DialogFixture::LogText() const {
    return static_cast<logedit&>(Control(IDC_LOG_EDIT)).GetValue();
}

void DialogFixture::SelectTestType(int type) {
    auto& list = static_cast<wxChoice&>(Control(IDC_TEST_TYPE_COMBO));
    list.SetSelection(type);
    // SetSelection alone sends no event, so the dialog's handler would not run. The choice event
    // is therefore built and processed by hand, as a user's pick would do it.
    wxCommandEvent event(wxEVT_CHOICE, IDC_TEST_TYPE_COMBO);
    event.SetInt(type);
    event.SetEventObject(&list);
    list.ProcessWindowEvent(event);
}

void DialogFixture::Click(int id) {
    wxWindow& control = Control(id);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(&control);
    control.ProcessWindowEvent(event);
}

void DialogFixture::SetCheck(int id, bool on) {
    auto& box = static_cast<wxCheckBox&>(Control(id));
    // SetValue sends no event either, so the checkbox event carries the new state in its int.
    box.SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetInt(on ? 1 : 0);
    event.SetEventObject(&box);
    box.ProcessWindowEvent(event);
}

bool DialogFixture::WaitForTestEnd() {
    return RunEventsUntil(
        [this] { return !Dialog->Run().HasThread() && Dialog->GetState() != Testing; });
}

bool DialogFixture::CloseDialog() {
    // A dialog that has already closed is not closed a second time, and the wait still returns
    // true at once.
    if (!Dialog->HasClosed())
        Dialog->Close();
    return RunEventsUntil([this] { return Dialog->HasClosed(); });
}
