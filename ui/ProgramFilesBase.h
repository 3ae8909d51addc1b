#pragma once
// Where the program keeps its own files (the settings file, the default log file): beside the
// program when its folder is writable (portable use), otherwise in the user's configuration
// folder.

#include <string>
#include <string_view>

#include "lmlib/lString.h"

// The full path without extension that the program's own files share: the library's
// ProgramPathBase, or <user configuration folder>/drevanta/<program file name>, whose folder is
// created when missing.
lString ProgramFilesBase();

// The choice alone; userConfigDir empty means that no other place is known.
std::string ChooseProgramFilesBase(std::string_view programPathBase, bool programFolderWritable,
                                   std::string_view userConfigDir);
