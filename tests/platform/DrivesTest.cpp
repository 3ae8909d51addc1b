/*
 * Builds a throwaway /sys tree under the temporary directory, with block/<name> links into
 * devices/<path>/<name> holding removable, dev, size, queue and device attribute files. It then
 * runs ListWholeDisks, KindOfDevice and DescribeDisk against that root in place of the real one.
 * The tests fix the listing order, the kind each layout maps to, and how sizes and identity come
 * from the attributes alone.
 */
#include <gtest/gtest.h>

#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A small /sys: disks are links into a device tree, as the kernel lays them out.
class FakeSys : public ::testing::Test {
protected:
    // The folder name carries the process id, so concurrent test processes get separate trees. The
    // destructor removes the whole tree.
    FakeSys() : Root(fs::temp_directory_path() / ("drevanta-sys-" + std::to_string(::getpid()))) {
        fs::create_directories(Root / "block");
    }
    ~FakeSys() override { fs::remove_all(Root); }

    // Writes the removable flag, and optionally a SCSI type, and then links the disk into block/
    // the way the kernel lays it out.
    void Disk(const std::string& name, const std::string& where, const char* removable,
              const char* scsiType = nullptr) {
        const fs::path dir = Root / "devices" / where / name;
        fs::create_directories(dir / "device");
        std::ofstream(dir / "removable") << removable << "\n";
        if (scsiType)
            std::ofstream(dir / "device" / "type") << scsiType << "\n";
        fs::create_directory_symlink(dir, Root / "block" / name);
    }

    fs::path Root;
};

TEST_F(FakeSys, ListsWholeDisksInNameOrderWithTheirKind) {
    Disk("sdaa", "pci0/ata1/host0", "0");
    Disk("sdb", "pci0/usb1/1-1/host2", "0"); // a USB disk that says it is fixed
    Disk("sda", "pci0/ata1/host0", "0");
    Disk("sdc", "pci0/ata2/host1", "1");
    Disk("mmcblk0", "pci0/mmc_host/mmc0/mmc0:0001", "0");
    Disk("sr0", "pci0/ata3/host3", "1", "5");
    Disk("loop10", "virtual", "0");
    Disk("loop2", "virtual", "0");
    Disk("nbd0", "virtual", "0");

    const auto disks = ListWholeDisks(Root.string());
    std::vector<std::string> names;
    names.reserve(disks.size());
    for (const auto& d : disks)
        names.push_back(d.Name);
    // The order is by name length first and then by bytes, so loop2 comes before loop10 and nbd0
    // before sdaa.
    EXPECT_EQ(names, (std::vector<std::string>{"sda", "sdb", "sdc", "sr0", "nbd0", "sdaa", "loop2",
                                               "loop10", "mmcblk0"}));
    // sdb is expected to be Removable though its removable file says 0. The expected kinds are:
    // sr0 with type 5 is CdRom, nbd0 is Network, the loop disks are Unknown, and mmcblk0 is
    // Removable.
    const DriveKind expected[] = {DriveKind::Fixed,   DriveKind::Removable, DriveKind::Removable,
                                  DriveKind::CdRom,   DriveKind::Network,   DriveKind::Fixed,
                                  DriveKind::Unknown, DriveKind::Unknown,   DriveKind::Removable};
    for (std::size_t i = 0; i < disks.size(); ++i)
        EXPECT_EQ(disks[i].Kind, expected[i]) << names[i];
}

TEST_F(FakeSys, KindOfANamedDevice) {
    Disk("sdb", "pci0/usb1/1-1/host2", "0");
    EXPECT_EQ(KindOfDevice("sdb", Root.string()), DriveKind::Removable);
    // A /dev/ prefix is accepted. An unknown name, or one that climbs out with "..", gives
    // Unknown.
    EXPECT_EQ(KindOfDevice("/dev/sdb", Root.string()), DriveKind::Removable);
    EXPECT_EQ(KindOfDevice("sdz", Root.string()), DriveKind::Unknown);
    EXPECT_EQ(KindOfDevice("../block/sdb", Root.string()), DriveKind::Unknown);
    // A simulated-device name is always Removable, whatever its letter case.
    EXPECT_EQ(KindOfDevice("SIM:64m,bad=1-2", Root.string()), DriveKind::Removable);
}

// A disk the user may not open yet is described from the kernel's attributes alone: the size is
// counted in 512-byte sectors whatever the block size.
TEST_F(FakeSys, DescribesADiskWithoutOpeningIt) {
    Disk("sdb", "pci0/usb1/1-1/host2", "1");
    const fs::path dir = Root / "block" / "sdb";
    std::ofstream(dir / "dev") << "8:16\n";
    // The size counts 512-byte sectors: 3911680 × 512 / 4096 = 488960 LBNs of 4096 bytes.
    std::ofstream(dir / "size") << "3911680\n";
    fs::create_directories(dir / "queue");
    std::ofstream(dir / "queue" / "logical_block_size") << "4096\n";
    // The trailing blanks and newline of the vendor file are trimmed away.
    std::ofstream(dir / "device" / "vendor") << "Maker   \n";
    std::ofstream(dir / "device" / "model") << "Stick\n";
    std::ofstream(dir / "device" / "rev") << "1.00\n";

    const auto disk = DescribeDisk("/dev/sdb", Root.string());
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->Vendor, "Maker");
    EXPECT_EQ(disk->Product, "Stick");
    EXPECT_EQ(disk->Revision, "1.00");
    EXPECT_EQ(disk->LbnSize, 4096u);
    EXPECT_EQ(disk->LbnCount, 3911680u * 512 / 4096);
    // Identity comes from the "8:16" in the dev file.
    EXPECT_EQ(disk->Identity, makedev(8, 16));

    EXPECT_FALSE(DescribeDisk("sdz", Root.string()));
    // Simulated names and unknown disks get no description.
    EXPECT_FALSE(DescribeDisk("sim:64m", Root.string()));
    fs::remove(dir / "size");
    EXPECT_FALSE(DescribeDisk("sdb", Root.string())) << "no size, no description";
}

TEST_F(FakeSys, NoBlockFolderMeansNoDisks) {
    fs::remove_all(Root / "block");
    // A missing block folder yields an empty list, not an error.
    EXPECT_TRUE(ListWholeDisks(Root.string()).empty());
}

} // namespace
} // namespace platform
