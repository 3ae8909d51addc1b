// The test-type table against what the engine really does with a drive.
#include "EngineRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// True when any byte of the drive differs from the zeros a fresh simulated drive holds.
bool DriveChanged(const std::string& drive) {
    lDirIo device(drive.c_str(), dioRead | dioNoFatal);
    uint32_t lbnSize = 0;
    const uint64_t lbnCount = device.GetSize(lbnSize);
    std::vector<uint8_t> block(lbnSize);
    for (uint64_t lbn = 0; lbn < lbnCount; ++lbn) {
        EXPECT_EQ(device.Read(block.data(), 1, lbn), 1u) << device.ErrText.CStr();
        for (uint8_t byte : block)
            if (byte != 0)
                return true;
    }
    return false;
}

// The erase question rests on this: a type that says it leaves the data alone must not change
// a single byte, and one that says it erases must. The quick check is run as /Destructive, the
// way in which it leaves its units written (it needs 2 MiB).
TEST(TestType, OnlyTypesThatWriteToTheDriveChangeItsData) {
    for (uint32_t type = 0; type < TestTypeCount; ++type) {
        EngineRun e(type == TestQuick ? "sim:4m" : "sim:256k");
        e.Prepare(TestTypePassMask(type));
        e.Tester.Settings.QuickDestructive = 1;
        e.Execute();
        EXPECT_NE(TestTypePassMask(type), 0u) << TestTypeRows[type].ListName;
        EXPECT_EQ(DriveChanged(e.Drive), TestTypeWritesToDrive(type))
            << TestTypeRows[type].ListName;
    }
}

TEST(TestType, ValuesOutsideTheTableRunNothingAndWriteNothing) {
    for (uint32_t type : {TestTypeCount, uint32_t(-1)}) {
        EXPECT_EQ(TestTypePassMask(type), 0u) << type;
        EXPECT_FALSE(TestTypeWritesToDrive(type)) << type;
    }
}

} // namespace
