#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system_identity.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsbDevice = "devices/pci0000:00/0000:00:14.0/usb2/2-1";
constexpr const char* kUsbDisk = "2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb";
constexpr const char* kPort = "pci-0000:00:14.0-usb-0:1:1.0-scsi-0:0:0:0";

// A small /sys and /dev: a USB stick sdb with a partition, a SATA disk sda, and udev's by-path
// links, laid out as the kernel and udev lay them out.
class FakeTree : public ::testing::Test {
protected:
    FakeTree() {
        const fs::path usb = Sys() / kUsbDevice;
        fs::create_directories(usb);
        for (const auto& [name, value] : {std::pair{"idVendor", "abcd"},
                                          {"idProduct", "1234"},
                                          {"manufacturer", "Maker"},
                                          {"product", "Flash Disk"},
                                          {"serial", "AA0042"},
                                          {"speed", "480"}})
            std::ofstream(usb / name) << value << "\n";
        // The interface folder below the device names no maker of its own.
        Block("sdb", usb / kUsbDisk);
        Block("sdb1", usb / kUsbDisk / "sdb1");
        std::ofstream(usb / kUsbDisk / "sdb1" / "partition") << "1\n";
        Block("sda", Sys() / "devices/pci0000:00/0000:00:17.0/ata1/host0/block/sda");

        fs::create_directories(ByPath());
        for (const char* node : {"sda", "sdb", "sdb1"})
            std::ofstream(Dev() / node);
        fs::create_directories(Dev() / "disk" / "by-id");
        fs::create_symlink("../../sdb", Dev() / "disk" / "by-id" / "usb-Maker_Flash_Disk_AA0042");
    }

    void Block(const std::string& name, const fs::path& dir) {
        fs::create_directories(dir);
        fs::create_directories(Sys() / "class" / "block");
        fs::create_directory_symlink(dir, Sys() / "class" / "block" / name);
    }
    void Link(const std::string& name, const std::string& node) {
        fs::create_symlink("../../" + node, ByPath() / name);
    }
    DriveIdentity Identify(const std::string& name) {
        return SystemDriveIdentity(name, Sys().string(), Dev().string());
    }

    fs::path Sys() const { return Root.Path() / "sys"; }
    fs::path Dev() const { return Root.Path() / "dev"; }
    fs::path ByPath() const { return Dev() / "disk" / "by-path"; }

    testsupport::TempDir Root;
};

TEST_F(FakeTree, UsbDiskNamesItsDeviceAndPortWhateverNameLeadsToIt) {
    Link(kPort, "sdb");
    Link(std::string(kPort) + "-part1", "sdb1");
    for (const char* name :
         {"sdb", "/dev/sdb", "/dev/sdb1", "/dev/disk/by-id/usb-Maker_Flash_Disk_AA0042"}) {
        const DriveIdentity id = Identify(name);
        EXPECT_EQ(id.Usb.VendorId, "abcd") << name;
        EXPECT_EQ(id.Usb.ProductId, "1234") << name;
        EXPECT_EQ(id.Usb.Manufacturer, "Maker") << name;
        EXPECT_EQ(id.Usb.Product, "Flash Disk") << name;
        EXPECT_EQ(id.Usb.Serial, "AA0042") << name;
        EXPECT_EQ(id.Usb.SpeedMbps, 480) << name;
        EXPECT_EQ(id.Port, kPort) << name;
        // What the drive says of itself and how it is reached are not the system's to tell.
        EXPECT_EQ(id.Vendor + id.Product + id.Revision + id.Serial + id.Transport, "") << name;
    }
}

TEST_F(FakeTree, ShortestByPathNameOfTheDiskItselfIsThePort) {
    Link("pci-0000:00:14.0-usbv2-0:1:1.0-scsi-0:0:0:0", "sdb");
    Link(kPort, "sdb");
    Link("pci-0000:00:14.0-usb-0:1:1.0-scsi-0:0:0:9", "sdb");
    Link("pci-0000:00:14.0-usb-0:1:1.0-scsi-0:0:0", "sdb1");
    Link("pci-0000:00:17.0-ata-1", "sda");
    EXPECT_EQ(Identify("sdb").Port, kPort);
    EXPECT_EQ(Identify("sda").Port, "pci-0000:00:17.0-ata-1");
}

TEST_F(FakeTree, WhatTheSystemDoesNotTellStaysEmpty) {
    const DriveIdentity sata = Identify("sda");
    EXPECT_EQ(sata.Usb.VendorId, "");
    EXPECT_EQ(sata.Usb.SpeedMbps, 0);
    // No by-path links: no port is made up.
    EXPECT_EQ(Identify("sdb").Port, "");
    for (const char* name : {"sdz", "sim:1m,serial=X", "../sys/class/block/sdb", "disk/sdb", ""}) {
        const DriveIdentity none = Identify(name);
        EXPECT_EQ(none.Usb.VendorId + none.Port, "") << name;
    }
}

} // namespace
} // namespace platform
