#pragma once

#include <cstdint>

// Exit codes of the console front-end besides the library's report codes (2, 3, 4, 6, 7).
// Completed without errors, or an /Infinite test stopped with none found; also /Help, /List.
inline constexpr uint32_t ExitTestPassed = 0;
// Errors found, the test aborted or cut short, or it could not start (key error, no drive,
// no confirmation).
inline constexpr uint32_t ExitTestFailed = 1;

// The whole console program: opens the runtime library, reads the keys, lists the drives or
// runs the chosen test on the engine, and returns the exit code for LmLib::LmClose.
uint32_t RunConsoleFrontEnd();
