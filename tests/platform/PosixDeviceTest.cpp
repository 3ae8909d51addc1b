#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "LoopDevice.h"
#include "ScsiTestCommands.h"
#include "platform/device.h"
#include "platform/device_access.h"
#include "platform/posix/device_fd.h"

namespace platform::testing {
namespace {

TEST(PosixDevice, RefusesWhatIsNoDiskNode) {
    struct Case {
        const char* Name;
        int Error;
    } cases[] = {
        {"nosuchdisk-h3", ENOENT},
        {"../etc/passwd", ENOENT}, // names outside /dev never open
        {"/dev/../etc/passwd", ENOENT},
        {"/dev/null", ENOTBLK}, // a character device, never a disk
        {"null", ENOTBLK},
        {"", ENOENT},
    };
    for (const auto& c : cases) {
        auto opened = OpenDevice(c.Name);
        EXPECT_EQ(opened.Error, c.Error) << c.Name;
        EXPECT_FALSE(opened.Opened.IsOpen()) << c.Name;
    }
}

// Opening a node can have effects of its own, so what is no block device is refused unopened.
TEST(PosixDevice, RefusesWhatIsNoBlockDeviceWithoutOpeningIt) {
    const std::string path = "/dev/shm/drevanta-notadisk-" + std::to_string(::getpid());
    const std::string link = path + ".link";
    const int fd = ::open(path.c_str(), O_CREAT | O_RDWR, 0600);
    if (fd < 0)
        GTEST_SKIP() << "/dev/shm is not writable here";
    ::close(fd);
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);

    EXPECT_EQ(OpenDevice(path).Error, ENOTBLK);
    EXPECT_EQ(OpenDevice(link).Error, ENOTBLK);
    alignas(inotify_event) char events[256];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the file was opened";
    ::close(watch);
    ::unlink(link.c_str());
    ::unlink(path.c_str());
}

TEST(PosixDevice, ResolvesALinkToItsNodeAndLeavesOtherNamesAsGiven) {
    const std::string link = "/dev/shm/drevanta-resolve-" + std::to_string(::getpid());
    const std::string dangling = link + "-dangling";
    if (::symlink("/dev/null", link.c_str()) != 0 ||
        ::symlink("/dev/shm/drevanta-nothing-here", dangling.c_str()) != 0)
        GTEST_SKIP() << "/dev/shm is not writable here";
    const struct {
        std::string Name;
        std::string Resolved;
    } cases[] = {
        {link, "/dev/null"},
        {"null", "null"},           // no link: the short name stays, as the log shows it
        {"/dev/null", "/dev/null"}, // no link
        {dangling, dangling},       // leads nowhere: the open says why
        {"sim:1m", "sim:1m"},
        {"../etc/passwd", "../etc/passwd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveDeviceName(c.Name), c.Resolved) << c.Name;
    ::unlink(link.c_str());
    ::unlink(dangling.c_str());
}

TEST(PosixDevice, ClosedDeviceAnswersBadHandle) {
    Device none;
    std::uint8_t buf[512];
    EXPECT_EQ(Read(none, 0, 1, buf).SystemError, EBADF);
    EXPECT_EQ(none.Lock(), EBADF);
    EXPECT_EQ(none.Close(), 0);
}

class LoopDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Loop.Available())
            GTEST_SKIP() << LoopDevice::SkipReason();
    }
    LoopDevice Loop{16};
};

