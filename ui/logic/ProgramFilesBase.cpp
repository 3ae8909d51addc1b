#include "ui/logic/ProgramFilesBase.h"

#include "lmlib/FileNames.h"
#include "lmlib/LmState.h"
#include "platform/files.h"
#include "platform/user_dirs.h"

namespace {

// The program's folder inside the user's configuration folder.
constexpr const char* ConfigSubfolder = "drevanta";

// Where the package puts the programs (set by CMake).
constexpr const char* InstalledFolder = DREVANTA_INSTALLED_BINDIR;

} // namespace

lString ChooseProgramFilesBase(const lString& programPathBase, bool programFolderWritable,
                               const lString& installedFolder, const lString& userConfigDir) {
    const bool portable = programFolderWritable &&
                          !(FileDir(programPathBase) == AddBackslash(installedFolder).CStr());
    if (portable || userConfigDir.Length() == 0)
        return programPathBase;
    return AddBackslash(AddBackslash(userConfigDir) + ConfigSubfolder) +
           FileNameOf(programPathBase);
}

lString ProgramFilesBase() {
    const lString& programPathBase = LmLib::State()->ProgramPathBase;
    const lString configDir(platform::UserConfigDirectory().c_str());
    const lString base = ChooseProgramFilesBase(
        programPathBase, platform::IsWritableDirectory(FileDir(programPathBase).CStr()),
        InstalledFolder, configDir);
    if (!(base == programPathBase.CStr())) {
        // A folder that cannot be made shows when the file is created there.
        platform::CreateDirectory(configDir.CStr());
        platform::CreateDirectory(FileDir(base).CStr());
    }
    return base;
}
