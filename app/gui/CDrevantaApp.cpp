#include "app/gui/CDrevantaApp.h"

#include "lmlib/LmState.h"
#include "platform/console.h"
#include "startup/StartupFlags.h"
#include "startup/TesterStart.h"
#include "ui/CDrevantaDlg.h"
#include "ui/ColumnsTextBox.h"
#include "ui/ReportMessageBox.h"
#include "ui/TextConversion.h"

void ShowStartupText(const std::string& text, BoxIcon icon) {
    const LmState& lm = *LmLib::State();
    if (lm.HasConsole()) {
        const std::string line = text + "\r\n";
        platform::WriteStdOut(line.data(), line.size());
        return;
    }
    // No owner: the main window does not exist yet.
    ColumnsTextBox(nullptr, ToWx(lm.ProgramFileName), text, icon).ShowModal();
}

bool CDrevantaApp::OnInit() {
    // Reports from here on show the toolkit's message box when there is no console.
    InstallReportMessageBox();
    StartupFlags& flags = ProcessStartupFlags();
    CommandLineKeys keys(flags);
    const KeyResult result = StartTester(keys);
    if (result.Outcome != KeyOutcome::Run) {
        ShowStartupText(result.Text, result.Outcome == KeyOutcome::Help ? BoxIcon::Information
                                                                        : BoxIcon::Warning);
        ExitInstance();
        return false;
    }
    // A test mode without a drive: the window opens without starting a test.
    if (!result.Text.empty())
        ShowStartupText(result.Text, BoxIcon::Warning);
    RegisterSingleInstance(flags);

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
