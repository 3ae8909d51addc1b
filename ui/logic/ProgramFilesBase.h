#pragma once
// Where the program keeps its own files (the settings file, the default log file): beside the
// program when its folder is writable (portable use), otherwise in the user's configuration
// folder. A program in a folder it is installed to (by the package, or by `cmake --install` with
// the configured prefix) is never portable: root may write there, but the folder belongs to the
// package manager or to the system.

#include <vector>

#include "lmlib/lString.h"

// The full path without extension that the program's own files share: the library's
// ProgramPathBase, or <user configuration folder>/drevanta/<program file name>, whose folder is
// created when missing.
lString ProgramFilesBase();

// The folders the programs are installed to, set when the program is built: the package's
// (<package prefix>/bin) and that of `cmake --install` (<CMAKE_INSTALL_PREFIX>/bin).
std::vector<lString> InstalledProgramFolders();

// The choice alone; an empty userConfigDir means that no other place is known.
lString ChooseProgramFilesBase(const lString& programPathBase, bool programFolderWritable,
                               const std::vector<lString>& installedFolders,
                               const lString& userConfigDir);
