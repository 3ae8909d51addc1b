#pragma once

#include "engine/TickSource.h"

#include <cstdint>

class TestRun;
class basetestinterface;

// The test itself, run on the test thread that TestRun::Start creates: fetches the settings from
// the tester, then runs the selected passes over the whole device block by block until they are
// done (an infinite test repeats them), Stop is noticed, or the device cannot be opened.
// Returns 0 in every case.
uint32_t TestThread(TestRun& run, basetestinterface& tester, const TickSource& clock);
