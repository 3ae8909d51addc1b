// The /Thorough question: the flush's volume and time at the drive's speed, twice the moves when
// the data is kept, and no time when the drive could not be measured; the speed measured on a
// simulated drive.
#include "startup/ThoroughQuestion.h"

#include "platform/sim/sim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ThoroughQuestion, NamesTheFlushVolumeAndItsTimeAtTheDriveSpeed) {
    constexpr uint64_t GiB = uint64_t{1} << 30;
    const struct {
        DriveSpeed Drive;
        bool Keep;
        const char* Says;
    } cases[] = {
        {{128 * GiB, 20},
         true,
         "by moving 8 GiB (16 GiB when it finds a cache): about 8 minute(s), up to 15, at the 20 "
         "MB/s it reads\r\n(writing is often slower). Do you want"},
        {{128 * GiB, 20},
         false,
         "by moving 4 GiB (8 GiB when it finds a cache): about 4 minute(s), up to 8, at the 20 "
         "MB/s"},
        {{128 * GiB, 250}, true, "about 1 minute(s), up to 2, at the 250 MB/s it reads"},
        // The flush never passes the drive's end.
        {{2 * GiB, 20},
         true,
         "by moving 4094 MiB (4094 MiB when it finds a cache): about 4 minute(s), up to 4,"},
        {{6 * GiB, 20}, true, "by moving 8 GiB (12286 MiB when it finds a cache)"},
        {{0, 0}, true, "by moving 8 GiB (16 GiB when it finds a cache). Do you want to continue?"},
    };
    for (const auto& c : cases) {
        const std::string text = ThoroughQuestionText("sdb 128GB", c.Drive, c.Keep);
        EXPECT_NE(text.find("\r\n\tsdb 128GB\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find(c.Says), std::string::npos) << text;
    }
}

TEST(ThoroughQuestion, MeasuresTheSpeedTheDriveReadsAt) {
    platform::sim::Discard("sim:64m,speed=100");
    const DriveSpeed drive = MeasureDriveReadSpeed("sim:64m,speed=100");
    EXPECT_EQ(drive.Bytes, uint64_t{64} << 20);
    // 100 MiB/s is 104.9 MB/s; the time around the reads lowers it, by how much depends on the
    // machine. The simulated drive may end up to 2 ms ahead of its rate, a few percent of reads
    // this short.
    EXPECT_GT(drive.MbPerSecond, 0.0);
    EXPECT_LE(drive.MbPerSecond, 108.0);
    const DriveSpeed small = MeasureDriveReadSpeed("sim:4m");
    EXPECT_EQ(small.Bytes, uint64_t{4} << 20);
    EXPECT_EQ(small.MbPerSecond, 0.0);
}

} // namespace
