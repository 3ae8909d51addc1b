/*
 * Drives the simulated device that sim: names open, through OpenDevice and the shared SCSI
 * helpers. The options in a name select behaviour such as size, a smaller real store that wraps or
 * loses writes, a write cache, unburned units, speed, bad, flaky and bit-flipped LBNs, vanishing,
 * block size, device type, command faults, mounts and a serial. A device's data belongs to its
 * name rather than to the Device object, so it outlives close and reopen until sim::Discard drops
 * it. The fixture discards every name it opened, so each test starts from an empty store.
 */
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "ScsiTestCommands.h"
#include "platform/device.h"
#include "platform/device_access.h"
#include "platform/sim/sim.h"

namespace platform::testing {
namespace {

// Opens simulated devices and forgets them afterwards, so every test starts from an empty store.
class SimDevice : public ::testing::Test {
protected:
    // Closing a Device does not free the stored data; only this discard does.
    ~SimDevice() override {
        for (const auto& name : Names)
            sim::Discard(name);
    }
    Device Open(const std::string& name) {
        // The name is recorded before the open, so a failed open is still discarded afterwards.
        // The Device is returned even when the EXPECT fails.
        Names.push_back(name);
        auto opened = OpenDevice(name);
        EXPECT_EQ(opened.Error, 0) << name;
        return std::move(opened.Opened);
    }
    std::vector<std::string> Names;
};

TEST_F(SimDevice, AnswersIdentificationLikeADisk) {
    Device d = Open("sim:64m");
    std::uint8_t inq[scsi::kInquiryDataBytes];
    ASSERT_EQ(Inquiry(d, inq).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(inq[0], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(inq + 8), 8), "Drevanta");
    auto cap = ReadCapacity(d);
    ASSERT_EQ(cap.Result.Outcome, ScsiOutcome::Good);
    // 64 MiB / 512 = 131072 LBNs, so the last LBN is 131071.
    EXPECT_EQ(cap.LastLbn, (64u << 20) / 512 - 1);
    EXPECT_EQ(cap.LbnSize, 512u);
}

TEST_F(SimDevice, AnswersTheUnitSerialNumberPageOnlyWithASerial) {
    // The EVPD bit in byte 1 asks for the page named in byte 2, with 252 as the allocation length.
    const std::uint8_t cdb[6] = {
        scsi::kInquiry, scsi::kInquiryEvpd, scsi::kVpdUnitSerial, 0, 252, 0};
    std::uint8_t page[252] = {};
    Device given = Open("sim:1m,serial=Stick-0042");
    const ScsiResult answer = given.Execute({cdb, DataDirection::FromDevice, page, 252, true});
    ASSERT_EQ(answer.Outcome, ScsiOutcome::Good);
    // A 4-byte page header plus the 10 serial bytes; byte 3 of the header holds that length.
    EXPECT_EQ(answer.Transferred, 4u + 10u);
    EXPECT_EQ(page[1], scsi::kVpdUnitSerial);
    EXPECT_EQ(page[3], 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(page + 4), 10), "Stick-0042");

