// The dialog's side of the user's data a quick check keeps: giving up its write-back at a second
// Stop or at closing, and putting back what an earlier run left in undo files.
#include "ui/CDrevantaDlg.h"

#include "lmlib/LmReport.h"
#include "startup/DrivePreparation.h"
#include "startup/UndoFileCommands.h"
#include "ui/TextConversion.h"

#include <algorithm>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/utils.h>

namespace {

constexpr const char* RestoreThreadFailedText = "Could not start putting the kept data back: ";

std::string AbandonQuestionText(const lString& driveName) {
    return "The drive's own data is being written back. Abandon the write-back?\r\n\r\n"
           "What is not back yet stays in the undo file:\r\n\"drevanta-cli /Drive:" +
           std::string(driveName.CStr()) +
           " /Restore\" puts it back later,\r\nand so does this window when it next starts.";
}

} // namespace

bool CDrevantaDlg::AbandonWriteBackAllowed() {
    // An abandon that comes after the write-back has ended changes nothing: the next Start clears
    // it.
    return Prompts.AskYesNo(ToWxDisplay(AbandonQuestionText(Test.Settings().DriveName)));
}

void CDrevantaDlg::OfferUndoRestores() {
    std::vector<std::string> names;
    for (const DriveListEntry& drive : Drives)
        names.emplace_back(drive.DriveName.CStr());
    for (const UndoFileCheck& file : UndoFilesOfDrives(names)) {
        if (!Prompts.AskYesNo(ToWxDisplay(RestoreOfferText(file))))
            continue;
        const std::string name = file.FileDrive.Name.CStr();
        const auto drive = std::find_if(Drives.begin(), Drives.end(), [&](const auto& entry) {
            return name == entry.DriveName.CStr();
        });
        // The answer came from a message box: the list may have been refreshed meanwhile.
        if (drive == Drives.end())
            continue;
        const std::vector<std::string> mounted = platform::MountedFileSystems(name);
        if (!mounted.empty() && !Prompts.AskYesNo(ToWxDisplay(UnmountQuestionText(name, mounted))))
            continue;
        UndoRestore restore{*drive, nullptr, {}};
        if (const std::string failure = PrepareDrive(name, restore.Grant); !failure.empty()) {
            AppendLogLine(failure.c_str());
            continue;
        }
        Restores.push_back(std::move(restore));
    }
    if (Restores.empty())
        return;
    // The drive calls run on their own thread; the lines come back to this one.
    RestoresDone.store(false);
    const int error = RestoreThread.Start([this] {
        for (UndoRestore& restore : Restores)
            restore.Result = RestoreDriveUndoFile(restore.Drive);
        RestoresDone.store(true);
        CallAfter([this] { FinishRestores(); });
    });
    if (error != 0) {
        AppendLogLine(RestoreThreadFailedText + LmSysErrText(error));
        Restores.clear();
    }
}

void CDrevantaDlg::WaitForRestores() {
    while (RestoreThread.Running() && !RestoresDone.load()) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

void CDrevantaDlg::FinishRestores() {
    if (!RestoreThread.Running())
        return;
    RestoreThread.Join();
    for (const UndoRestore& restore : Restores) {
        if (!restore.Result.Refusal.empty())
            AppendLogLine(restore.Result.Refusal.c_str());
        for (const std::string& line : restore.Result.Lines)
            AppendLogLine(line.c_str());
    }
    Restores.clear();
}
