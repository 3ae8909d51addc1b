// The main dialog's log pane and log file.
#include "ui/CDrevantaDlg.h"

#include "engine/TestTypeGuide.h"
#include "lmlib/FileChecks.h"
#include "lmlib/FileNames.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/LmReport.h"
#include "lmlib/lLog.h"
#include "ui/TextConversion.h"
#include "ui/logedit.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/logic/ProgramFilesBase.h"
#include "ui/mapcontrol.h"

#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

namespace {

constexpr const char* LogFileExt = ".Log";
constexpr size_t MaxFileName = 260;
constexpr const char* BrowseFilter = "Log Files (*.Log)|*.Log";
constexpr const char* BrowseTitle = "Choose the log file";
// CheckFileName's reason for a name in an existing folder that names no file yet.
constexpr const char* NoSuchFileReason = "No such file";
constexpr const char* LogFileProblemStart = "The log file ";
constexpr const char* LogFileProblemEnd =
    " cannot be written, so nothing is logged to it. Choose another name or folder, or untick "
    "\"Write log file\".\r\n\r\n";

// What happened and what to do come first; the library's reason follows for whoever looks into it.
wxString LogFileProblem(const lString& name, const lString& reason) {
    return ToWxDisplay(lString(LogFileProblemStart) + name + LogFileProblemEnd + reason);
}

} // namespace

bool CDrevantaDlg::AppendLogLine(const lString& text) {
    {
        // Stamped, written and queued under one lock, so the file and the pane get the lines of
        // both threads in the same order and a closing file is never written to.
        std::lock_guard guard(LogFileLock);
        lString line = ElapsedStr(LmTicks()) + " - " + text;
        // After a write error the file waits for the window to close it.
        if (LogFile != nullptr && LogFile->GetLastError() == 0)
            LogFile->Log(lLog::KindInfo, line);
        line += "\r\n";
        Pending.AddLine(std::string_view(line.CStr(), line.Length()));
    }
    if (wxThread::IsMain())
        ShowPendingReports();
    return true;
}

void CDrevantaDlg::ShowPendingReports() {
    const PendingReports::Batch batch = Pending.Take();
    if (!batch.Lines.empty())
        LogPane->AppendLines(ToWx(batch.Lines), batch.LastLineLength);
    if (batch.LastError)
        SetField(IDC_LAST_ERROR, " " + lString(batch.LastError->c_str()));
    if (batch.ErrorCount)
        SetField(IDC_ERROR_COUNT, " " + lString(batch.ErrorCount->c_str()) +
                                      (MapCtrl->IsSampled() ? QuickCountsSuffix : ""));
    ReportLogFileError();
}

void CDrevantaDlg::DebugLog(const lString& text) {
    if (Flags.DebugMode == 0 || LogFile == nullptr)
        return;
    LogFile->Log(lLog::KindDebug, text);
    ReportLogFileError();
}

void CDrevantaDlg::ReportLogFileError() {
    if (LogFile == nullptr || LogFile->GetLastError() == 0)
        return;
    const lString error = LogFile->GetErrorText();
    Prompts.Inform(LogFileProblem(FromWx(LogFileName->GetValue()), error));
    CloseLogFile();
    WriteLogCheck->SetValue(false);
}

lString CDrevantaDlg::LogFileNameOrDefault() const {
    lString name = Trim(FromWx(LogFileName->GetValue().Left(MaxFileName)));
    if (name.Length() == 0)
        name = ProgramFilesBase() + LogFileExt;
    return name;
}

bool CDrevantaDlg::ResolveLogFileName(lString& name) {
    lString error;
    name = FExpand(LogFileNameOrDefault(), &error);
    LogFileName->ChangeValue(ToWx(name));
    if (error.Length() != 0) {
        Prompts.Inform(LogFileProblem(name, error));
        return false;
    }
    // A name that names no file yet is accepted: the log file creates it.
    const lString reason = CheckFileName(name);
    if (reason.Length() != 0 && reason != NoSuchFileReason) {
        Prompts.Inform(LogFileProblem(name, reason));
        return false;
    }
    return true;
}

void CDrevantaDlg::InformLogFileProblem(const lString& name, const lString& reason) {
    Prompts.Inform(LogFileProblem(name, reason));
}

bool CDrevantaDlg::OpenLogFile() {
    lString name;
    if (!ResolveLogFileName(name))
        return false;
    auto log = std::make_unique<lLog>(name);
    if (log->GetLastError() != 0) {
        Prompts.Inform(LogFileProblem(name, log->GetErrorText()));
        return false;
    }
    std::lock_guard guard(LogFileLock);
    LogFile = std::move(log);
    if (Settings != nullptr)
        Settings->SetLogFn(name);
    return true;
}

void CDrevantaDlg::CloseLogFile() {
    std::lock_guard guard(LogFileLock);
    LogFile.reset();
}

void CDrevantaDlg::OnBnClickedWriteLogCheck() {
    if (State == Testing && !Station.empty()) {
        SwitchStationLogs(WriteLogCheck->GetValue());
        return;
    }
    if (!WriteLogCheck->GetValue()) {
        CloseLogFile();
        return;
    }
    if (LogFile != nullptr)
        LmInternal("OnBnClickedWriteLogCheck(): Log file already open.");
    if (State == Testing) {
        OpenLogFile(); // the box stays ticked either way
        return;
    }
    // Only the name is prepared; a name that cannot be resolved is shown at Start.
    const lString name = LogFileNameOrDefault();
    LogFileName->ChangeValue(ToWx(name));
    lString error;
    const lString resolved = FExpand(name, &error);
    if (error.Length() == 0)
        LogFileName->ChangeValue(ToWx(resolved));
}

void CDrevantaDlg::OnBnClickedBrowseButton() {
    wxFileDialog dialog(this, BrowseTitle, wxGetCwd(), wxString(), BrowseFilter, wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxFileName chosen(dialog.GetPath());
    if (!chosen.HasExt())
        chosen.SetExt("Log");
    LogFileName->ChangeValue(chosen.GetFullPath());
}
