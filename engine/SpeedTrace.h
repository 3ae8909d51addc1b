#pragma once

#include "engine/SpeedProfile.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

// What a front-end's speed graph shows: the MB/s of every region of the last write pass and of
// the last read or compare pass (0 where nothing was measured yet), and the running speed.
// One region of the drive and its speeds in the last write and read passes; 0 where the pass
// did not measure it.
struct SpeedRegion {
    uint64_t FirstLbn = 0;
    uint64_t LastLbn = 0;
    double Write = 0;
    double Read = 0;
};

struct SpeedView {
    uint32_t Pass = 0; // the pass measured last
    std::vector<double> Write;
    std::vector<double> Read;
    double Running = 0;
};

// The speeds of the running test: the test thread adds every block of a pass over the whole
// drive, and a front-end takes a copy at any time from its own thread.
class SpeedTrace {
public:
    // A pass starts: a write pass clears the write profile, a read or compare pass the read one.
    void Begin(uint32_t pass, uint64_t lbnCount, uint32_t lbnSize);
    // A new test starts: nothing of the last test's passes is shown with it.
    void Clear();
    void Add(uint64_t lbn, uint32_t count, std::chrono::nanoseconds time);
    // A copy of the profile of the pass measured last.
    SpeedProfile Current() const;
    SpeedView View() const;
    // The regions either pass measured, in drive order.
    std::vector<SpeedRegion> Regions() const;

private:
    mutable std::mutex Lock;
    uint32_t Pass = 0;
    SpeedProfile Write;
    SpeedProfile Read;
    SpeedProfile* Measured = &Write;
};
