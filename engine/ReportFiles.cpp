/*
 * Writes a finished test's report to the files the user named and keeps a copy in the history
 * folder. ReportFileProblem checks a path before the test starts. SaveReport replaces a named file
 * atomically. KeepReport creates the private history folder and publishes the report under a name
 * no other file holds. WriteTestReports runs both steps and turns their errors into messages on
 * the tester.
 */
#include "engine/ReportFiles.h"

#include "engine/AtomicFile.h"
#include "engine/ReportTime.h"
#include "engine/TestSettings.h"
#include "engine/basetestinterface.h"
#include "lmlib/LmReport.h"
#include "platform/pathsep.h"
#include "platform/user_dirs.h"

namespace {

constexpr const char* Extension = ".json";
constexpr const char* NotWrittenStart = "The report could not be written to ";
constexpr const char* NotKeptStart = "The report could not be kept in ";
// More reports of one drive in one second than this is a fault, not a name to look further for.
constexpr int MostSuffixes = 1000;

// Only ASCII letters, digits, '.', '_' and '-' pass; any other byte becomes '_', so "USB Disk/1"
// turns into "USB_Disk_1".
bool Plain(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

} // namespace

std::string ReportHistoryFolder() {
    const std::string data = platform::UserDataDirectory();
    // With no user data folder, the result is empty, which means no history folder.
    if (data.empty())
        return {};
    return data + platform::kPathSeparator + "drevanta" + platform::kPathSeparator + "reports";
}

// Checks go from the path to its folder: a path classed Other is refused, and the folder must be
// classed Other and be writable. An empty result means every check passed.
std::string ReportFileProblem(const std::string& path) {
    if (path.empty())
        return "No file name was given.";
    if (platform::KindOfPath(path) == platform::PathKind::Other)
        return "It names a folder or a device, not a file.";
    const std::string folder = FolderOf(path);
    if (platform::KindOfPath(folder) != platform::PathKind::Other)
        return "Its folder " + folder + " does not exist.";
    if (!platform::IsWritableDirectory(folder))
        return "Its folder " + folder + " cannot be written to.";
    return {};
}

int SaveReport(const std::string& path, const std::string& report) {
    return ReplaceFileAtomically(path, report);
}

std::string HistoryBaseName(const platform::WallTime& started, const std::string& driveName) {
    std::string name = UtcFileStamp(started) + "-";
    for (const char c : driveName)
        name += Plain(c) ? c : '_';
    return name;
}

int KeepReport(const std::string& folder, const platform::WallTime& started,
               const std::string& driveName, const std::string& report, std::string& keptPath) {
    if (const int rc = MakePrivateFolder(folder); rc != 0)
        return rc;
    const std::string base =
        folder + platform::kPathSeparator + HistoryBaseName(started, driveName);
    const auto* bytes = reinterpret_cast<const unsigned char*>(report.data());
    int rc = platform::kErrFileExists;
    // Names are tried as base.json, base-2.json, base-3.json and so on, up to MostSuffixes, while
    // the name is taken. Any other error ends the loop at once, and keptPath keeps the last name
    // tried.
    for (int n = 1; n <= MostSuffixes && rc == platform::kErrFileExists; ++n) {
        keptPath = base + (n == 1 ? std::string() : "-" + std::to_string(n)) + Extension;
        // A new name only: the link that publishes it refuses a name another test took meanwhile.
        platform::File file;
        rc = PublishNewFile(file, keptPath, platform::Disposition::CreateNew,
                            {bytes, report.size()}, false);
        // The file is closed on every try; a close error counts only when publishing succeeded, so
        // a publish error wins.
        if (const int closed = file.IsOpen() ? file.Close() : 0; rc == 0)
            rc = closed;
    }
    return rc;
}

// Every report file is tried even after one fails. A history failure is logged at MsgLog and
// leaves the result as the files decided.
bool WriteTestReports(const TestSettings& settings, const platform::WallTime& started,
                      const std::string& report, basetestinterface& tester) {
    bool written = true;
    for (const std::string& path : settings.ReportFiles)
        if (const int rc = SaveReport(path, report); rc != 0) {
            tester.ShowMessage(MsgError,
                               lString((NotWrittenStart + path + ": ").c_str()) + LmSysErrText(rc));
            written = false;
        }
    std::string kept;
    if (settings.ReportHistory.empty())
        return written;
    if (const int rc =
            KeepReport(settings.ReportHistory, started, settings.DriveName.CStr(), report, kept);
        rc != 0)
        tester.ShowMessage(MsgLog, lString((NotKeptStart + settings.ReportHistory + ": ").c_str()) +
                                       LmSysErrText(rc));
    return written;
}
