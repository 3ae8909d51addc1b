#pragma once

#include "engine/TestVerdict.h"

#include <cstdint>

// The exit codes of a test's class, which the console ends with and every report names. Besides
// them the library's report codes (2, 3, 4, 6, 7) and the console's failure code 1 exist.
// The test's class is good (an /Infinite test stopped with nothing found too); also /Help, /List.
inline constexpr uint32_t ExitTestPassed = 0;
inline constexpr uint32_t ExitFake = 10;
inline constexpr uint32_t ExitFailing = 11;
inline constexpr uint32_t ExitStoppedAnswering = 12;
inline constexpr uint32_t ExitInconclusive = 13;
inline constexpr uint32_t ExitStopped = 14;

// The exit code of a test that ended in the class.
uint32_t ExitCodeOfClass(VerdictClass verdict);
