/*
 * Exercises lDirIo on simulated drives named "sim:" plus options and, where the host allows, on
 * loop devices. Each test opens a drive by name and flags, then checks its identification (LBN
 * count, LBN size, inquiry text), its block reads and writes, and the exact ErrText sentence and
 * ErrCode left by each failure. Sentence rebuilds that sentence from its operation, drive name and
 * system part. The DirIo fixture's Open records every name it opens so the destructor can discard
 * those devices. Objects are closed in inner scopes or destroyed before a reopen, because a held
 * volume lock would refuse the next opener.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "device/lDirIo.h"
#include "lmlib/LmState.h"
#include "platform/device.h"
#include "platform/sim/sim.h"
#include "tests/platform/LoopDevice.h"

namespace {

// Read access with dioNoFatal, so errors are recorded in ErrCode and ErrText instead of ending the
// program (see the death test). It takes no volume lock, so a probe still opens a drive another
// object holds.
constexpr std::uint32_t ProbeFlags = dioRead | dioNoFatal;
// Adds write access and the volume lock; a second object opened with these flags on the same name
// is refused with EBUSY.
constexpr std::uint32_t WriteFlags = dioWrite | dioNoFatal | dioLockVolume;

// Each test's simulated devices start empty and are forgotten afterwards.
class DirIo : public ::testing::Test {
protected:
    // Discards every name that went through Open, including names whose open failed, so written
    // data, vanished devices and held locks do not reach the next test.
    ~DirIo() override {
        for (const auto& name : Names) {
            platform::sim::Discard(name);
        }
    }
    // The name is recorded before construction so it is discarded even if the open fails. A
    // unique_ptr lets a test end an object in an inner scope, which closes it and drops its lock,
    // before reopening the same name.
    std::unique_ptr<lDirIo> Open(const std::string& name, std::uint32_t flags = ProbeFlags) {
        Names.push_back(name);
        return std::make_unique<lDirIo>(lString(name.c_str()), flags);
    }
    std::vector<std::string> Names;
};

std::string Sentence(const std::string& operation, const std::string& name,
                     const std::string& system) {
    return "Could not " + operation + " drive \"" + name + "\" -- " + system;
}

// System part used when the drive answers with a bad status or a wrong transfer size rather than
// the system call failing; those rows all carry EIO.
const std::string DeviceSide = "Input/output error(5.)";

TEST_F(DirIo, IdentifiesASimulatedDisk) {
    // "1910m" is 1910 MiB: 1910 × 2^20 / 512 = 3,911,680 LBNs. GetSize returns that count and
    // fills its argument with the LBN size.
    auto d = Open("sim:1910m");
    ASSERT_EQ(d->ErrCode, 0u) << d->ErrText.CStr();
    std::uint32_t lbnSize = 0;
    EXPECT_EQ(d->GetSize(lbnSize), 3911680u);
    EXPECT_EQ(lbnSize, 512u);
    const std::string identity = d->GetInqInfo().CStr();
    // The inquiry text is vendor, product, revision and serial joined by ", "; the first 31
    // characters hold the first three fields and the separator before the serial.
    EXPECT_EQ(identity.substr(0, 31), "Drevanta, Simulated disk, 1.0, ");
    EXPECT_EQ(identity.size(), 31u + 16u); // and a serial of 16 digits
}

// A drive without a serial refuses the page; that refusal is no error of the device object.
TEST_F(DirIo, UnitSerialIsAskedWithoutRecordingARefusal) {
    // The "serial=" option gives the simulated drive a unit serial; Transport names the transport,
    // "sim" here.
    auto given = Open("sim:1m,serial=SN-77");
    EXPECT_EQ(given->UnitSerial(), "SN-77");
    EXPECT_STREQ(given->Transport(), "sim");
    auto none = Open("sim:1m", dioRead); // a recorded error would end the program
    EXPECT_EQ(none->UnitSerial(), "");
    EXPECT_EQ(none->ErrCode, 0u);
    // The same three fields as the inquiry text, given separately and without the serial.
    const InquiryNames& names = none->GetInquiryNames();
    EXPECT_EQ(names.Vendor + "|" + names.Product + "|" + names.Revision,
              "Drevanta|Simulated disk|1.0");
}

TEST_F(DirIo, WritesAndReadsBackThroughOneCommandEach) {
    const std::string name = "sim:8m";
    // 65536 bytes are 128 LBNs of 512 bytes, the count used by both Write and Read.
    std::vector<std::uint8_t> data(65536), back(65536);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 13);
    {
        // The inner scope closes the writer and releases its lock before the reader, which also
        // asks for the lock, opens the name; without it the reader would be refused with EBUSY.
        auto w = Open(name, WriteFlags);
        // Write(buffer, LBN count, first LBN) returns the number of LBNs written, here 128
        // starting at LBN 640.
        EXPECT_EQ(w->Write(data.data(), 128, 640), 128u);
        ASSERT_EQ(w->ErrCode, 0u) << w->ErrText.CStr();
    }
    // The same name reaches the same simulated device, so the data written above is still there;
    // the fixture discards it only at the end of the test.
    auto r = Open(name, dioRead | dioNoFatal | dioLockVolume);
    EXPECT_EQ(r->Read(back.data(), 128, 640), 128u);
    ASSERT_EQ(r->ErrCode, 0u);
    EXPECT_EQ(back, data);
    // A read of zero LBNs returns 0 and is not recorded as an error.
    EXPECT_EQ(r->Read(back.data(), 0, 0), 0u);
    EXPECT_EQ(r->ErrCode, 0u);
}

// Drives of 2 TiB and more answer READ CAPACITY(10) with FFFFFFFFh: they are measured with the
// 16-byte form and addressed past 2^32 LBNs without wrapping onto their first blocks.
TEST_F(DirIo, ReachesPastTwoToTheThirtyTwoLbns) {
    // "4t" is 4 TiB: (4 << 40) / 512 = 2^33 LBNs, more than READ CAPACITY(10) can report.
    auto d = Open("sim:4t", dioWrite | dioNoFatal);
    ASSERT_EQ(d->ErrCode, 0u) << d->ErrText.CStr();
    std::uint32_t lbnSize = 0;
    EXPECT_EQ(d->GetSize(lbnSize), (4ull << 40) / 512);
    std::vector<std::uint8_t> high(512, 0xA5), low(512, 0x5A), back(512);
    // If addresses were cut to 32 bits, LBN 2^32 would land on LBN 0. Writing different bytes to
    // each and reading both back shows whether that happens.
    const std::uint64_t wrapped = 1ull << 32;
    ASSERT_EQ(d->Write(low.data(), 1, 0), 1u);
    ASSERT_EQ(d->Write(high.data(), 1, wrapped), 1u);
    ASSERT_EQ(d->Read(back.data(), 1, 0), 1u);
    EXPECT_EQ(back, low);
    ASSERT_EQ(d->Read(back.data(), 1, wrapped), 1u);
    EXPECT_EQ(back, high);
    // A run that starts below the limit and ends above it.
    std::vector<std::uint8_t> run(8 * 512);
    // Covers LBNs 2^32 − 4 to 2^32 + 3.
    EXPECT_EQ(d->Read(run.data(), 8, wrapped - 4), 8u);
    EXPECT_EQ(d->ErrCode, 0u);
}

// READ(10) has 16 bits for the count; a longer run is sent whole rather than cut to its low bits.
TEST_F(DirIo, RunsLongerThanTheTenByteCountUseTheSixteenByteForm) {
    // "badread=65536" makes LBN 65536 fail to read, so a run of 65535 LBNs from LBN 0 stops just
    // before it.
    auto d = Open("sim:64m,badread=65536");
    // Room for 65537 LBNs of 512 bytes.
    std::vector<std::uint8_t> run(65537 * 512);
    // 65535 is the largest count the 16-bit field holds, so this run succeeds.
    EXPECT_EQ(d->Read(run.data(), 65535, 0), 65535u);
    EXPECT_EQ(d->ErrCode, 0u);
    // 65537 is 0x10001. Cut to its low 16 bits it would be a one-LBN read of LBN 0, which
    // succeeds. The failure at LBN 65536 therefore shows the whole count was sent.
    EXPECT_EQ(d->Read(run.data(), 65537, 0), 0u); // reaches the bad LBN, so all of it was asked
    EXPECT_STREQ(
        d->ErrText.CStr(),
        Sentence("DevIoCtl::Read (Status = 2/0)", "sim:64m,badread=65536", DeviceSide).c_str());
}

// One expected failure: the name and flags to open with, an optional read or write of 128 LBNs at
// LBN 0 after the open, and the operation text, system text and ErrCode that must follow. What
// labels the row in failure output.
struct FailureRow {
    const char* What;
    std::string Name;
    std::uint32_t Flags;
    enum { None, ReadBlock, WriteBlock } Action;
    std::string Operation;
    std::string System;
    std::uint32_t Code;
};

TEST_F(DirIo, EveryFailureGivesItsSentenceAndCode) {
    // Rows marked None fail inside the constructor (open, INQUIRY, device type, READ CAPACITY), so
    // the error is set before any transfer. Per these rows, "fail=X:system" gives EPERM from the
    // system, ":transport" a wrong returned size shown as 0/expected, and a bare "fail=X" a device
    // status of 2/0.
    const FailureRow rows[] = {
        {"open fails", "nosuchdisk-h3", ProbeFlags, FailureRow::None, "open",
         "No such file or directory(2.)", ENOENT},
        // Refusals the user can act on name what is wrong.
        {"malformed simulated size", "sim:12q", ProbeFlags, FailureRow::None, "open",
         "12q: a size is a number of bytes with an optional k, m, g or t", EINVAL},
        {"simulated range backwards", "sim:64m,bad=100-10", ProbeFlags, FailureRow::None, "open",
         "bad=100-10: range end 10 is below its start 100", EINVAL},
        {"unknown simulated option", "sim:64m,bads=1", ProbeFlags, FailureRow::None, "open",
         "bads=1: no such option", EINVAL},
        {"path outside /dev", "/tmp/disk.img", ProbeFlags, FailureRow::None, "open",
         "only device nodes under /dev can be tested", ENOENT},
        {"character device", "/dev/null", ProbeFlags, FailureRow::None, "open",
         "/dev/null is not a block device; only disks can be tested", ENOTBLK},
        {"write without dioWrite", "sim:1m", dioRead | dioNoFatal, FailureRow::WriteBlock, "write",
         "Bad file descriptor(9.)", EBADF},
        {"request fails", "sim:1m,fail=read:system", ProbeFlags, FailureRow::ReadBlock,
         "DevIoCtl::Read", "Operation not permitted(1.)", EPERM},
        {"wrong returned size", "sim:1m,fail=read:transport", ProbeFlags, FailureRow::ReadBlock,
         "DevIoCtl::Read (BufSz/sizeof(Spt) = 0/65536)", DeviceSide, EIO},
        {"read status", "sim:1m,bad=100-200", ProbeFlags, FailureRow::ReadBlock,
         "DevIoCtl::Read (Status = 2/0)", DeviceSide, EIO},
        {"write status", "sim:1m,badwrite=127", WriteFlags, FailureRow::WriteBlock,
         "DevIoCtl::Write (Status = 2/0)", DeviceSide, EIO},
        {"write refused by the system", "sim:1m,fail=write:system", WriteFlags,
         FailureRow::WriteBlock, "DevIoCtl::Write", "Operation not permitted(1.)", EPERM},
        {"INQUIRY status", "sim:1m,fail=inquiry", ProbeFlags, FailureRow::None,
         "DevIoCtl::GetCaps (Status = 2/0)", DeviceSide, EIO},
        {"INQUIRY request fails", "sim:1m,fail=inquiry:system", ProbeFlags, FailureRow::None,
         "DevIoCtl::GetCaps", "Operation not permitted(1.)", EPERM},
        {"INQUIRY wrong size", "sim:1m,fail=inquiry:transport", ProbeFlags, FailureRow::None,
         "DevIoCtl::GetCaps (BufSz/sizeof(Spt) = 0/56)", DeviceSide, EIO},
        {"not a disk", "sim:1m,type=5", ProbeFlags, FailureRow::None,
         "DevCaps (Bad device type = 5/0)", DeviceSide, EIO},
        {"READ CAPACITY status", "sim:1m,fail=capacity", ProbeFlags, FailureRow::None,
         "DevIoCtl::GetCapacity-10 (Status = 2/0)", DeviceSide, EIO},
        {"READ CAPACITY request fails", "sim:1m,fail=capacity:system", ProbeFlags, FailureRow::None,
         "DevIoCtl::GetCapacity-10", "Operation not permitted(1.)", EPERM},
        {"READ CAPACITY wrong size", "sim:1m,fail=capacity:transport", ProbeFlags, FailureRow::None,
         "DevIoCtl::GetCapacity-10 (BufSz/sizeof(Spt) = 0/8)", DeviceSide, EIO},
        {"zero LBN size", "sim:1m,lbn=0", ProbeFlags, FailureRow::None,
         "DevCaps-10 (zero LBN size)", DeviceSide, EIO},
    };
    // 65536 bytes hold the 128 LBNs of 512 bytes that every Read or Write row transfers.
    std::vector<std::uint8_t> buffer(65536);
    for (const auto& row : rows) {
        auto d = Open(row.Name, row.Flags);
        if (row.Action == FailureRow::ReadBlock) {
            // A failed Read or Write returns 0 LBNs; the row's sentence must then be in ErrText.
            EXPECT_EQ(d->Read(buffer.data(), 128, 0), 0u) << row.What;
        } else if (row.Action == FailureRow::WriteBlock) {
            EXPECT_EQ(d->Write(buffer.data(), 128, 0), 0u) << row.What;
        }
        EXPECT_STREQ(d->ErrText.CStr(), Sentence(row.Operation, row.Name, row.System).c_str())
            << row.What;
        EXPECT_EQ(d->ErrCode, row.Code) << row.What;
    }
}

TEST_F(DirIo, FailedIdentificationKeepsTheDefaultsOrTheAnswer) {
    // A 1 MiB drive would have 2048 LBNs. GetSize giving 1 LBN of 512 bytes and an empty inquiry
    // text shows the object kept its defaults once INQUIRY failed.
    auto inquiry = Open("sim:1m,fail=inquiry");
    std::uint32_t lbnSize = 0;
    EXPECT_EQ(inquiry->GetSize(lbnSize), 1u);
    EXPECT_EQ(lbnSize, 512u);
    EXPECT_STREQ(inquiry->GetInqInfo().CStr(), "");

    auto zero = Open("sim:1m,lbn=0");
    // The zero LBN size from the capacity answer is kept as given, even though it was reported as
    // an error.
    zero->GetSize(lbnSize);
    EXPECT_EQ(lbnSize, 0u);
}

TEST_F(DirIo, SecondLockerIsRefusedBusy) {
    // The holder lives to the end of the test, so its lock is held through both later opens.
    auto holder = Open("sim:1m", WriteFlags);
    ASSERT_EQ(holder->ErrCode, 0u);
    auto second = Open("sim:1m", WriteFlags);
    // ErrCode carries the system's errno value.
    EXPECT_EQ(second->ErrCode, static_cast<std::uint32_t>(EBUSY));
    EXPECT_STREQ(second->ErrText.CStr(),
                 Sentence("lDirIo::LockVolume", "sim:1m", "Device or resource busy(16.)").c_str());
    auto prober = Open("sim:1m"); // discovery does not lock, so a busy drive is still listed
    EXPECT_EQ(prober->ErrCode, 0u);
}

TEST_F(DirIo, OnlyTheFirstErrorStays) {
    // LBNs 0–127 are bad, so the first read fails with EIO. The write without dioWrite (EBADF in
    // the table) and the read past the 2048-LBN end must leave that first sentence and code in
    // place.
    auto d = Open("sim:1m,bad=0-127", dioRead | dioNoFatal);
    std::vector<std::uint8_t> buffer(65536);
    d->Read(buffer.data(), 128, 0);
    const std::string first = d->ErrText.CStr();
    d->Write(buffer.data(), 128, 0);
    d->Read(buffer.data(), 128, 1u << 20); // past the end: a different failure
    EXPECT_EQ(d->ErrCode, static_cast<std::uint32_t>(EIO));
    EXPECT_EQ(first, d->ErrText.CStr());
}

TEST_F(DirIo, VanishedDeviceFailsWithTheSystemsCodeThenCannotReopen) {
    // "vanish=64k": the device disappears after 64 KiB (128 LBNs). The first read succeeds, the
    // next fails with ENODEV, and the name can no longer be opened.
    const std::string name = "sim:1m,vanish=64k";
    std::vector<std::uint8_t> buffer(65536);
    {
        auto d = Open(name);
        ASSERT_EQ(d->Read(buffer.data(), 128, 0), 128u);
        EXPECT_EQ(d->Read(buffer.data(), 128, 128), 0u);
        EXPECT_EQ(d->ErrCode, static_cast<std::uint32_t>(ENODEV));
        EXPECT_STREQ(d->ErrText.CStr(),
                     Sentence("DevIoCtl::Read", name, "No such device(19.)").c_str());
    }
    // The vanished device stays gone under this name until the fixture discards it, so opening
    // fails with ENOENT.
    auto again = Open(name);
    EXPECT_STREQ(again->ErrText.CStr(),
                 Sentence("open", name, "No such file or directory(2.)").c_str());
}

TEST_F(DirIo, ObjectOfAFailedOpenStillRunsItsOperations) {
    // The open fails. Later Read and Write still run, return 0 and keep ENOENT, rather than
    // replacing it with the code of their own failure.
    auto d = Open("nosuchdisk-h3", dioWrite | dioNoFatal);
    std::vector<std::uint8_t> buffer(512);
    EXPECT_EQ(d->Read(buffer.data(), 1, 0), 0u);
    EXPECT_EQ(d->Write(buffer.data(), 1, 0), 0u);
    EXPECT_EQ(d->ErrCode, static_cast<std::uint32_t>(ENOENT));
}

TEST(DirIoOnLoopDevice, IdentifiesWritesAndReadsThroughTheBlockTransport) {
    // 8 MiB: 8 × 2048 = 16384 LBNs of 512 bytes. The test is skipped where loop devices cannot be
    // set up.
    platform::testing::LoopDevice loop(8);
    if (!loop.Available())
        GTEST_SKIP() << platform::testing::LoopDevice::SkipReason();
    const lString name(loop.name().c_str());
    std::vector<std::uint8_t> data(65536), back(65536);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    {
        lDirIo w(name, WriteFlags);
        ASSERT_EQ(w.ErrCode, 0u) << w.ErrText.CStr();
        std::uint32_t lbnSize = 0;
        EXPECT_EQ(w.GetSize(lbnSize), 8u * 2048);
        EXPECT_EQ(lbnSize, 512u);
        // The loop device gives empty vendor, revision and serial, and its device name as the
        // product.
        EXPECT_EQ(std::string(w.GetInqInfo().CStr()), ", " + loop.name() + ", , ");
        // The last 128 LBNs, 16256 to 16383.
        EXPECT_EQ(w.Write(data.data(), 128, 8u * 2048 - 128), 128u);
        // LBN 16384 is one past the end. It is reported as device status 2/0 with the I/O error
        // text, as on a simulated drive.
        EXPECT_EQ(w.Write(data.data(), 1, 8u * 2048), 0u); // one past the end
        EXPECT_STREQ(w.ErrText.CStr(),
                     Sentence("DevIoCtl::Write (Status = 2/0)", loop.name(), DeviceSide).c_str());
    }
    // The writer's scope has closed and released its lock, so this locking reader is not refused.
    lDirIo r(name, dioRead | dioNoFatal | dioLockVolume);
    EXPECT_EQ(r.Read(back.data(), 128, 8u * 2048 - 128), 128u);
    EXPECT_EQ(r.ErrCode, 0u);
    EXPECT_EQ(back, data);
}

TEST_F(DirIo, ReopenThatFindsAnotherDeviceIsClosedUnused) {
    // 1 MiB of 4096-byte LBNs is 256 LBNs, the count in the matching fingerprint below.
    const std::string name = "sim:1m,lbn=4096";
    std::uint64_t identity = 0;
    {
        auto first = Open(name);
        // The identity is taken from a first open and must be nonzero to be useful as an expected
        // value.
        identity = first->Identity();
        ASSERT_NE(identity, 0u);
    }
    struct Case {
        const char* What;
        // Given as identity, LBN count and LBN size. An empty fingerprint expects nothing, so any
        // device is accepted.
        DriveFingerprint Expected;
        bool Other;
    } cases[] = {
        {"same device", {identity, 256, 4096}, false},
        {"nothing expected", {}, false},
        {"another identity", {identity + 1, 256, 4096}, true},
        {"another LBN count", {identity, 255, 4096}, true},
        {"another LBN size", {identity, 256, 512}, true},
    };
    for (const Case& c : cases) {
        // If the device reached differs in any field of the expected fingerprint, the object
        // refuses it: ReachedOtherDevice is true, writes fail, and ErrCode is ENODEV.
        lDirIo d(lString(name.c_str()), WriteFlags, c.Expected);
        EXPECT_EQ(d.ReachedOtherDevice(), c.Other) << c.What;
        // 4096 bytes are one LBN of this drive.
        std::vector<std::uint8_t> buffer(4096);
        EXPECT_EQ(d.Write(buffer.data(), 1, 0) != 0, !c.Other) << c.What;
        if (c.Other) {
            EXPECT_EQ(d.ErrCode, static_cast<std::uint32_t>(ENODEV)) << c.What;
            EXPECT_STREQ(d.ErrText.CStr(),
                         Sentence("open", name, "the name now leads to another device").c_str())
                << c.What;
        }
    }
    // The lock of a refused open is not kept.
    EXPECT_EQ(Open(name, WriteFlags)->ErrCode, 0u);
}

// A link the user named may be pointed at another disk between two opens.
TEST(DirIoOnLoopDevice, LinkPointedAtAnotherDiskIsRefused) {
    // Both disks are 8 MiB, so LBN count and size match and only the identity can tell them apart.
    platform::testing::LoopDevice first(8), second(8);
    if (!first.Available() || !second.Available())
        GTEST_SKIP() << platform::testing::LoopDevice::SkipReason();
    // The process id keeps concurrent runs from sharing a link.
    const std::string link = "/dev/shm/drevanta-link-" + std::to_string(::getpid());
    ASSERT_EQ(::symlink(first.path().c_str(), link.c_str()), 0);
    const lString name(link.c_str());
    DriveFingerprint started;
    {
        lDirIo probe(name, ProbeFlags);
        ASSERT_EQ(probe.ErrCode, 0u) << probe.ErrText.CStr();
        started.Identity = probe.Identity();
        // GetSize returns the LBN count and fills LbnSize in place, completing the fingerprint.
        started.LbnCount = probe.GetSize(started.LbnSize);
    }
    // The temporary is destroyed at the end of the statement, releasing its lock before the next
    // locking open of the same disk.
    EXPECT_FALSE(lDirIo(name, WriteFlags, started).ReachedOtherDevice());
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(second.path().c_str(), link.c_str()), 0);
    lDirIo moved(name, WriteFlags, started);
    EXPECT_TRUE(moved.ReachedOtherDevice());
    std::vector<std::uint8_t> buffer(512);
    // The refused object writes nothing to the second disk.
    EXPECT_EQ(moved.Write(buffer.data(), 1, 0), 0u);
    ::unlink(link.c_str());
}

TEST(DirIoOnLoopDevice, MountedDiskIsListedButNotLocked) {
    platform::testing::LoopDevice loop(8);
    if (!loop.Available())
        GTEST_SKIP() << platform::testing::LoopDevice::SkipReason();
    // The test is skipped where mounting is denied.
    if (!loop.Mount())
        GTEST_SKIP() << "mounting a loop device is not permitted here";
    const lString name(loop.name().c_str());
    // A probe takes no lock, so a mounted disk still opens and can be listed.
    lDirIo probe(name, ProbeFlags);
    EXPECT_EQ(probe.ErrCode, 0u);
    lDirIo locked(name, WriteFlags);
    // Locking is refused with EBUSY, and the sentence adds the mount point and asks the user to
    // unmount.
    EXPECT_EQ(locked.ErrCode, static_cast<std::uint32_t>(EBUSY));
    EXPECT_STREQ(locked.ErrText.CStr(), Sentence("lDirIo::LockVolume", loop.name(),
                                                 "Device or resource busy(16.); it is mounted at " +
                                                     loop.mountPoint() + ": unmount it to test it")
                                            .c_str());
}

TEST(DirIoOnLoopDevice, UnboundLoopDeviceHasNoMedium) {
    platform::testing::LoopDevice loop(8);
    if (!loop.Available())
        GTEST_SKIP() << platform::testing::LoopDevice::SkipReason();
    // After Detach the loop device has no backing file. The capacity request then fails as if no
    // medium were present.
    loop.Detach();
    lDirIo probe(lString(loop.name().c_str()), ProbeFlags);
    EXPECT_EQ(probe.ErrCode, static_cast<std::uint32_t>(EIO));
    EXPECT_STREQ(probe.ErrText.CStr(),
                 Sentence("DevIoCtl::GetCapacity-10 (Status = 2/0)", loop.name(),
                          "there is no medium: the card reader is empty, or the loop device is "
                          "bound to no file")
                     .c_str());
}

// Without dioNoFatal the first error is a fatal report: exit code 2 and the sentence.
TEST(DirIoDeathTest, ErrorsWithoutNoFatalEndTheProgram) {
    // The threadsafe style runs each death statement in a freshly started test process. That is
    // why LmInit is called inside each statement, before the object whose error ends the program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // "type=5" fails the device-type check inside the constructor. The expected text is a regular
    // expression, so parentheses and the dot are escaped.
    EXPECT_EXIT(
        {
            LmLib::LmInit();
            lDirIo d(lString("sim:1m,type=5"), dioRead);
        },
        ::testing::ExitedWithCode(2),
        "Could not DevCaps \\(Bad device type = 5/0\\) drive \"sim:1m,type=5\" -- "
        "Input/output error\\(5\\.\\)");
    // "fail=close" makes the close fail when the object is destroyed at the end of the block; that
    // error is fatal too.
    EXPECT_EXIT(
        {
            LmLib::LmInit();
            lDirIo d(lString("sim:1m,fail=close"), dioRead);
        },
        ::testing::ExitedWithCode(2),
        "Could not close drive \"sim:1m,fail=close\" -- Input/output error\\(5\\.\\)");
}

} // namespace
