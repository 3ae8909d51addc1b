// The names that tell drives tested side by side apart, and the files each of them gets.

#include "engine/DriveShortName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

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

TEST(DriveShortName, PortKeepsOnlyFileNameCharacters) {
    EXPECT_EQ(PortFilePart("pci-0000:00:14.0-usb-0:2:1.0-scsi-0:0:0:0"),
              "pci-0000_00_14.0-usb-0_2_1.0-scsi-0_0_0_0");
    EXPECT_EQ(PortFilePart("a/b\\c d\xc3\xa9"), "a_b_c_d__");
    EXPECT_EQ(PortFilePart(""), "");
}

TEST(DriveShortName, PerDriveFileKeepsFolderAndExtension) {
    const struct {
        const char* File;
        const char* Port;
        const char* Expected;
    } cases[] = {
        {"/tmp/run.log", "pci-0:1", "/tmp/run-sdb-pci-0_1.log"},
        {"/tmp/run.log", "", "/tmp/run-sdb.log"},
        {"report.json", "", "report-sdb.json"},
        {"/tmp/a.d/report", "", "/tmp/a.d/report-sdb"},
        {"/tmp/a.b.log", "", "/tmp/a.b-sdb.log"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PerDriveFileName(c.File, "sdb", c.Port), c.Expected) << c.File;
}

} // namespace