    // Without one the page is refused as a drive without a serial refuses it.
    Device none = Open("sim:1m");
    const ScsiResult refused = none.Execute({cdb, DataDirection::FromDevice, page, 252, true});
    EXPECT_EQ(refused.Outcome, ScsiOutcome::ScsiStatus);
    EXPECT_EQ(refused.Sense[2], scsi::kSenseIllegalRequest);
    // So is any other page.
    const std::uint8_t other[6] = {scsi::kInquiry, scsi::kInquiryEvpd, 0x83, 0, 252, 0};
    EXPECT_EQ(given.Execute({other, DataDirection::FromDevice, page, 252, true}).Outcome,
              ScsiOutcome::ScsiStatus);
    EXPECT_STREQ(given.Transport(), "sim");
}

TEST_F(SimDevice, KeepsDataAcrossReopenAndIgnoresCaseOfTheName) {
    auto data = Pattern(65536, 3);
    {
        Device d = Open("sim:8m");
        ASSERT_EQ(Write(d, 1000, 128, data.data()).Outcome, ScsiOutcome::Good);
    }
    // The same store answers the name in upper case, so the data written before the close reads
    // back.
    Device again = Open("SIM:8M");
    std::vector<std::uint8_t> back(65536);
    auto r = Read(again, 1000, 128, back.data());
    ASSERT_EQ(r.Outcome, ScsiOutcome::Good);
    EXPECT_EQ(r.Transferred, 65536u);
    EXPECT_EQ(back, data);
    std::vector<std::uint8_t> untouched(512, 0xEE);
    // LBN 5000 was never written and must read as zeros.
    ASSERT_EQ(Read(again, 5000, 1, untouched.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(512, 0));
}

// Memory of a discarded device is reused: none of its data may show in the next one.
TEST_F(SimDevice, DiscardedDataNeverShowsInANewDevice) {
    auto data = Pattern(65536, 77);
    {
        Device old = Open("sim:4m");
        // 64 writes of 128 LBNs cover all 8192 LBNs of the 4 MiB device.
        for (std::uint64_t lbn = 0; lbn < 8192; lbn += 128)
            ASSERT_EQ(Write(old, lbn, 128, data.data()).Outcome, ScsiOutcome::Good);
    }
    sim::Discard("sim:4m");
    Device fresh = Open("sim:4m");
    // Only LBN 0 of the new device is written; every later chunk must read all zeros.
    ASSERT_EQ(Write(fresh, 0, 1, data.data()).Outcome, ScsiOutcome::Good);
    std::vector<std::uint8_t> back(65536, 0xEE);
    for (std::uint64_t lbn = 128; lbn < 8192; lbn += 128) {
        ASSERT_EQ(Read(fresh, lbn, 128, back.data()).Outcome, ScsiOutcome::Good);
        ASSERT_EQ(back, std::vector<std::uint8_t>(65536, 0)) << lbn;
    }
}

TEST_F(SimDevice, CounterfeitWrapsAddressesModuloTheRealSize) {
    Device d = Open("sim:4m,real=1m");
    auto data = Pattern(4096, 9);
    // 1 MiB / 512 = 2048 real LBNs.
    const std::uint64_t realLbns = (1u << 20) / 512;
    // Written across the end of the real store: the tail lands at its start.
    ASSERT_EQ(Write(d, realLbns - 4, 8, data.data()).Outcome, ScsiOutcome::Good);
    std::vector<std::uint8_t> back(4096);
    // LBNs 2044..2051 were written, and LBNs 2048..2051 wrapped to 0..3. Reading at 3 × 2048 - 4 =
    // 6140 maps back to 2044.
    ASSERT_EQ(Read(d, 3 * realLbns - 4, 8, back.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(back, data);
    ASSERT_EQ(Read(d, 0, 4, back.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(0, std::memcmp(back.data(), data.data() + 2048, 2048));
    // The reported size stays at the claimed 4 MiB, so the last LBN is 8191.
    EXPECT_EQ(ReadCapacity(d).LastLbn, (4u << 20) / 512 - 1);
}

TEST_F(SimDevice, CounterfeitThatLosesWritesBeyondTheRealSizeReadsThemAsFiller) {
    const std::uint64_t realLbns = (1u << 20) / 512;
    // lost= sets the byte that reads back in place of a write lost beyond the real size.
    for (auto [lost, filler] : {std::pair{"zeros", 0x00}, std::pair{"ff", 0xFF}}) {
        Device d = Open(std::string("sim:4m,real=1m,lost=") + lost);
        auto data = Pattern(4096, 5);
        // Across the end of the real store: the first half is kept, the rest is lost.
        ASSERT_EQ(Write(d, realLbns - 4, 8, data.data()).Outcome, ScsiOutcome::Good);
        std::vector<std::uint8_t> back(4096);
        // LBNs 2044..2047 keep their data; 2048..2051 read as filler.
        ASSERT_EQ(Read(d, realLbns - 4, 8, back.data()).Outcome, ScsiOutcome::Good);
        EXPECT_EQ(0, std::memcmp(back.data(), data.data(), 2048)) << lost;
        EXPECT_EQ(std::vector<std::uint8_t>(back.begin() + 2048, back.end()),
                  std::vector<std::uint8_t>(2048, filler))
            << lost;
        // Nothing wrapped onto the start.
        ASSERT_EQ(Read(d, 0, 4, back.data()).Outcome, ScsiOutcome::Good);
        EXPECT_NE(0, std::memcmp(back.data(), data.data() + 2048, 2048)) << lost;
    }
}

// The cache holds 64 KiB: the last 128 LBNs written beyond the real size, counted as written.
TEST_F(SimDevice, CacheServesTheLastWritesBeyondTheRealSizeUntilNewerOnesPushThemOut) {
    const std::uint64_t realLbns = (1u << 20) / 512;
    // LBNs 4096 and 6144 both lie beyond the 2048 real LBNs, so writes there go only to the cache.
    const std::uint64_t first = 2 * realLbns, second = 3 * realLbns;
    // 64 KiB of cache holds 128 LBNs of 512 bytes.
    Device d = Open("sim:4m,real=1m,lost=zeros,cache=64k");
    auto a = Pattern(65536, 1), b = Pattern(32768, 2), c = Pattern(32768, 3);
    const auto readBack = [&](std::uint64_t lbn, std::uint32_t count) {
        std::vector<std::uint8_t> back(count * 512, 0xEE);
        EXPECT_EQ(Read(d, lbn, count, back.data()).Outcome, ScsiOutcome::Good);
        return back;
    };
    // 32768 bytes is 64 LBNs.
    const std::vector<std::uint8_t> zeros(32768, 0);

    ASSERT_EQ(Write(d, first, 128, a.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(readBack(first, 128), a);
    // Half of the room goes to newer writes: the older half of the first write is lost.
    ASSERT_EQ(Write(d, second, 64, b.data()).Outcome, ScsiOutcome::Good);
    // 128 + 64 LBNs overflow the 128-LBN cache, so the oldest 64 (first..first+63) are pushed out
    // and read as the zero filler.
    EXPECT_EQ(readBack(first, 64), zeros);
    EXPECT_EQ(readBack(first + 64, 64), std::vector<std::uint8_t>(a.begin() + 32768, a.end()));
    EXPECT_EQ(readBack(second, 64), b);
    // The same LBNs written again take room again; writes below the real size take none.
    ASSERT_EQ(Write(d, second, 64, c.data()).Outcome, ScsiOutcome::Good);
    ASSERT_EQ(Write(d, 0, 128, a.data()).Outcome, ScsiOutcome::Good);
    // Rewriting 64 cached LBNs pushes out the other 64 of the first write.
    EXPECT_EQ(readBack(first + 64, 64), zeros);
    EXPECT_EQ(readBack(second, 64), c);
}

// On a drive that wraps, the cache shows what was written although the flash holds other data.
TEST_F(SimDevice, CacheHidesAWrapUntilItIsFlushed) {
    const std::uint64_t realLbns = (1u << 20) / 512;
    // 4 KiB of cache holds 8 LBNs. Without lost=, writes beyond the real size wrap, so LBN 2064
    // shares flash with LBN 16.
    Device d = Open("sim:4m,real=1m,cache=4k");
    auto beyond = Pattern(4096, 4), below = Pattern(4096, 5);
    ASSERT_EQ(Write(d, realLbns + 16, 8, beyond.data()).Outcome, ScsiOutcome::Good);
    ASSERT_EQ(Write(d, 16, 8, below.data()).Outcome, ScsiOutcome::Good);
    std::vector<std::uint8_t> back(4096);
    ASSERT_EQ(Read(d, realLbns + 16, 8, back.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(back, beyond);
    // LBN 4096 lies beyond the real size, so these 8 LBNs take the whole cache. Reading 2064 then
    // reaches the flash at LBN 16, which holds "below".
    ASSERT_EQ(Write(d, 2 * realLbns, 8, below.data()).Outcome, ScsiOutcome::Good);
    ASSERT_EQ(Read(d, realLbns + 16, 8, back.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(back, below);
}

// Unburned units lose whole 4 KiB units, read back as zeros, and are the same ones every time.
TEST_F(SimDevice, UnburnedUnitsKeepNoDataAndAreTheSameEveryTime) {
    // 16 MiB / 4096 = 4096 units, so the bounds for unburned=100 are 204 and 819 lost units.
    constexpr std::uint64_t kUnits = (16u << 20) / 4096;
    const struct {
        const char* Name;
        std::uint64_t FewestLost, MostLost;
    } cases[] = {{"sim:16m,unburned=0", 0, 0},
                 {"sim:16m,unburned=100", kUnits / 20, kUnits / 5},
                 {"sim:16m,unburned=1000", kUnits, kUnits}};
    const std::vector<std::uint8_t> zeros(4096, 0);
    for (const auto& c : cases) {
        std::vector<bool> lostBefore;
        for (int run = 0; run < 2; ++run) {
            // Each run starts from a discarded store; the second run must lose exactly the units
            // the first run lost.
            sim::Discard(c.Name);
            Device d = Open(c.Name);
            std::vector<bool> lost;
            for (std::uint64_t lbn = 0; lbn < kUnits * 8; lbn += 128) {
                // An odd seed makes the first byte of every 4 KiB unit odd, since 7 × 4096k + 8k ≡
                // 8k mod 256. No kept unit can then pass for a zeroed one.
                auto data = Pattern(65536, static_cast<std::uint8_t>(lbn >> 7) | 1);
                ASSERT_EQ(Write(d, lbn, 128, data.data()).Outcome, ScsiOutcome::Good);
                std::vector<std::uint8_t> back(65536);
                ASSERT_EQ(Read(d, lbn, 128, back.data()).Outcome, ScsiOutcome::Good);
                for (std::size_t at = 0; at < back.size(); at += 4096) {
                    const std::uint8_t* unit = back.data() + at;
                    const bool kept = std::equal(unit, unit + 4096, data.data() + at);
                    // A unit is either kept whole or reads all zeros; a partial loss fails the
                    // test.
                    ASSERT_TRUE(kept || std::equal(zeros.begin(), zeros.end(), unit))
                        << c.Name << " LBN " << lbn + at / 512;
                    lost.push_back(!kept);
                }
            }
            const auto count =
                static_cast<std::uint64_t>(std::count(lost.begin(), lost.end(), true));
            EXPECT_GE(count, c.FewestLost) << c.Name;
            EXPECT_LE(count, c.MostLost) << c.Name;
            if (run == 1) {
                EXPECT_EQ(lost, lostBefore) << c.Name;
            }
            lostBefore = std::move(lost);
        }
    }
}

TEST_F(SimDevice, SpeedMakesEveryTransferTakeItsTime) {
    Device d = Open("sim:4m,speed=10");
    std::vector<std::uint8_t> buf(65536);
    const auto start = std::chrono::steady_clock::now();
    // 32 writes and 32 reads of 64 KiB each move 4 MiB in total.
    for (std::uint64_t lbn = 0; lbn < 4096; lbn += 128) {
        ASSERT_EQ(Write(d, lbn, 128, buf.data()).Outcome, ScsiOutcome::Good);
        ASSERT_EQ(Read(d, lbn, 128, buf.data()).Outcome, ScsiOutcome::Good);
    }
    // 4 MiB moved at 10 MiB/s.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

TEST_F(SimDevice, BadRangesAnswerCheckConditionOnTheirDirectionOnly) {
    // bad= fails both directions, badread= only reads and badwrite= only writes.
    Device d = Open("sim:1m,bad=100-101,badread=200,badwrite=300");
    std::vector<std::uint8_t> buf(8 * 512);
    struct Case {
        std::uint64_t Lbn;
        bool Write;
        bool Fails;
    } cases[] = {{96, false, true},  {96, true, true},  {102, false, false}, {193, false, true},
                 {193, true, false}, {300, true, true}, {300, false, false}};
    for (const auto& c : cases) {
        auto r = Transfer(d, c.Write, c.Lbn, 8, buf.data(), 512);
        EXPECT_EQ(r.Outcome, c.Fails ? ScsiOutcome::ScsiStatus : ScsiOutcome::Good) << c.Lbn;
        if (c.Fails) {
            EXPECT_EQ(r.Status, scsi::kStatusCheckCondition);
            EXPECT_EQ(r.Sense[2], scsi::kSenseMediumError);
        }
    }
}

TEST_F(SimDevice, FlakyLbnsFailTheirFirstAttemptsEvenAcrossReopen) {
    std::vector<std::uint8_t> buf(128 * 512);
    // Each LBN in 10-11 fails its first 2 attempts. The count lives with the name, so it carries
    // over when the device is opened again.
    const std::string name = "sim:1m,flaky=10-11x2";
    for (ScsiOutcome expected :
         {ScsiOutcome::ScsiStatus, ScsiOutcome::ScsiStatus, ScsiOutcome::Good}) {
        Device d = Open(name);
        EXPECT_EQ(Read(d, 0, 128, buf.data()).Outcome, expected);
    }
    Device d = Open(name);
    EXPECT_EQ(Write(d, 0, 128, buf.data()).Outcome, ScsiOutcome::Good);
}

// Bytes the allocator holds for the program, mapped blocks included.
std::size_t HeapInUse() {
    // glibc's uordblks counts bytes in ordinary allocations and hblkhd bytes in mapped blocks.
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST_F(SimDevice, ManyLargeFlakyRangesCostOnlyWhatIsTested) {
    // 64 ranges of a million LBNs, most of them past the end of a 1 MiB drive.
    std::string name = "sim:1m";
    for (int i = 0; i < 64; ++i)
        name += ",flaky=" + std::to_string(i * 1000) + "-" + std::to_string(i * 1000 + 999999);
    const std::size_t before = HeapInUse();
    Device d = Open(name);
    std::vector<std::uint8_t> buf(128 * 512);
    EXPECT_EQ(Read(d, 0, 128, buf.data()).Outcome, ScsiOutcome::ScsiStatus);
    // With no count given, a flaky LBN fails once and then succeeds.
    EXPECT_EQ(Read(d, 0, 128, buf.data()).Outcome, ScsiOutcome::Good);
    // The one touched range counts at most the drive's 2048 LBNs.
    EXPECT_LT(HeapInUse() - before, std::size_t{1} << 20);
    // The last LBN lies in every range that starts on the drive; each counts it once.
    EXPECT_EQ(Read(d, 2047, 1, buf.data()).Outcome, ScsiOutcome::ScsiStatus);
    // One failed attempt at LBN 2047 counts in all three ranges that hold it, so the next read
    // passes.
    EXPECT_EQ(Read(d, 2047, 1, buf.data()).Outcome, ScsiOutcome::Good);
}

TEST_F(SimDevice, OneWayFlakinessCountsOnlyItsDirection) {
    Device d = Open("sim:1m,flakyread=5x1,flakywrite=9x1");
    std::vector<std::uint8_t> buf(512);
    // flakyread= makes writes to LBN 5 pass and fails its first read. flakywrite= does the reverse
    // for LBN 9.
    EXPECT_EQ(Write(d, 5, 1, buf.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(Read(d, 5, 1, buf.data()).Outcome, ScsiOutcome::ScsiStatus);
    EXPECT_EQ(Read(d, 5, 1, buf.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(Read(d, 9, 1, buf.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(Write(d, 9, 1, buf.data()).Outcome, ScsiOutcome::ScsiStatus);
}

TEST_F(SimDevice, FlipChangesOneBitOfThatLbnOnRead) {
    Device d = Open("sim:1m,flip=3");
    auto data = Pattern(8 * 512, 1);
    ASSERT_EQ(Write(d, 0, 8, data.data()).Outcome, ScsiOutcome::Good);
    std::vector<std::uint8_t> back(8 * 512);
    ASSERT_EQ(Read(d, 0, 8, back.data()).Outcome, ScsiOutcome::Good);
    int differing = 0;
    for (std::size_t i = 0; i < back.size(); ++i)
        if (back[i] != data[i]) {
            ++differing;
            // The single changed byte lies in LBN 3, bytes 1536..2047, and differs in exactly one
            // bit.
            EXPECT_EQ(i / 512, 3u);
            EXPECT_EQ(__builtin_popcount(back[i] ^ data[i]), 1);
        }
    EXPECT_EQ(differing, 1);
}

TEST_F(SimDevice, VanishesAfterItsIoBudget) {
    const std::string name = "sim:1m,vanish=64k";
    Device d = Open(name);
    std::vector<std::uint8_t> buf(65536);
    // This read uses exactly the 64 KiB budget and still succeeds; the next command of any kind
    // finds the device gone.
    EXPECT_EQ(Read(d, 0, 128, buf.data()).Outcome, ScsiOutcome::Good);
    auto r = Read(d, 0, 1, buf.data());
    EXPECT_EQ(r.Outcome, ScsiOutcome::DeviceGone);
    EXPECT_EQ(r.SystemError, kErrDeviceGone);
    EXPECT_EQ(ReadCapacity(d).Result.Outcome, ScsiOutcome::DeviceGone);
    // A vanished device cannot be opened again by its name.
    EXPECT_EQ(OpenDevice(name).Error, kErrNoSuchDevice);
}

TEST_F(SimDevice, LbnSizeAndTypeShowInTheAnswers) {
    Device d = Open("sim:1m,lbn=4096,type=5");
    std::uint8_t inq[scsi::kInquiryDataBytes];
    ASSERT_EQ(Inquiry(d, inq).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(inq[0], 5);
    auto cap = ReadCapacity(d);
    EXPECT_EQ(cap.LbnSize, 4096u);
    // 1 MiB / 4096 = 256 LBNs, so the last is 255.
    EXPECT_EQ(cap.LastLbn, 255u);
    std::vector<std::uint8_t> buf(4096);
    // lbnSize 4096 keeps the buffer length equal to what the command asks for.
    EXPECT_EQ(Read(d, 255, 1, buf.data(), 4096).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(Read(d, 256, 1, buf.data(), 4096).Sense[2], scsi::kSenseIllegalRequest);
}

TEST_F(SimDevice, CommandFaultsAnswerTheWayTheNameAsks) {
    // Each fail= entry selects a command and, after the colon, the way it fails. Without a colon,
    // the outcome is a SCSI status.
    Device d = Open("sim:1m,fail=inquiry,fail=capacity:transport,fail=read:system,fail=close");
    std::uint8_t inq[scsi::kInquiryDataBytes];
    EXPECT_EQ(Inquiry(d, inq).Outcome, ScsiOutcome::ScsiStatus);
    EXPECT_EQ(ReadCapacity(d).Result.Outcome, ScsiOutcome::Transport);
    std::vector<std::uint8_t> buf(512);
    auto r = Read(d, 0, 1, buf.data());
    EXPECT_EQ(r.Outcome, ScsiOutcome::SystemError);
    EXPECT_EQ(r.SystemError, kErrNotPermitted);
    // Writes are not listed, so they pass.
    EXPECT_EQ(Write(d, 0, 1, buf.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(d.Close(), static_cast<int>(kDeviceFailureCode));
    // A failing close still leaves the device closed.
    EXPECT_FALSE(d.IsOpen());
}

TEST_F(SimDevice, LockIsExclusiveUntilTheHolderCloses) {
    Device first = Open("sim:1m");
    Device second = Open("sim:1m");
    EXPECT_EQ(first.Lock(), 0);
    EXPECT_EQ(second.Lock(), kErrDeviceBusy);
    // Assigning an empty Device closes the first handle and releases its lock.
    first = Device();
    EXPECT_EQ(second.Lock(), 0);
}

TEST_F(SimDevice, MountedDriveRefusesTheLockUntilUnmounted) {
    const std::string name = "sim:1m,mounted=/media/user/STICK";
    Device device = Open(name);
    const std::vector<std::string> mounted = {"/media/user/STICK"};
    EXPECT_EQ(MountedFileSystems(name), mounted);
    // The mount point is visible both by name and through the open device, and it keeps the lock
    // refused until it is unmounted.
    EXPECT_EQ(device.MountPoints(), mounted);
    EXPECT_EQ(device.Lock(), kErrDeviceBusy);
    std::string reason;
    EXPECT_EQ(UnmountFileSystems(name, reason), 0);
    EXPECT_TRUE(MountedFileSystems(name).empty());
    EXPECT_EQ(device.Lock(), 0);
    // A simulated drive is opened by the process itself: no grant is needed or held.
    const DeviceAccessResult access = AcquireDeviceAccess(name);
    EXPECT_EQ(access.Error, 0);
    EXPECT_EQ(access.Grant, nullptr);
}

TEST_F(SimDevice, HugeDevicesAnswerTheSixteenByteForms) {
    Device d = Open("sim:4t,real=1m");
    auto cap10 = ReadCapacity(d);
    // 4 TiB / 512 = 2^33 LBNs, which is too many for 4 bytes, so the 10-byte answer reports
    // 0xFFFFFFFF.
    EXPECT_EQ(cap10.LastLbn, 0xFFFFFFFFu);
    auto cap16 = ReadCapacity(d, true);
    ASSERT_EQ(cap16.Result.Outcome, ScsiOutcome::Good);
    EXPECT_EQ(cap16.LastLbn, (4ull << 40) / 512 - 1);
    auto data = Pattern(512, 5);
    // This address ends above 2^32, so Transfer sends the 16-byte commands. With real=1m, it wraps
    // onto LBN 7 of the small store.
    const std::uint64_t high = (1ull << 32) + 7;
    ASSERT_EQ(Write(d, high, 1, data.data()).Outcome, ScsiOutcome::Good);
    std::vector<std::uint8_t> back(512);
    ASSERT_EQ(Read(d, high, 1, back.data()).Outcome, ScsiOutcome::Good);
    EXPECT_EQ(back, data);
}

TEST_F(SimDevice, WrongBufferLengthIsRefusedNotOverrun) {
    Device d = Open("sim:1m");
    // Byte 8 asks for 2 LBNs, that is 1024 bytes, but the buffer holds only 512.
    std::uint8_t cdb[10] = {scsi::kRead10, 0, 0, 0, 0, 0, 0, 0, 2, 0};
    std::uint8_t buf[512];
    auto r = d.Execute({cdb, DataDirection::FromDevice, buf, sizeof buf});
    EXPECT_EQ(r.Outcome, ScsiOutcome::SystemError);
    EXPECT_EQ(r.SystemError, kErrInvalidRequest);

    // With a reported block length of 0 the command's length is 0 too: nothing may be moved.
    Device zero = Open("sim:1m,lbn=0");
    std::uint8_t guard[1024];
    std::fill(std::begin(guard), std::end(guard), 0xAB);
    // 2 LBNs of size 0 ask for 0 bytes. The buffer length also says 0, yet the command is still
    // refused and the guard bytes stay untouched.
    r = zero.Execute({cdb, DataDirection::FromDevice, guard, 0});
    EXPECT_EQ(r.SystemError, kErrInvalidRequest);
    EXPECT_EQ(guard[0], 0xAB);
}

TEST_F(SimDevice, NamesOutsideTheGrammarDoNotOpen) {
    // An unknown size suffix makes the name invalid.
    EXPECT_EQ(OpenDevice("sim:64q").Error, kErrInvalidRequest);
}

// A test thread writes and reads one device while another thread identifies it, as the window
// does when it refreshes the drive list during a run.
TEST_F(SimDevice, ServesTwoThreadsAtOnce) {
    const std::string name = "sim:16m";
    Device worker = Open(name);
    // The lister opens the same name 200 times and reads its capacity while the worker writes and
    // verifies all 32768 LBNs of the 16 MiB device.
    std::thread lister([&] {
        for (int i = 0; i < 200; ++i) {
            Device d = Open(name);
            EXPECT_EQ(ReadCapacity(d).Result.Outcome, ScsiOutcome::Good);
        }
    });
    for (std::uint64_t lbn = 0; lbn < 32768; lbn += 128) {
        auto data = Pattern(65536, static_cast<std::uint8_t>(lbn));
        ASSERT_EQ(Write(worker, lbn, 128, data.data()).Outcome, ScsiOutcome::Good);
        std::vector<std::uint8_t> back(65536);
        ASSERT_EQ(Read(worker, lbn, 128, back.data()).Outcome, ScsiOutcome::Good);
        ASSERT_EQ(back, data);
    }
    lister.join();
}

} // namespace
} // namespace platform::testing
