#pragma once

#include "engine/ErrorRun.h"
#include "platform/clock.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

// A pass that ended, completed or not: the bytes it moved and the time it took.
struct PassFigures {
    uint32_t Pass = 0;
    uint64_t Bytes = 0;
    double Seconds = 0;
};

// What the running test has done so far, for its report: when it started and ended, its passes,
// and the runs of LBNs its error lines named, in the order of the lines. The test thread adds to
// it; a front-end takes a copy from its own thread.
class TestRecord {
public:
    struct Copy {
        platform::WallTime Started;
        platform::WallTime Ended;
        // From start to end by a clock that never jumps.
        double Seconds = 0;
        std::vector<PassFigures> Passes;
        std::vector<ErrorRun> Runs;
    };

    // A new test starts now: nothing of the last one stays.
    void Begin();
    // The test ends now.
    void End();
    void AddPass(const PassFigures& pass);
    void AddRun(const ErrorRun& run);
    Copy Take() const;

private:
    mutable std::mutex Lock;
    Copy Kept;
    std::chrono::steady_clock::time_point Start;
};
