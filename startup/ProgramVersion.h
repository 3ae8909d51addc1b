#pragma once

#include "lmlib/lString.h"

// A "major.minor.patch" version as the window caption and the About box show it: "major.minor"
// (0.1.0 reads 0.1, 1.14.0 reads 1.14); a text that does not start with numbers reads 0.0.
lString VersionText(const char* version);

// The program's version, compiled in from the build's project version, as VersionText shows it.
lString ProgramVersionText();
