/*
 * Picks the path base for the program's own files and, when that is not beside the program,
 * creates the folders leading to it. ChooseProgramFilesBase makes the decision from its arguments
 * alone. ProgramFilesBase feeds it the library's ProgramPathBase, whether that folder is writable,
 * the built-in install folders and the user's configuration folder.
 */
#include "ui/logic/ProgramFilesBase.h"

#include <algorithm>

#include "lmlib/FileNames.h"
#include "lmlib/LmState.h"
#include "platform/files.h"
#include "platform/user_dirs.h"

namespace {

// The program's folder inside the user's configuration folder.
constexpr const char* ConfigSubfolder = "drevanta";

} // namespace

std::vector<lString> InstalledProgramFolders() {
    return {DREVANTA_PACKAGE_BINDIR, DREVANTA_INSTALL_BINDIR};
}

lString ChooseProgramFilesBase(const lString& programPathBase, bool programFolderWritable,
                               const std::vector<lString>& installedFolders,
                               const lString& userConfigDir) {
    const lString programFolder = FileDir(programPathBase);
    const bool installed =
        std::any_of(installedFolders.begin(), installedFolders.end(), [&](const lString& folder) {
            // The program counts as installed when its folder equals one of the install folders
            // with a separator appended.
            return programFolder == AddBackslash(folder).CStr();
        });
    const bool portable = programFolderWritable && !installed;
    // A writable folder that is not an install folder means portable use. Without a configuration
    // folder the files also stay beside the program.
    if (portable || userConfigDir.Length() == 0)
        return programPathBase;
    // Example: a program base ending in "name" becomes <config>/drevanta/name.
    return AddBackslash(AddBackslash(userConfigDir) + ConfigSubfolder) +
           FileNameOf(programPathBase);
}

lString ProgramFilesBase() {
    const lString& programPathBase = LmLib::State()->ProgramPathBase;
    const lString configDir(platform::UserConfigDirectory().c_str());
    const lString base = ChooseProgramFilesBase(
        programPathBase, platform::IsWritableDirectory(FileDir(programPathBase).CStr()),
        InstalledProgramFolders(), configDir);
    // Folders are made only for a base away from the program, the configuration folder before the
    // subfolder inside it.
    if (!(base == programPathBase.CStr())) {
        // A folder that cannot be made shows when the file is created there.
        platform::CreateDirectory(configDir.CStr());
        platform::CreateDirectory(FileDir(base).CStr());
    }
    return base;
}
