// The names that tell drives tested side by side apart, and the files each of them gets.

#include "engine/DriveShortName.h"
#include "platform/pathsep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using testing::ElementsAre;

TEST(DriveShortName, EachKindOfNameGivesItsShortName) {
    const struct {
        Names Given;
        Names Expected;
    } cases[] = {
        {{"/dev/sdb", "/dev/loop3"}, {"sdb", "loop3"}},
        {{"E:", "\\\\.\\F:", "G:\\"}, {"E", "F", "G"}},
        // Simulated drives are counted apart from the others, in the order given.
        {{"sim:64m", "/dev/sdc", "SIM:1g,real=64m", "sim:8m"}, {"sim1", "sdc", "sim2", "sim3"}},
        // Two names that end alike must not share files.
        {{"/dev/sdb", "/mnt/images/sdb", "/srv/sdb"}, {"sdb", "sdb-2", "sdb-3"}},
        {{"/dev/sdb", "/a/sdb-2", "/b/sdb"}, {"sdb", "sdb-2", "sdb-3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveShortNames(c.Given), c.Expected) << c.Given.front();
}

TEST(DriveShortName, ShortNameOfEachKindOfDrive) {
    const struct {
        std::string Drive;
        bool Simulated;
        unsigned SimNumber;
        std::string Short;
    } cases[] = {
        {"sim:64m,real=16m", true, 2, "sim2"},
        {"/dev/sdb", false, 0, "sdb"},
        {"sdb", false, 0, "sdb"},
        {"/dev/loop3/", false, 0, "loop3"},
        {"/dev/disk/by-id/usb-Maker_Stick_0123-0:0", false, 0, "usb-Maker_Stick_0123-0:0"},
        {"E:", false, 0, "E"},
        // Only a letter before the colon is a drive letter.
        {"sde:", false, 0, "sde:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortDriveName(c.Drive, c.Simulated, c.SimNumber), c.Short) << c.Drive;
    EXPECT_TRUE(NamesRemovableDrives("Removable"));
    EXPECT_FALSE(NamesRemovableDrives("removable1"));
}

// Two drives must never share a prefix or write the same log file.
TEST(DriveShortName, RepeatedShortNamesAreNumbered) {
    EXPECT_THAT(UniqueNames({"sdb", "sdc", "sdb", "sdb", "sdb-2"}),
                ElementsAre("sdb", "sdc", "sdb-2", "sdb-3", "sdb-2-2"));
}

TEST(DriveShortName, FileNamesOfADrive) {
    const std::string port = "pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0";
    EXPECT_EQ(PortForFileName(port), "pci-0000_00_14.0-usb-0_2_1.0-scsi-0_0_0_0");
    EXPECT_EQ(DriveFileStem("sdb", port), "sdb-pci-0000_00_14.0-usb-0_2_1.0-scsi-0_0_0_0");
    EXPECT_EQ(DriveFileStem("sim1", ""), "sim1");
    EXPECT_EQ(DriveFileStem("a b", "x/y"), "a_b-x_y");
    EXPECT_EQ(PortForFileName("a/b\\c d\xc3\xa9"), "a_b_c_d__");

    EXPECT_EQ(LogDirFileName("logs", "sdb"),
              std::string("logs") + platform::kPathSeparator + "sdb.log");
    EXPECT_EQ(LogDirFileName("logs/", "sdb"), "logs/sdb.log");
    const struct {
        std::string File;
        std::string Named;
    } cases[] = {
        {"run.log", "run-sdb.log"},
        {"/tmp/run.test.json", "/tmp/run.test-sdb.json"},
        {"report.json", "report-sdb.json"},
        {"run", "run-sdb"},
        // A dot in a folder's name or at the start of the file's is no extension.
        {"/tmp/logs.d/run", "/tmp/logs.d/run-sdb"},
        {"/tmp/.drevanta", "/tmp/.drevanta-sdb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PerDriveFileName(c.File, "sdb"), c.Named) << c.File;
}

} // namespace
