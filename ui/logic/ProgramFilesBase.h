#pragma once
// Where the program keeps its own files (the settings file, the default log file): beside the
// program when its folder is writable (portable use), otherwise in the user's configuration
// folder. A program in the folder the package installs to is never portable: root may write
// there, but the folder belongs to the package manager.

#include "lmlib/lString.h"

// The full path without extension that the program's own files share: the library's
// ProgramPathBase, or <user configuration folder>/drevanta/<program file name>, whose folder is
// created when missing.
lString ProgramFilesBase();

// The choice alone; an empty userConfigDir means that no other place is known.
lString ChooseProgramFilesBase(const lString& programPathBase, bool programFolderWritable,
                               const lString& installedFolder, const lString& userConfigDir);
