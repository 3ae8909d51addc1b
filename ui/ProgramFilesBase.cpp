/*
 * Picks the path base for the program's own files. It uses the library's path base when that
 * folder is writable or no configuration folder is known. Otherwise it puts the same file name
 * under a fixed subfolder of the user's configuration folder and creates those folders.
 */
#include "ui/ProgramFilesBase.h"

#include "lmlib/LmState.h"
#include "platform/files.h"
#include "platform/user_dirs.h"

namespace {

// The program's folder inside the user's configuration folder.
constexpr std::string_view ConfigSubfolder = "drevanta";

std::string_view Folder(std::string_view path) {
    const size_t slash = path.rfind('/');
    // A path with no slash lies in the current folder; otherwise the folder keeps its trailing
    // slash, so "/opt/x/prog" gives "/opt/x/".
    return slash == std::string_view::npos ? std::string_view(".") : path.substr(0, slash + 1);
}

} // namespace

std::string ChooseProgramFilesBase(std::string_view programPathBase, bool programFolderWritable,
                                   std::string_view userConfigDir) {
    // An empty configuration folder leaves nowhere else to go, so the program's own folder is used
    // even if it is not writable.
    if (programFolderWritable || userConfigDir.empty())
        return std::string(programPathBase);
    const size_t slash = programPathBase.rfind('/');
    const std::string_view fileName =
        slash == std::string_view::npos ? programPathBase : programPathBase.substr(slash + 1);
    return std::string(userConfigDir) + "/" + std::string(ConfigSubfolder) + "/" +
           std::string(fileName);
}

lString ProgramFilesBase() {
    const std::string programPathBase = LmLib::State()->ProgramPathBase.CStr();
    const std::string configDir = platform::UserConfigDirectory();
    const std::string base = ChooseProgramFilesBase(
        programPathBase, platform::IsWritableDirectory(Folder(programPathBase)), configDir);
    // Folders are made only for the configuration choice, the configuration folder first and then
    // the subfolder inside it.
    if (base != programPathBase) {
        // A folder that cannot be made shows when the file is created there.
        platform::CreateDirectory(configDir);
        platform::CreateDirectory(Folder(base));
    }
    return lString(base.c_str());
}
