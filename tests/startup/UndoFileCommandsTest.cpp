// A drive's undo file put back, refused for another drive, given up, and the refusal of a test
// that would write over the data it keeps; on a simulated drive in this process.
#include "startup/UndoFileCommands.h"

#include "engine/TestType.h"
#include "platform/sim/sim.h"
#include "tests/support/Environment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A unit is UnitLbns LBNs of LbnSize bytes: 8 × 512 = 4096 bytes, the buffer size ReadUnit and
// Fill use.
constexpr uint32_t LbnSize = 512;
constexpr uint32_t UnitLbns = 8;

class UndoFileCommandsTest : public ::testing::Test {
protected:
    // Points the state folder variable at the fixture's temporary directory, so the undo files
    // that UndoFilePath names fall inside a directory removed when the test ends.
    UndoFileCommandsTest() { SetEnvironment(StateFolderVariable, State.Path().string().c_str()); }
    ~UndoFileCommandsTest() override { platform::sim::Discard(Name); }

    UndoDrive Identified() { return IdentifiedUndoDrive(Device, Name, "sim 1MB"); }

    std::vector<unsigned char> ReadUnit(uint64_t lbn) {
        std::vector<unsigned char> data(UnitLbns * LbnSize);
        // Read returns how many LBNs it read; a short read fails the test but the buffer is still
        // returned.
        EXPECT_EQ(UnitLbns, Device.Read(data.data(), UnitLbns, lbn));
        return data;
    }
    void Fill(uint64_t lbn, unsigned char value) {
        const std::vector<unsigned char> data(UnitLbns * LbnSize, value);
        // Only a nonzero write count is checked here, not that all eight LBNs were written.
        EXPECT_NE(0u, Device.Write(data.data(), UnitLbns, lbn));
    }

    // Keeps the units at lbns in the drive's undo file, as a quick check does before it writes.
    std::string Kept(const UndoDrive& drive, const std::vector<UndoUnit>& units) {
        UndoFileWriter writer;
        lString error;
        // The path comes from the drive, and CheckUndoFile later finds the file at this same path,
        // as the tests assert.
        std::string path = UndoFilePath(drive);
        EXPECT_TRUE(writer.Create(path, drive, error)) << error.CStr();
        EXPECT_TRUE(writer.Append(units, error)) << error.CStr();
        return path;
    }

    testsupport::TempDir State;
    const std::string Name = "sim:1m";
    // Members initialize in declaration order, so Name is set before Device opens it.
    lDirIo Device{lString(Name.c_str()), dioRead | dioWrite | dioNoFatal};
};

