/*
 * These tests cover how DiscoverDrives turns a list of disk names and kinds into menu entries,
 * using simulated "sim:" drives whose size and quirks come from the name. Each entry carries its
 * display text, its 1-based position in the input as ItemValue, its drive name and the
 * identification the probe read. An optional trace receives one line for the drive mask and one
 * per probed disk. The fixture discards every simulated name the tests use once each test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/DriveDiscovery.h"
#include "platform/sim/sim.h"

namespace {

using platform::DiskEntry;
using platform::DriveKind;

// Each debug line is kept as a std::string so tests can compare the exact text and order.
struct RecordingTrace : DriveTrace {
    void DebugLog(const lString& line) override { Lines.emplace_back(line.CStr()); }
    std::vector<std::string> Lines;
};

// Probes a single removable simulated drive and returns the text between the first and last double
// quote of its entry. That is the identity, so the expectations need not spell it out. at(0)
// throws if the drive yields no entry.
std::string SimIdentity(const char* name) {
    std::vector<DiskEntry> one{{name, DriveKind::Removable}};
    auto entries = DiscoverDrives(one, {});
    const std::string text = entries.at(0).Text.CStr();
    const auto open = text.find('"');
    return text.substr(open + 1, text.rfind('"') - open - 1);
}

class Discovery : public ::testing::Test {
protected:
    ~Discovery() override {
        for (const char* name : {"sim:1910m", "sim:1536k", "sim:64m,type=5", "sim:32m",
                                 "sim:8m,lbn=4096", "sim:2m,serial=Q-1"}) {
            platform::sim::Discard(name);
        }
    }
};

TEST_F(Discovery, ListsRemovableDrivesThatAnswerInOrder) {
    // Five disks go in. The fixed one is skipped, and type=5 fails its probe. The other three come
    // out in input order, with ItemValue 1, 4 and 5 being their input positions.
    const std::vector<DiskEntry> disks = {{"sim:1910m", DriveKind::Removable},
                                          {"sim:32m", DriveKind::Fixed},
                                          {"sim:64m,type=5", DriveKind::Removable},
                                          {"sim:1536k", DriveKind::Removable},
                                          {"sim:8m,lbn=4096", DriveKind::Removable}};
    RecordingTrace trace;
    DriveDiscoveryOptions options;
    options.Trace = &trace;
    const auto entries = DiscoverDrives(disks, options);

    const std::string id = SimIdentity("sim:1910m");
    ASSERT_EQ(entries.size(), 3u);
    // 1910m shows as "1910MB" with 512-byte LBNs.
    EXPECT_STREQ(entries[0].Text.CStr(), ("sim:1910m 1910MB, \"" + id + "\", 512b").c_str());
    EXPECT_EQ(entries[0].ItemValue, 1u);
    EXPECT_STREQ(entries[0].DriveName.CStr(), "sim:1910m");
    // 1.5 MiB rounds down.
    EXPECT_EQ(std::string(entries[1].Text.CStr()).substr(0, 14), "sim:1536k 1MB,");
    EXPECT_EQ(entries[1].ItemValue, 4u);
    // The 4096-byte LBN size appears as ", 4096b" at the very end of the text, which is 7
    // characters.
    EXPECT_EQ(std::string(entries[2].Text.CStr()).find(", 4096b"),
              std::string(entries[2].Text.CStr()).size() - 7);
    EXPECT_EQ(entries[2].ItemValue, 5u);

    ASSERT_EQ(trace.Lines.size(), 5u); // the fixed drive is not probed
    // 0x3E is binary 111110, meaning bits 1 to 5 are set for the five listed disks. With no disks
    // the mask is 0.
    EXPECT_EQ(trace.Lines[0], "Existing drives mask = 0000003Eh");
    // 1910 MiB at 512 bytes per LBN is 1910 × 2048 = 3,911,680 LBNs.
    EXPECT_EQ(trace.Lines[1], "Removable sim:1910m, Detected, 3911680:512, \"" + id + "\"");
    EXPECT_EQ(trace.Lines[2],
              "Removable sim:64m,type=5, Could not DevCaps (Bad device type = 5/0) drive "
              "\"sim:64m,type=5\" -- Input/output error(5.)");
}

// A simulated drive reports "sim" as its transport and has neither a USB vendor id nor a port,
// which are checked together by concatenating them.
TEST_F(Discovery, EntryCarriesWhoTheDriveIs) {
    const auto entries = DiscoverDrives({{"sim:2m,serial=Q-1", DriveKind::Removable}}, {});
    ASSERT_EQ(entries.size(), 1u);
    const platform::DriveIdentity& id = entries[0].Identification;
    EXPECT_EQ(id.Vendor, "Drevanta");
    EXPECT_EQ(id.Product, "Simulated disk");
    EXPECT_EQ(id.Revision, "1.0");
    EXPECT_EQ(id.Serial, "Q-1");
    EXPECT_EQ(id.Transport, "sim");
    EXPECT_EQ(id.Usb.VendorId + id.Port, "");
    // The standard answer's vendor-specific bytes carry the same serial.
    EXPECT_STREQ(entries[0].Text.CStr(), "sim:2m,serial=Q-1 2MB, \"Drevanta, Simulated disk, 1.0, "
                                         "Q-1\", 512b");
}

// With AllDiskTypes set, the fixed disk is probed too and found with 32 × 2048 = 65,536 LBNs. The
// nonexistent name fails to open with ENOENT, so it gives a trace line but no entry.
TEST_F(Discovery, AllDiskTypesProbesEveryDisk) {
    const std::vector<DiskEntry> disks = {{"sim:32m", DriveKind::Fixed},
                                          {"nosuchdisk-h3", DriveKind::Unknown}};
    RecordingTrace trace;
    DriveDiscoveryOptions options;
    options.AllDiskTypes = true;
    options.Trace = &trace;
    const auto entries = DiscoverDrives(disks, options);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(std::string(entries[0].Text.CStr()).substr(0, 13), "sim:32m 32MB,");
    ASSERT_EQ(trace.Lines.size(), 3u);
    EXPECT_EQ(trace.Lines[1].substr(0, 27), "Fixed sim:32m, Detected, 65");
    EXPECT_EQ(trace.Lines[2], "Unknown nosuchdisk-h3, Could not open drive \"nosuchdisk-h3\" -- "
                              "No such file or directory(2.)");
}

// The command-line drive is appended after the list with ItemValue CmdLineDrive, even when the
// same drive is already listed. Its text is identical to the listed entry's.
TEST_F(Discovery, CommandLineDriveComesLastWithItsMarker) {
    const std::vector<DiskEntry> disks = {{"sim:32m", DriveKind::Removable}};
    DriveDiscoveryOptions options;
    options.CmdLineDriveName = "sim:32m";
    const auto entries = DiscoverDrives(disks, options);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].ItemValue, 1u);
    EXPECT_EQ(entries[1].ItemValue, CmdLineDrive);
    EXPECT_STREQ(entries[1].Text.CStr(), entries[0].Text.CStr());
}

// A command-line name that cannot be opened adds no entry. It also adds no trace line beyond the
// mask.
TEST_F(Discovery, CommandLineDriveThatIsNoRemovableDiskIsLeftOut) {
    DriveDiscoveryOptions options;
    options.CmdLineDriveName = "nosuchdisk-h3";
    RecordingTrace trace;
    options.Trace = &trace;
    EXPECT_TRUE(DiscoverDrives({}, options).empty());
    EXPECT_EQ(trace.Lines, std::vector<std::string>{"Existing drives mask = 00000000h"});
}

TEST(DriveTypeName, NamesEveryKind) {
    EXPECT_STREQ(DriveTypeName(DriveKind::Removable), "Removable");
    EXPECT_STREQ(DriveTypeName(DriveKind::Fixed), "Fixed");
    EXPECT_STREQ(DriveTypeName(DriveKind::Network), "Network");
    // CD-ROM is the one kind whose name is spelled differently from its enumerator.
    EXPECT_STREQ(DriveTypeName(DriveKind::CdRom), "CD-ROM");
    EXPECT_STREQ(DriveTypeName(DriveKind::Unknown), "Unknown");
}

} // namespace
