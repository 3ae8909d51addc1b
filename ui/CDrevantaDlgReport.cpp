// The main dialog's report of the last test: saved under a name the user picks.
#include "ui/CDrevantaDlg.h"

#include "engine/ReportFiles.h"
#include "lmlib/LmReport.h"
#include "ui/TextConversion.h"

#include <string>

namespace {
constexpr const char* NotSavedStart = "The report could not be saved to ";
constexpr const char* JsonExtension = ".json";
} // namespace

void CDrevantaDlg::OnSaveReportCommand() {
    const TestRun& run = ShownRun();
    const std::string report = run.LastReport();
    if (report.empty())
        return;
    // The drive and the test's start, as the history folder names it.
    const std::string name =
        HistoryBaseName(run.Record.Take().Started, run.Settings().DriveName.CStr()) + JsonExtension;
    const wxString chosen = Prompts.ChooseReportFile(ToWx(name));
    if (chosen.empty())
        return;
    const std::string path = FromWx(chosen).CStr();
    if (const int rc = SaveReport(path, report); rc != 0)
        Prompts.Inform(
            ToWxDisplay(lString((NotSavedStart + path + ": ").c_str()) + LmSysErrText(rc)));
}
