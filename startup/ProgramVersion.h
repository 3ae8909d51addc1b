#pragma once

#include "lmlib/lString.h"

// The program's version as major.minor ("%u.%02u"), for the window caption and the About box.
lString ProgramVersionText();
