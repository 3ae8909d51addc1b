#include "device/lDirIo.h"
#include "engine/CluStt.h"
#include "engine/DriveSize.h"
#include "engine/StopRequest.h"
#include "engine/TestSettings.h"
#include "lmlib/LmState.h"
#include "platform/sim/sim.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include "tests/platform/LoopDevice.h"
#include <unistd.h>
#endif

#include <string>

namespace {

TEST(DriveSize, TakesTheGeometryFromTheDeviceAndSizesTheMap) {
    struct Case {
        const char* Drive;
        uint64_t LbnCount;
        uint32_t LbnSize;
        uint32_t MapEntries; // one per whole 64 KiB, and one more
    } cases[] = {
        {"sim:1m", 2048, 512, 17},
        {"sim:2m,lbn=4096", 512, 4096, 33},
    };
    for (const Case& c : cases) {
        TestSettings settings;
        settings.DriveName = c.Drive;
        CluStt map;
        EXPECT_TRUE(ProbeDriveSize(settings, map, StopRequest()));
        EXPECT_EQ(settings.LbnCount, c.LbnCount) << c.Drive;
        EXPECT_EQ(settings.LbnSize, c.LbnSize) << c.Drive;
        EXPECT_EQ(map.LbnSize(), c.LbnSize) << c.Drive;
        EXPECT_EQ(map.CluSttSize(), c.MapEntries) << c.Drive;
        platform::sim::Discard(c.Drive);
    }
}

TEST(DriveSize, IdentifiesTheDriveForTheTest) {
    const char* drive = "sim:1m,serial=SN-5";
    TestSettings settings;
    settings.DriveName = drive;
    CluStt map;
    ASSERT_TRUE(ProbeDriveSize(settings, map, StopRequest()));
    EXPECT_EQ(settings.Identification.Product, "Simulated disk");
    EXPECT_EQ(settings.Identification.Serial, "SN-5");
    EXPECT_EQ(settings.Identification.Transport, "sim");
    platform::sim::Discard(drive);
}

// Stop does not wait for a slow drive to answer (two commands of 2 s here): the probe is left to
// end by itself, and the settings and the map stay as they were.
TEST(DriveSize, StopLeavesASlowDriveUnidentified) {
    const char* drive = "sim:1m,slow=2000";
    TestSettings settings;
    settings.DriveName = drive;
    CluStt map;
    StopRequest stop;
    stop.Raise();
    EXPECT_FALSE(ProbeDriveSize(settings, map, stop));
    EXPECT_EQ(settings.LbnCount, 0u);
    EXPECT_EQ(settings.DriveIdentity, 0u);
    EXPECT_EQ(map.CluSttSize(), 0u);
}

// The drive was picked (and the erase question answered) on one device; the name must still
// lead there when the test starts.
TEST(DriveSizeDeathTest, NameThatNowLeadsToAnotherDeviceEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* drive = "sim:1m";
    TestSettings settings;
    settings.DriveName = drive;
    CluStt map;
    ProbeDriveSize(settings, map, StopRequest());
    ASSERT_NE(settings.DriveIdentity, 0u);
    platform::sim::Discard(drive);
    EXPECT_EXIT(
        {
            LmLib::LmInit();
            ProbeDriveSize(settings, map, StopRequest());
        },
        ::testing::ExitedWithCode(2),
        "Could not open drive \"sim:1m\" -- the name now leads to another device");
    platform::sim::Discard(drive);
}

// Beside other drives the same drive ends only its own test: the program goes on, the settings
// keep no geometry of the other device, and the log line says why.
TEST(DriveSize, OneOfSeveralDrivesThatLeadsElsewhereGivesItsLineInstead) {
    const char* drive = "sim:1m";
    TestSettings settings;
    settings.DriveName = drive;
    CluStt map;
    EXPECT_EQ(ProbeOneOfSeveralDrives(settings, map, StopRequest()), "");
    ASSERT_NE(settings.DriveIdentity, 0u);
    platform::sim::Discard(drive);
    TestSettings again;
    again.DriveName = drive;
    again.DriveIdentity = settings.DriveIdentity;
    EXPECT_EQ(ProbeOneOfSeveralDrives(again, map, StopRequest()),
              "Can't connect to device: Could not open drive \"sim:1m\" -- the name now leads to "
              "another device");
    EXPECT_EQ(again.LbnCount, 0u);
    platform::sim::Discard(drive);
}

#ifdef __linux__
// A link named as the drive is followed once: re-pointing it later leaves the test on the disk
// it started on.
TEST(DriveSize, LinkIsFollowedOnceWhenTheTestStarts) {
    platform::testing::LoopDevice first(8), second(8);
    if (!first.Available() || !second.Available())
        GTEST_SKIP() << platform::testing::LoopDevice::SkipReason();
    const std::string link = "/dev/shm/drevanta-drive-link-" + std::to_string(::getpid());
    ASSERT_EQ(::symlink(first.path().c_str(), link.c_str()), 0);
    TestSettings settings;
    settings.DriveName = link.c_str();
    CluStt map;
    ProbeDriveSize(settings, map, StopRequest());
    ::unlink(link.c_str());
    EXPECT_STREQ(settings.DriveName.CStr(), first.path().c_str());

    ASSERT_EQ(::symlink(second.path().c_str(), link.c_str()), 0);
    lDirIo reopened(settings.DriveName, dioRead,
                    DriveFingerprint{settings.DriveIdentity, settings.LbnCount, settings.LbnSize});
    EXPECT_EQ(reopened.ErrCode, 0u) << reopened.ErrText.CStr();
    EXPECT_FALSE(reopened.ReachedOtherDevice());
    ::unlink(link.c_str());
}
#endif

} // namespace
