#pragma once

#include "lmlib/lString.h"

// True when a copy holding the guard for name runs; an empty name means the program file's
// name. Only the guard's existence matters; a system failure is a fatal report.
bool lTrIsRun(const lString& name);

// Refuses with a fatal report (exit code 2) when another copy of this program file runs;
// otherwise holds the guard until the library closes. displayName appears only in the refusal.
void TrRegister(const lString& displayName);
