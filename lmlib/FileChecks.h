#pragma once
// Checks of a file name against the file system, built on the directory search.
#include "lmlib/lString.h"

// Whether a search for name (wildcards allowed) finds a visible entry that is not a directory.
// A failing search ends the process.
bool FileExists(const lString& name);
// Empty when name is acceptable as the name of an existing ordinary file, else the reason.
lString CheckFileName(const lString& name);
