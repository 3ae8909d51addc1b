#pragma once

#include "startup/CommandLineKeys.h"
#include "startup/StartupFlags.h"

// The start of every front-end: opens the runtime library for a tester and applies the command
// line's arguments to keys. Showing the outcome's text is the front-end's own affair.
KeyResult StartTester(CommandLineKeys& keys);

// Ends this copy with a fatal report when another one runs and /Mult was not given; holds
// nothing.
void RefuseSecondInstance(const StartupFlags& flags);

// Holds the single-instance guard unless /Mult asked for more copies; a copy already running
// ends this one with a fatal report.
void RegisterSingleInstance(const StartupFlags& flags);
