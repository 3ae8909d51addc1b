#pragma once
// Where the program's documentation (its README) is on this machine.

#include "lmlib/lString.h"

// The first README that exists: beside the program, in the installed documentation folder
// (<prefix>/share/doc/drevanta), or, for a program run from the build tree it was built in, in
// its source tree; empty when there is none. An installed copy never looks at the paths of the
// machine that built it.
lString DocumentationPath();
