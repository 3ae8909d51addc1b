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

    // A USB device at usbDevice (below /sys) with the disk's folder at disk below it.
    void UsbBlock(const std::string& name, const std::string& usbDevice, const std::string& disk) {
        const fs::path usb = Sys() / usbDevice;
        fs::create_directories(usb);
        std::ofstream(usb / "idVendor") << "abcd\n";
        Block(name, usb / disk);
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

TEST_F(FakeTree, ControllerIsTheRootHubAndThePciDeviceAboveIt) {
    const struct {
        const char* Disk;
        const char* UsbDevice; // below /sys; empty for a disk not on USB
        const char* Below;     // the disk's folder below the USB device (or below /sys)
        const char* Expected;
    } cases[] = {
        {"sdc", "devices/pci0000:00/0000:00:14.0/usb2/2-2",
         "2-2:1.0/host7/target7:0:0/7:0:0:0/block/sdc", "usb2 at 0000:00:14.0"},
        {"sdd", "devices/pci0000:00/0000:00:14.0/usb3/3-2/3-2.4",
         "3-2.4:1.0/host8/target8:0:0/8:0:0:0/block/sdd", "usb3 at 0000:00:14.0"},
        {"sde", "devices/pci0000:00/0000:00:1c.0/0000:03:00.0/usb5/5-1",
         "5-1:1.0/host9/target9:0:0/9:0:0:0/block/sde", "usb5 at 0000:03:00.0"},
        {"sdf", "devices/platform/soc/3f980000.usb/usb1/1-1/1-1.2",
         "1-1.2:1.0/host10/target10:0:0/10:0:0:0/block/sdf", "usb1"},
        {"mmcblk0", "devices/pci0000:00/0000:00:14.0/usb1/1-3",
         "1-3:1.0/mmc_host/mmc0/block/mmcblk0", "usb1 at 0000:00:14.0"},
        {"nvme0n1", "", "devices/pci0000:00/0000:00:1d.0/0000:04:00.0/nvme/nvme0/nvme0n1", ""},
    };
    for (const auto& c : cases) {
        if (*c.UsbDevice == '\0')
            Block(c.Disk, Sys() / c.Below);
        else
            UsbBlock(c.Disk, c.UsbDevice, c.Below);
        EXPECT_EQ(Identify(c.Disk).Usb.Controller, c.Expected) << c.Disk;
    }
    // The disk the tree was built with, named through its partition.
    EXPECT_EQ(Identify("/dev/sdb1").Usb.Controller, "usb2 at 0000:00:14.0");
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
