#pragma once

#include "lmlib/lString.h"

// True when a copy holding the guard for name runs; an empty name means the program file's
// name. Only the guard's existence matters; a system failure is a fatal report.
bool lTrIsRun(const lString& name);

// Refuses with a fatal report (exit code 2) when another copy of this program file runs; holds
// nothing. displayName appears only in the refusal.
void TrRefuseIfRun(const lString& displayName);

// Refuses like TrRefuseIfRun; otherwise holds the guard until the library closes. displayName
// appears only in the refusal.
void TrRegister(const lString& displayName);