TEST_F(UndoFileCommandsTest, RestorePutsTheKeptDataBackAndRemovesTheFile) {
    Fill(16, 0x11);
    Fill(800, 0x22);
    // The units are read after the fills, so the file keeps 0x11 and 0x22. The 0xee fills that
    // follow must be undone by the restore.
    const std::vector<UndoUnit> units{{16, ReadUnit(16)}, {800, ReadUnit(800)}};
    const std::string path = Kept(Identified(), units);
    Fill(16, 0xee);
    Fill(800, 0xee);

    const UndoFileCheck check = CheckUndoFile(Identified());
    ASSERT_EQ(path, check.Path);
    ASSERT_EQ("", check.Refusal);
    const UndoRestoreResult result = RestoreUndoFile(Device, check);
    EXPECT_TRUE(result.AllBack);
    ASSERT_EQ(1u, result.Lines.size());
    EXPECT_EQ("2 of 2 units put back and verified from " + path + ".", result.Lines[0]);
    EXPECT_EQ(units[0].Data, ReadUnit(16));
    EXPECT_EQ(units[1].Data, ReadUnit(800));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A unit the drive does not take stays in the file, alone, for the next try.
TEST_F(UndoFileCommandsTest, UnitsNotPutBackStayInTheFile) {
    // "sim:1m" holds 1 MiB = 2048 LBNs of 512 bytes, so LBN 2048 + 64 = 2112 lies past the drive's
    // end and cannot be written back.
    const uint64_t beyond = 2048 + 64;
    const std::vector<UndoUnit> units{{beyond, std::vector<unsigned char>(UnitLbns * LbnSize, 1)},
                                      {24, ReadUnit(24)}};
    const std::string path = Kept(Identified(), units);

    const UndoRestoreResult result = RestoreUndoFile(Device, CheckUndoFile(Identified()));
    EXPECT_FALSE(result.AllBack);
    ASSERT_GE(result.Lines.size(), 2u);
    // Only the unit at LBN 24 goes back, hence "1 of 2". A line is then added for each unit that
    // failed.
    EXPECT_EQ("1 of 2 units put back and verified from " + path + ".", result.Lines[0]);
    EXPECT_EQ("Could not put back the unit at LBN " + std::to_string(beyond) + ".",
              result.Lines[1]);
    // The file stays at its path and is rewritten to hold just the unit that failed.
    const UndoFileCheck left = CheckUndoFile(Identified());
    ASSERT_EQ(path, left.Path);
    ASSERT_EQ(1u, left.Units.size());
    EXPECT_EQ(beyond, left.Units[0].Lbn);
}

TEST_F(UndoFileCommandsTest, FileOfAnotherDriveUnderTheSameNameIsRefused) {
    // Only Text and Inquiry differ, so the file lands at the identified drive's path, and the
    // check then finds a file that was made for another drive.
    UndoDrive other = Identified();
    other.Text = "sim 1MB of yesterday";
    other.Inquiry = "Another, Stick, 2.00, 42";
    const std::string path = Kept(other, {{16, ReadUnit(16)}});

    const UndoFileCheck check = CheckUndoFile(Identified());
    EXPECT_EQ(path, check.Path);
    EXPECT_EQ("The undo file " + path +
                  " was made for drive sim 1MB of yesterday, not for drive sim 1MB, which now "
                  "has the same name: nothing was written to either.",
              check.Refusal);
}

TEST_F(UndoFileCommandsTest, WritingTestsAreRefusedWhileTheDriveHasAnUndoFile) {
    // Before any undo file exists, no test type is refused.
    for (uint32_t type = 0; type < TestTypeCount; ++type)
        EXPECT_EQ("", UndoFileRefusal(Name, "sim 1MB", type)) << type << ", no file yet";
    const std::string path = Kept(Identified(), {{16, ReadUnit(16)}});
    for (uint32_t type = 0; type < TestTypeCount; ++type) {
        const std::string refusal = UndoFileRefusal(Name, "sim 1MB", type);
        // With a file present, only the types that TestTypeWritesToDrive marks are refused. The
        // refusal names the drive, the file and both commands that end the hold.
        if (!TestTypeWritesToDrive(type)) {
            EXPECT_EQ("", refusal) << type;
            continue;
        }
        EXPECT_EQ("The test would write over data of drive sim:1m kept in the undo file " + path +
                      " by a quick check that did not end: `drevanta-cli /Drive:sim:1m /Restore` "
                      "puts its data back, `drevanta-cli /Drive:sim:1m /DiscardUndo` gives it up.",
                  refusal)
            << type;
    }
}

TEST_F(UndoFileCommandsTest, DiscardRemovesTheFileAndSaysWhatIsGivenUp) {
    const std::string path = Kept(Identified(), {{16, ReadUnit(16)}, {24, ReadUnit(24)}});
    const UndoFileCheck check = CheckUndoFile(Identified());
    std::string text;
    // DiscardUndoFile reports through text, counting the units given up; CheckUndoFile afterwards
    // finds no file and returns an empty Path.
    EXPECT_TRUE(DiscardUndoFile(check, text));
    EXPECT_EQ("Removed the undo file " + path +
                  ": the data of 2 units of drive sim:1m is given up.",
              text);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ("", CheckUndoFile(Identified()).Path);
}

} // namespace
