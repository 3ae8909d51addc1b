// The quick check's progress figures and the work it plans.
#include "engine/QuickCheckPlan.h"
#include "engine/QuickProgress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint64_t MiB = uint64_t{1} << 20;

TEST(QuickProgress, FiguresShowTheShareDoneTheSpeedAndTheTimeLeft) {
    const struct {
        uint64_t Planned, Done, Bytes;
        uint32_t Ticks;
        const char* Figures;
    } cases[] = {
        {1000, 250, 3584 * 1024, 100, " 25%, 3.512MB/s, 0:00:01 elapsed, 0:00:03 remaining"},
        // Nothing moved yet: no pace to tell the time left by.
        {1000, 0, 0, 0, " 0%, 0.000MB/s, 0:00:00 elapsed"},
        // The plan is an estimate: the check never shows itself done before it is.
        {1000, 999, MiB, 100, " 99%, 1.000MB/s, 0:00:01 elapsed, 0:00:00 remaining"},
        {1000, 5000, MiB, 100, " 99%, 1.000MB/s, 0:00:01 elapsed, 0:00:00 remaining"},
        {4000, 1000, 60 * MiB, 6000, " 25%, 1.000MB/s, 0:01:00 elapsed, 0:03:00 remaining"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(QuickProgressFigures(c.Planned, c.Done, c.Bytes, c.Ticks).CStr()),
                  c.Figures)
            << c.Planned << " planned, " << c.Done << " done";
}

TEST(QuickProgress, ThePlanCountsTheFlushOnlyAsFarAsTheDriveGoes) {
    const QuickGeometry small{64 * MiB / 512, 512};
    const QuickGeometry large{uint64_t{64} * 1024 * MiB / 512, 512};
    const uint64_t budget = 512 * MiB;
    // A flush larger than the drive moves the drive, less its first MiBs, once.
    EXPECT_LT(QuickPlannedWork(small, 589, 10, budget, false) -
                  QuickPlannedWork(small, 589, 10, 0, false),
              64 * MiB + 64 * MiB / 65536 * QuickCommandCostBytes);
    // The kept data is read and written back: the flush counts twice.
    const uint64_t destructiveFlush = QuickPlannedWork(large, 589, 10, budget, false) -
                                      QuickPlannedWork(large, 589, 10, 0, false);
    const uint64_t keptFlush =
        QuickPlannedWork(large, 589, 10, budget, true) - QuickPlannedWork(large, 589, 10, 0, true);
    EXPECT_GE(destructiveFlush, budget);
    EXPECT_LT(destructiveFlush, 2 * budget);
    EXPECT_GE(keptFlush, 2 * budget);
}

} // namespace
