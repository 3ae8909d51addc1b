#include "app/gui/CDrevantaApp.h"

#include "lmlib/LmState.h"
#include "platform/console.h"
#include "startup/CommandLineKeys.h"
#include "startup/SingleInstance.h"
#include "startup/StartupFlags.h"
#include "ui/CDrevantaDlg.h"
#include "ui/ReportMessageBox.h"
#include "ui/TextConversion.h"

#include <wx/msgdlg.h>

namespace {

constexpr const char* ProgramDisplayName = "Drevanta";

} // namespace

void ShowStartupText(const std::string& text) {
    const LmState& lm = *LmLib::State();
    if (lm.HasConsole()) {
        const std::string line = text + "\r\n";
        platform::WriteStdOut(line.data(), line.size());
        return;
    }
    // No owner: the main window does not exist yet.
    wxMessageDialog(nullptr, ToWxDisplay(text), ToWx(lm.ProgramFileName), wxOK | wxICON_WARNING)
        .ShowModal();
}

bool CDrevantaApp::OnInit() {
    // Reports from here on show the toolkit's message box when there is no console.
    InstallReportMessageBox();
    LmLib::LmInit();
    LmState& lm = *LmLib::State();
    // A test may run for hours: no general task time-out.
    lm.GeneralTimeout = 0;
    lm.ProgramName = ProgramDisplayName;

    StartupFlags& flags = ProcessStartupFlags();
    CommandLineKeys keys(flags);
    for (uint32_t i = 1; i < lm.ArgC; ++i) {
        const KeyResult result = keys.Apply(lm.Arg(i).CStr());
        if (result.Outcome != KeyOutcome::Run) {
            ShowStartupText(result.Text);
            ExitInstance();
            return false;
        }
    }
    const KeyResult notice = keys.CheckAutoTestDrive();
    if (!notice.Text.empty())
        ShowStartupText(notice.Text);
    if (flags.MultiInstance == 0)
        TrRegister(lm.ProgramName);

    auto* dialog = new CDrevantaDlg(flags);
    SetTopWindow(dialog);
    dialog->DoModal();
    dialog->Destroy();
    ExitInstance();
    return false;
}

int CDrevantaApp::OnExit() {
    return ExitInstance();
}

int CDrevantaApp::ExitInstance() {
    LmLib::LmClose(0);
    return 0;
}
