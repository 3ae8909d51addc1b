#pragma once
// Numbered variants of a file name, for files that must not overwrite each other.
#include "lmlib/lString.h"

// The extension as a counter (000, 001 ... 009, 00A ... ZZZ); false once it is exhausted
// (the name is then changed to .000) or when the extension is empty.
bool NextNumberedExt(lString& name);
// Up to three characters after the last "_" of the file name as a counter (name_0 ... name_Z,
// name_10 ... name_ZZZ); false, with the name unchanged, after name_ZZZ.
bool NextNumberedName(lString& name);
