#include <gtest/gtest.h>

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
    FakeSys() : Root(fs::temp_directory_path() / ("drevanta-sys-" + std::to_string(::getpid()))) {
        fs::create_directories(Root / "block");
    }
    ~FakeSys() override { fs::remove_all(Root); }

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
    EXPECT_EQ(names, (std::vector<std::string>{"sda", "sdb", "sdc", "sr0", "nbd0", "sdaa", "loop2",
                                               "loop10", "mmcblk0"}));
    const DriveKind expected[] = {DriveKind::Fixed,   DriveKind::Removable, DriveKind::Removable,
                                  DriveKind::CdRom,   DriveKind::Network,   DriveKind::Fixed,
                                  DriveKind::Unknown, DriveKind::Unknown,   DriveKind::Removable};
    for (std::size_t i = 0; i < disks.size(); ++i)
        EXPECT_EQ(disks[i].Kind, expected[i]) << names[i];
}

TEST_F(FakeSys, KindOfANamedDevice) {
    Disk("sdb", "pci0/usb1/1-1/host2", "0");
    EXPECT_EQ(KindOfDevice("sdb", Root.string()), DriveKind::Removable);
    EXPECT_EQ(KindOfDevice("/dev/sdb", Root.string()), DriveKind::Removable);
    EXPECT_EQ(KindOfDevice("sdz", Root.string()), DriveKind::Unknown);
    EXPECT_EQ(KindOfDevice("../block/sdb", Root.string()), DriveKind::Unknown);
    EXPECT_EQ(KindOfDevice("SIM:64m,bad=1-2", Root.string()), DriveKind::Removable);
}

TEST_F(FakeSys, NoBlockFolderMeansNoDisks) {
    fs::remove_all(Root / "block");
    EXPECT_TRUE(ListWholeDisks(Root.string()).empty());
}

} // namespace
} // namespace platform
