#pragma once

#include "engine/TestVerdict.h"

#include <cstdint>

// Exit codes of the console front-end besides the library's report codes (2, 3, 4, 6, 7).
// The test's class is good (an /Infinite test stopped with nothing found too); also /Help, /List.
inline constexpr uint32_t ExitTestPassed = 0;
// No test ran: a key error, no drive, no confirmation, or output that could not be written.
inline constexpr uint32_t ExitTestFailed = 1;
inline constexpr uint32_t ExitFake = 10;
inline constexpr uint32_t ExitFailing = 11;
inline constexpr uint32_t ExitStoppedAnswering = 12;
inline constexpr uint32_t ExitInconclusive = 13;
inline constexpr uint32_t ExitStopped = 14;

// The exit code of a test that ended in the class.
uint32_t ExitCodeOfClass(VerdictClass verdict);

// The whole console program: opens the runtime library, reads the keys, lists the drives or
// runs the chosen test on the engine, and returns the exit code for LmLib::LmClose.
uint32_t RunConsoleFrontEnd();
