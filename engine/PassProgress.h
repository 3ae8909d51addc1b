#pragma once

#include "engine/TickSource.h"
#include "lmlib/lString.h"

#include <cstdint>

class basetestinterface;
class ErrorCounters;

// Progress of one pass: the status line while the pass sweeps the device, and the summary and
// totals lines when it completes or is aborted.
class PassProgress {
public:
    explicit PassProgress(TickSource clock) : Clock(std::move(clock)) {}

    // At the start of a pass. The speed is kept from the previous pass until the first update.
    void Begin(uint32_t pass, uint64_t lbnCount, uint32_t lbnSize);
    // After every block, with the block's first LBN. Recomputes the status line and sends it as
    // MsgStatus only when the percentage changed or another 3 MiB have passed.
    void Update(uint64_t lbn, basetestinterface& tester);
    // "Completed" report: summary of the whole device, then the pass's totals.
    void Completed(const lString& driveText, const ErrorCounters& counters,
                   basetestinterface& tester);
    // "Aborted" report: summary of the lbnDone LBNs before the block that was not done.
    void Aborted(uint64_t lbnDone, const lString& driveText, const ErrorCounters& counters,
                 basetestinterface& tester);

    // Seconds since the pass began, by the clock of the progress.
    double Seconds() const { return (Clock() - PassStart) / 100.0; }

    // The latest status, summary or totals line.
    const lString& StatusLine() const { return Line; }

    // The pass's totals line from the counters; aborted passes spell "Comparison".
    static lString TotalsLine(uint32_t pass, bool aborted, const ErrorCounters& counters);

private:
    void Report(bool aborted, uint64_t sizeBytes, const lString& driveText,
                const ErrorCounters& counters, basetestinterface& tester);

    TickSource Clock;
    uint32_t Pass = 0;
    uint64_t LbnCount = 0;
    uint32_t LbnSize = 0;
    uint32_t PassStart = 0;
    int32_t LastPercentage = -1;
    uint64_t LastLbn = 0;
    uint32_t LastTime = 0;
    uint64_t Speed = 0; // KiB per second
    lString Line;
};
