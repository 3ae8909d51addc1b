#pragma once

#include "engine/ExitCode.h"

#include <cstdint>

// No test ran: a key error, no drive, no confirmation, or output that could not be written.
inline constexpr uint32_t ExitTestFailed = 1;

// The whole console program: opens the runtime library, reads the keys, lists the drives or
// runs the chosen test on the engine, and returns the exit code for LmLib::LmClose.
uint32_t RunConsoleFrontEnd();
