#pragma once
// Where the program's documentation (its README) is on this machine.

#include <filesystem>
#include <vector>

#include "lmlib/lString.h"

// The first README that exists: beside the program, in the installed documentation folder
// (<prefix>/share/doc/drevanta), or in the source tree the program was built from; empty when
// there is none.
lString DocumentationPath();

// The places DocumentationPath looks at, in order; an empty folder is left out.
std::vector<std::filesystem::path>
DocumentationCandidates(const std::filesystem::path& programFolder,
                        const std::filesystem::path& sourceTop);
