// lDirIo on a real drive named by DREVANTA_TEST_DEVICE (for example sda inside the emulated-stick
// guest). Writes over LBNs 2048 to 2175 of that drive. Optionally DREVANTA_TEST_BAD_LBN names an
// LBN the drive answers with CHECK CONDITION.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "device/lDirIo.h"

namespace {

constexpr std::uint32_t Flags = dioWrite | dioNoFatal | dioLockVolume;
constexpr std::uint64_t ScratchLbn = 2048;

class RealDevice : public ::testing::Test {
protected:
    void SetUp() override {
        const char* name = std::getenv("DREVANTA_TEST_DEVICE");
        if (name == nullptr || *name == 0) {
            GTEST_SKIP() << "set DREVANTA_TEST_DEVICE to a drive whose data may be destroyed "
                            "to run lDirIo against real hardware";
        }
        Name = name;
    }
    std::string Name;
};

TEST_F(RealDevice, IdentifiesWritesAndReadsBack) {
    std::vector<std::uint8_t> data(65536), back(65536);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + 1);
    lDirIo d(lString(Name.c_str()), Flags);
    ASSERT_EQ(d.ErrCode, 0u) << d.ErrText.CStr();
    std::uint32_t lbnSize = 0;
    const std::uint64_t lbnCount = d.GetSize(lbnSize);
    std::printf("%s: %llu LBNs of %u bytes, \"%s\"\n", Name.c_str(),
                static_cast<unsigned long long>(lbnCount), lbnSize, d.GetInqInfo().CStr());
    ASSERT_EQ(lbnSize, 512u);
    ASSERT_EQ(d.Write(data.data(), 128, ScratchLbn), 128u) << d.ErrText.CStr();
    ASSERT_EQ(d.Read(back.data(), 128, ScratchLbn), 128u) << d.ErrText.CStr();
    EXPECT_EQ(back, data);
    EXPECT_EQ(d.Read(back.data(), 1, lbnCount), 0u); // one past the end
    EXPECT_EQ(d.ErrCode, static_cast<std::uint32_t>(EIO)) << d.ErrText.CStr();
    std::printf("past the end: %s\n", d.ErrText.CStr());
}

TEST_F(RealDevice, BadLbnIsADeviceSideFailure) {
    const char* bad = std::getenv("DREVANTA_TEST_BAD_LBN");
    if (bad == nullptr)
        GTEST_SKIP() << "set DREVANTA_TEST_BAD_LBN to an LBN the drive refuses";
    lDirIo d(lString(Name.c_str()), Flags);
    ASSERT_EQ(d.ErrCode, 0u) << d.ErrText.CStr();
    std::vector<std::uint8_t> buffer(512);
    EXPECT_EQ(d.Read(buffer.data(), 1, std::strtoull(bad, nullptr, 10)), 0u);
    EXPECT_EQ(d.ErrCode, static_cast<std::uint32_t>(EIO));
    const std::string expected =
        "Could not DevIoCtl::Read (Status = 2/0) drive \"" + Name + "\" -- Input/output error(5.)";
    EXPECT_EQ(expected, d.ErrText.CStr());
}

// With DREVANTA_TEST_VANISH set, the drive is expected to be unplugged during a sweep: the sweep
// stops at a failure, and once the kernel has removed the drive it cannot be opened again.
TEST_F(RealDevice, UnpluggedDriveFailsThenCannotBeOpened) {
    if (std::getenv("DREVANTA_TEST_VANISH") == nullptr) {
        GTEST_SKIP() << "set DREVANTA_TEST_VANISH for a drive that is unplugged during the sweep";
    }
    std::vector<std::uint8_t> buffer(65536);
    {
        lDirIo d(lString(Name.c_str()), Flags);
        ASSERT_EQ(d.ErrCode, 0u) << d.ErrText.CStr();
        std::uint32_t lbnSize = 0;
        const std::uint64_t lbnCount = d.GetSize(lbnSize);
        for (std::uint64_t lbn = 0; lbn + 128 <= lbnCount && d.ErrCode == 0; lbn += 128) {
            d.Read(buffer.data(), 128, lbn);
        }
        std::printf("unplugged: %s\n", d.ErrText.CStr());
        EXPECT_NE(d.ErrCode, 0u);
    }
    // The kernel takes the node away some time after the drive has gone.
    const std::filesystem::path node = Name.rfind("/dev/", 0) == 0 ? Name : "/dev/" + Name;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::filesystem::exists(node) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lDirIo again(lString(Name.c_str()), Flags);
    std::printf("reopen: %s\n", again.ErrText.CStr());
    EXPECT_EQ(again.ErrCode, static_cast<std::uint32_t>(ENOENT));
}

} // namespace