TEST_F(LoopDeviceTest, IdentifiesThroughTheBlockTransport) {
    auto opened = OpenDevice(Loop.name());
    ASSERT_EQ(opened.Error, 0);
    std::uint8_t inq[scsi::kInquiryDataBytes];
    ASSERT_EQ(Inquiry(opened.Opened, inq).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(inq[0], 0);
    // A loop device has no model in sysfs: its kernel name stands for the product.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(inq + 16), Loop.name().size()), Loop.name());
    const auto cap = ReadCapacity(opened.Opened);
    ASSERT_EQ(cap.Result.Outcome, ScsiOutcome::Good);
    EXPECT_EQ(cap.LbnSize, 512u);
    EXPECT_EQ(cap.LastLbn, 16u * 2048 - 1);
}

TEST_F(LoopDeviceTest, WritesAndReadsAlignedAndUnalignedBuffers) {
    auto opened = OpenDevice(Loop.path());
    ASSERT_EQ(opened.Error, 0);
    Device& d = opened.Opened;
    void* raw = std::aligned_alloc(4096, 65536 + 4096);
    auto* aligned = static_cast<std::uint8_t*>(raw);
    const auto data = Pattern(65536, 42);
    std::copy(data.begin(), data.end(), aligned);
    ASSERT_EQ(Write(d, 256, 128, aligned).Outcome, ScsiOutcome::Good);

    // An odd address goes through the handle's own aligned buffer.
    std::uint8_t* odd = aligned + 4096 + 1;
    std::vector<std::uint8_t> back(65536);
    auto r = Read(d, 256, 120, odd);
    ASSERT_EQ(r.Outcome, ScsiOutcome::Good);
    EXPECT_EQ(r.Transferred, 120u * 512);
    EXPECT_TRUE(std::equal(odd, odd + 120 * 512, data.begin()));
    std::free(raw);

    auto past = Read(d, 16u * 2048, 1, back.data());
    EXPECT_EQ(past.Outcome, ScsiOutcome::ScsiStatus);
    EXPECT_EQ(past.Sense[2], scsi::kSenseIllegalRequest);
}

TEST_F(LoopDeviceTest, LockIsExclusiveAndEndsWithTheHandle) {
    auto first = OpenDevice(Loop.name());
    auto second = OpenDevice(Loop.name());
    ASSERT_EQ(first.Error, 0);
    ASSERT_EQ(second.Error, 0);
    EXPECT_EQ(first.Opened.Lock(), 0);
    EXPECT_EQ(second.Opened.Lock(), EBUSY);
    first.Opened.Close();
    EXPECT_EQ(second.Opened.Lock(), 0);
}

// The lock opens the name again; when that reaches another disk, no claim is kept.
TEST(PosixDeviceClaim, CountsOnlyOnTheDeviceAlreadyOpen) {
    LoopDevice first(8), second(8);
    if (!first.Available() || !second.Available())
        GTEST_SKIP() << LoopDevice::SkipReason();
    posix::DeviceFd held(::open(first.path().c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(held.Valid());
    posix::DeviceFd claim;
    EXPECT_EQ(posix::ClaimExclusive(second.path().c_str(), held, claim), ENODEV);
    EXPECT_FALSE(claim.Valid());
    EXPECT_EQ(posix::ClaimExclusive(first.path().c_str(), held, claim), 0);
    EXPECT_TRUE(claim.Valid());
}

TEST_F(LoopDeviceTest, MountedDiskOpensButRefusesTheLock) {
    if (!Loop.Mount())
        GTEST_SKIP() << "mounting a loop device is not permitted here";
    auto opened = OpenDevice(Loop.name());
    ASSERT_EQ(opened.Error, 0);
    EXPECT_EQ(opened.Opened.Lock(), EBUSY);
}

// The mount table writes a blank as \040: the question names the folder as the user sees it. Root
// unmounts what the desktop's service does not, and the lock is then granted.
TEST_F(LoopDeviceTest, MountedFileSystemsAreNamedAsWrittenAndUnmounted) {
    if (!Loop.Mount(" my stick"))
        GTEST_SKIP() << "mounting a loop device is not permitted here";
    const std::vector<std::string> mounted = MountedFileSystems(Loop.name());
    EXPECT_EQ(mounted, std::vector<std::string>{Loop.mountPoint()});
    std::string reason;
    EXPECT_EQ(UnmountFileSystems(Loop.path(), reason), 0) << reason;
    EXPECT_TRUE(MountedFileSystems(Loop.name()).empty());
    auto opened = OpenDevice(Loop.name());
    ASSERT_EQ(opened.Error, 0);
    EXPECT_EQ(opened.Opened.Lock(), 0);
    // Root opens the disk itself: no grant.
    const DeviceAccessResult access = AcquireDeviceAccess(Loop.name());
    EXPECT_EQ(access.Error, 0);
    EXPECT_EQ(access.Grant, nullptr);
}

} // namespace
} // namespace platform::testing
