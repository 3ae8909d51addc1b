// /Restore and /DiscardUndo, and the refusal of a test while the drive has an undo file, run by
// the console program on a loop device (a simulated drive lives in one process only).
#include "CliProcess.h"
#include "device/lDirIo.h"
#include "engine/UndoFile.h"
#include "tests/platform/LoopDevice.h"
#include "tests/support/Environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The unit under test is 8 LBNs starting at LBN 64. Buffers are sized for 512 bytes per LBN, 4096
// bytes in all.
constexpr uint64_t KeptLbn = 64;
constexpr uint32_t UnitLbns = 8;

// Each test gets a fresh loop device, a temporary state folder for undo files and a working folder
// for the console program.
class UndoCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Opening a loop device needs root, so without root or loop support the test is skipped
        // rather than failed.
        if (geteuid() != 0 || !Loop.Available())
            GTEST_SKIP() << platform::testing::LoopDevice::SkipReason();
        // Both the undo path this process computes and the one the console program reports must
        // come out of this folder, because the refusal text is checked for that same path.
        SetEnvironment(StateFolderVariable, State.Path().string().c_str());
        // The unit starts with known bytes, which the tests capture as "before".
        Fill(0x5a);
    }

    // The loop device's unit at KeptLbn, read or filled, through a handle of this process closed
    // before the console program opens the device.
    std::vector<unsigned char> Unit() {
        lDirIo device(lString(Loop.path().c_str()), dioRead | dioNoFatal);
        std::vector<unsigned char> data(std::size_t{UnitLbns} * 512);
        EXPECT_EQ(UnitLbns, device.Read(data.data(), UnitLbns, KeptLbn)) << device.ErrText.CStr();
        return data;
    }
    void Fill(unsigned char value) {
        lDirIo device(lString(Loop.path().c_str()), dioRead | dioWrite | dioNoFatal);
        const std::vector<unsigned char> data(std::size_t{UnitLbns} * 512, value);
        // Only a nonzero written count is required here, not the full 8 LBNs.
        EXPECT_NE(0u, device.Write(data.data(), UnitLbns, KeptLbn)) << device.ErrText.CStr();
    }
    // The drive is described as the undo file records it: the device path as both name and text, a
    // fingerprint of identity, LBN count and LBN size, and the inquiry text.
    UndoDrive Drive() {
        lDirIo device(lString(Loop.path().c_str()), dioRead | dioNoFatal);
        UndoDrive drive;
        drive.Name = Loop.path().c_str();
        drive.Text = Loop.path().c_str();
        uint32_t lbnSize = 0;
        // GetSize returns the LBN count and fills lbnSize through its reference.
        const uint64_t lbnCount = device.GetSize(lbnSize);
        drive.Fingerprint = {device.Identity(), lbnCount, lbnSize};
        drive.Inquiry = device.GetInqInfo();
        return drive;
    }
    // The unit as it is now kept in an undo file made for drive; then the drive is written over.
    std::string KeptFor(const UndoDrive& drive) {
        // The unit is read into the file before Fill overwrites it, so the file holds the 0x5a
        // bytes and the drive then holds 0xee.
        UndoFileWriter writer;
        lString error;
        std::string path = UndoFilePath(drive);
        EXPECT_TRUE(writer.Create(path, drive, error)) << error.CStr();
        EXPECT_TRUE(writer.Append({{KeptLbn, Unit()}}, error)) << error.CStr();
        writer.Close();
        Fill(0xee);
        return path;
    }
    clitest::CliResult Run(const std::vector<std::string>& keys) {
        // Every run names the loop device and adds /AllDiskTypes, then appends the test's own
        // keys.
        std::vector<std::string> args{"/Drive:" + Loop.path(), "/AllDiskTypes"};
        args.insert(args.end(), keys.begin(), keys.end());
        return clitest::RunCli(Dir, args);
    }

    platform::testing::LoopDevice Loop{4};
    testsupport::TempDir State;
    testsupport::TempDir Dir;
};

// Three runs happen in order. A write test is refused while the undo file exists, and the refusal
// names the file and suggests /Restore. Then /Restore writes the 0x5a bytes back and deletes the
// file. A second /Restore then fails because the file is gone.
TEST_F(UndoCommandsTest, RestorePutsTheDataBackAndRemovesTheFile) {
    const std::vector<unsigned char> before = Unit();
    const std::string path = KeptFor(Drive());

    const clitest::CliResult refused = Run({"/TestMode:Write", "/NoWriteWarning"});
    EXPECT_EQ(1, refused.ExitCode);
    EXPECT_NE(std::string::npos, refused.Err.find(path)) << refused.Err;
    EXPECT_NE(std::string::npos, refused.Err.find(" /Restore`")) << refused.Err;

    const clitest::CliResult result = Run({"/Restore"});
    EXPECT_EQ(0, result.ExitCode) << result.Out << result.Err;
    EXPECT_NE(std::string::npos, result.Out.find("1 of 1 unit put back and verified from " + path))
        << result.Out;
    EXPECT_EQ(before, Unit());
    EXPECT_FALSE(std::filesystem::exists(path));

    const clitest::CliResult again = Run({"/Restore"});
    EXPECT_EQ(1, again.ExitCode);
    EXPECT_NE(std::string::npos, again.Err.find("has no undo file in ")) << again.Err;
}

// Only Text and Inquiry differ from the real drive, yet the file lands on the same path. Both
// commands must refuse it, leaving the drive's data and the file untouched.
TEST_F(UndoCommandsTest, FileOfAnotherDriveUnderTheSameNameIsLeftAlone) {
    UndoDrive other = Drive();
    other.Text = "the stick of yesterday";
    other.Inquiry = "Another, Stick, 2.00, 42";
    const std::string path = KeptFor(other);
    const std::vector<unsigned char> overwritten = Unit();

    for (const char* key : {"/Restore", "/DiscardUndo"}) {
        // /NoWriteWarning is passed so that the missing confirmation /DiscardUndo otherwise needs
        // cannot be what causes the refusal.
        const clitest::CliResult result = Run({key, "/NoWriteWarning"});
        EXPECT_EQ(1, result.ExitCode) << key;
        EXPECT_NE(std::string::npos,
                  result.Err.find(path + " was made for drive the stick of yesterday, not for "
                                         "drive "))
            << key << ": " << result.Err;
        EXPECT_EQ(overwritten, Unit()) << key;
        EXPECT_TRUE(std::filesystem::exists(path)) << key;
    }
}

// Without /NoWriteWarning, /DiscardUndo fails and the error names that key. With it, the file is
// deleted but nothing is written back, so the drive keeps the 0xee bytes.
TEST_F(UndoCommandsTest, DiscardRemovesTheFileOnlyWhenConfirmed) {
    const std::string path = KeptFor(Drive());
    const std::vector<unsigned char> overwritten = Unit();

    const clitest::CliResult unconfirmed = Run({"/DiscardUndo"});
    EXPECT_EQ(1, unconfirmed.ExitCode);
    EXPECT_NE(std::string::npos, unconfirmed.Err.find("/NoWriteWarning")) << unconfirmed.Err;
    EXPECT_TRUE(std::filesystem::exists(path));

    const clitest::CliResult result = Run({"/DiscardUndo", "/NoWriteWarning"});
    EXPECT_EQ(0, result.ExitCode) << result.Out << result.Err;
    EXPECT_NE(std::string::npos,
              result.Out.find("Removed the undo file " + path + ": the data of 1 unit of drive "))
        << result.Out;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(overwritten, Unit());
}

} // namespace
