// The texts the window shows beside the drive and test-type lists: sizes as packaging prints
// them, and what each test type answers, how long it takes and whether it erases the drive.
#include "engine/SizeText.h"
#include "engine/TestType.h"
#include "engine/TestTypeGuide.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Binary gibibyte, so that the cases below can be written as whole GiB.
constexpr uint64_t GiB = uint64_t{1} << 30;

// Decimal sizes truncate to one decimal and never round up. For example, 999999999 bytes is
// 999.999999 MB and shows as 999.9 MB, not 1000.0 MB. Sizes stay in GB above a terabyte, so 2 TiB
// shows as 2199.0 GB.
TEST(SizeText, DecimalSizesRoundDownToOneDecimal) {
    const struct {
        uint64_t Bytes;
        const char* Text;
    } cases[] = {
        {64 * GiB, "68.7 GB"},   {128 * GiB, "137.4 GB"}, {uint64_t{64000000000}, "64.0 GB"},
        {999999999, "999.9 MB"}, {8 << 20, "8.3 MB"},     {uint64_t{2} << 40, "2199.0 GB"},
        {65536, "65.5 kB"},      {0, "0.0 kB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalSizeText(c.Bytes), c.Text) << c.Bytes;
}

// Binary sizes round to the nearest tenth, so 999999999 bytes (953.67 MiB) shows as 953.7 MiB. GiB
// - 1 rounds up to 1024 MiB rather than moving to GiB.
TEST(SizeText, BinarySizesDropATrailingZeroDecimal) {
    const struct {
        uint64_t Bytes;
        const char* Text;
    } cases[] = {
        {8 * GiB, "8 GiB"},
        {15 * GiB / 2, "7.5 GiB"},
        {uint64_t{128000000000}, "119.2 GiB"},
        {256 << 20, "256 MiB"},
        {999999999, "953.7 MiB"},
        {65536, "64 KiB"},
        {GiB - 1, "1024 MiB"},
        {0, "0 KiB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BinarySizeText(c.Bytes), c.Text) << c.Bytes;
}

// Only a megabyte figure of at least one gigabyte is replaced, by its decimal size. For example,
// 1910 MiB is 2002780160 bytes, so 1910MB becomes 2.0 GB. The text after the size is kept
// unchanged.
TEST(SizeText, TheWindowsDriveEntryShowsGigabytesFromOneGigabyteOn) {
    const std::string identity = ", \"Drevanta, Simulated disk, 1.0, 43E6\", 512b";
    const struct {
        std::string Entry;
        uint64_t Bytes;
        std::string Shown;
    } cases[] = {
        {"sim:64g 65536MB" + identity, 64 * GiB, "sim:64g 68.7 GB" + identity},
        {"sdb 1910MB" + identity, uint64_t{1910} << 20, "sdb 2.0 GB" + identity},
        // Below a gigabyte the entry keeps its megabytes.
        {"sim:8m 8MB" + identity, 8 << 20, "sim:8m 8MB" + identity},
        // Not probed: nothing to show a size of.
        {"/dev/sdz", 0, "/dev/sdz"},
        {"No drive found", 64 * GiB, "No drive found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveListShownText(c.Entry, c.Bytes), c.Shown) << c.Entry;
}

// Under 30 s reads as under a minute, and up to 89 s as about a minute. After that, minutes round
// to nearest: 749 s is 12.48 min, shown as 12. At 3570 s (59.5 min) the text switches to hours.
TEST(TestTypeGuide, DurationsAreRoundedAsPeopleSayThem) {
    const struct {
        uint64_t Seconds;
        const char* Text;
    } cases[] = {
        {0, "under a minute"},       {29, "under a minute"}, {30, "about a minute"},
        {89, "about a minute"},      {90, "about 2 min"},    {749, "about 12 min"},
        {3569, "about 59 min"},      {3570, "about 1 h"},    {5333, "about 1 h 30 min"},
        {7 * 3600 + 1, "about 7 h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuideDurationText(c.Seconds), c.Text) << c.Seconds;
}

TEST(TestTypeGuide, EachTypeSaysWhatItAnswersHowLongItTakesAndWhetherItErases) {
    // 125000000 LBNs of 512 bytes make exactly 64000000000 bytes, which shows as 64.0 GB.
    const uint64_t lbns = uint64_t{64000000000} / 512;
    const struct {
        int Type;
        uint64_t LbnCount;
        const char* Text;
    } cases[] = {
        {TestRead, lbns, "Reads every byte: about 36 min for this 64.0 GB drive; keeps the data."},
        {TestWrite, lbns,
         "Writes every byte: about 53 min for this 64.0 GB drive; erases the drive."},
        {TestWriteReadCompare, lbns,
         "Checks every byte: about 1 h 30 min for this 64.0 GB drive; erases the drive."},
        {TestQuick, lbns, "Answers \"is it fake?\" in about a minute without erasing the drive."},
        // No type chosen yet: the quick check is suggested.
        {-1, lbns,
         "Not sure? The quick check answers \"is it fake?\" in about a minute without erasing the "
         "drive."},
        {TestWriteReadCompare, 0, "Checks every byte; erases the drive."},
    };
    // With no LBN count the sentence drops its duration and size clause.
    for (const auto& c : cases)
        EXPECT_EQ(TestTypeGuide(c.Type, c.LbnCount, 512), c.Text) << c.Type;
}

// The quick check gets longer as the drive grows, yet stays under two minutes for 64 GiB.
TEST(TestTypeGuide, TheQuickCheckOfASmallDriveTakesLessThanOfALargeOne) {
    EXPECT_LT(TypicalSeconds(TestQuick, (uint64_t{64} << 20) / 512, 512),
              TypicalSeconds(TestQuick, (uint64_t{64} << 30) / 512, 512));
    EXPECT_LT(TypicalSeconds(TestQuick, (uint64_t{64} << 30) / 512, 512), 120u);
}

} // namespace
