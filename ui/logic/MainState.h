#pragma once

#include <cstdint>

// The main dialog's states; each enables its own set of controls.
enum MainState : uint32_t {
    NoDrive = 0,         // only the "No flash drive/card found" entry is listed
    NoDriveSelected = 1, // drives are listed, none is selected
    NoTestType = 2,      // a drive is selected, no test type
    Ready = 3,           // a test can start (Start needs a test type as well)
    Testing = 4,         // the test thread runs
};
