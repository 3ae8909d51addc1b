// Keeping the user's data: the undo file holds every unit before the drive is written, the
// write-back leaves storage shared by two addresses as it was first, reads every unit back, and
// leaves in the undo file only what could not be put back.
#include "engine/KeptUnits.h"

#include "../support/Environment.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

namespace {

constexpr uint32_t LbnSize = 512;
constexpr uint32_t UnitLbns = 8;
constexpr std::size_t UnitBytes = std::size_t{UnitLbns} * LbnSize;

// A drive in memory that stores RealLbns and maps every LBN past them onto its storage, as a
// counterfeit whose addresses wrap does; some LBNs refuse writes, others drop them.
class MemoryDrive : public UnitDevice {
public:
    explicit MemoryDrive(uint64_t realLbns) : RealLbns(realLbns), Bytes(realLbns * LbnSize) {
        for (std::size_t i = 0; i < Bytes.size(); ++i)
            Bytes[i] = static_cast<unsigned char>(i * 13 + 1);
    }
    bool Write(AlignedBlock& block, uint32_t count, uint64_t lbn) override {
        if (Refuses.count(lbn) != 0)
            return false;
        if (Drops.count(lbn) == 0)
            std::copy_n(block.Data(), std::size_t{count} * LbnSize, At(lbn));
        return true;
    }
    bool Read(AlignedBlock& block, uint32_t count, uint64_t lbn) override {
        std::copy_n(At(lbn), std::size_t{count} * LbnSize, block.Data());
        return true;
    }
    unsigned char* At(uint64_t lbn) { return Bytes.data() + lbn % RealLbns * LbnSize; }
    void Fill(uint64_t lbn, unsigned char value) { std::fill_n(At(lbn), UnitBytes, value); }

    uint64_t RealLbns;
    std::vector<unsigned char> Bytes;
    std::set<uint64_t> Refuses;
    std::set<uint64_t> Drops;
};

class KeptUnitsTest : public ::testing::Test {
protected:
    KeptUnitsTest() { SetEnvironment(StateFolderVariable, State.Path().string().c_str()); }

    static UndoDrive Drive() {
        return UndoDrive{"sim:test", "sim:test", DriveFingerprint{7, 64, LbnSize}, "Sim, Disk"};
    }
    // Keeps the unit at lbn as the drive holds it now, then writes value over it, as a test does.
    void KeepAndOverwrite(KeptUnits& kept, uint64_t lbn, unsigned char value) {
        kept.Add(lbn, Memory.At(lbn), UnitBytes);
        lString error;
        ASSERT_TRUE(kept.Commit(error)) << error.CStr();
        kept.Touched(lbn);
        Memory.Fill(lbn, value);
    }
    std::vector<UndoUnit> UndoUnits(const std::string& path) {
        UndoDrive drive;
        std::vector<UndoUnit> units;
        lString error;
        EXPECT_TRUE(ReadUndoFile(path, drive, units, error)) << error.CStr();
        return units;
    }

    testsupport::TempDir State;
    MemoryDrive Memory{32};
    const std::vector<unsigned char> Before = Memory.Bytes;
};

TEST_F(KeptUnitsTest, TheUndoFileHoldsEveryUnitBeforeTheDriveIsWritten) {
    KeptUnits kept(Drive(), LbnSize);
    kept.Add(8, Memory.At(8), UnitBytes);
    kept.Add(16, Memory.At(16), UnitBytes);
    kept.Add(8, Memory.At(16), UnitBytes); // kept once, as first read
    lString error;
    ASSERT_TRUE(kept.Commit(error)) << error.CStr();
    const std::vector<UndoUnit> units = UndoUnits(kept.UndoPath());
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].Lbn, 8u);
    EXPECT_TRUE(std::equal(units[0].Data.begin(), units[0].Data.end(), Before.begin() + 8 * 512));
    EXPECT_EQ(units[1].Lbn, 16u);
}

TEST_F(KeptUnitsTest, StorageSharedByTwoAddressesGetsWhatItHeldBeforeTheTest) {
    KeptUnits kept(Drive(), LbnSize);
    KeepAndOverwrite(kept, 8, 0xA1);
    // LBN 40 wraps onto 8: what it holds now is the test's data at 8.
    KeepAndOverwrite(kept, 40, 0xA2);
    const KeptUnits::Outcome outcome = kept.WriteBack(Memory, [](std::size_t, std::size_t) {});
    EXPECT_EQ(outcome.Verified, 2u);
    EXPECT_TRUE(outcome.NotPutBack.empty());
    EXPECT_EQ(Memory.Bytes, Before);
    EXPECT_FALSE(kept.UndoLeft());
    EXPECT_FALSE(std::filesystem::exists(kept.UndoPath()));
}

TEST_F(KeptUnitsTest, OnlyUnitsReadBackEqualCountAndTheOthersStayInTheUndoFile) {
    KeptUnits kept(Drive(), LbnSize);
    KeepAndOverwrite(kept, 0, 0xB0);
    KeepAndOverwrite(kept, 8, 0xB1);
    kept.Add(16, Memory.At(16), UnitBytes);
    KeepAndOverwrite(kept, 24, 0xB3);
    kept.Touched(16); // its write was refused: it still holds its data
    Memory.Refuses = {16};
    Memory.Drops = {8};
    std::vector<std::size_t> progress;
    const KeptUnits::Outcome outcome =
        kept.WriteBack(Memory, [&](std::size_t done, std::size_t all) {
            EXPECT_EQ(all, 4u);
            progress.push_back(done);
        });
    EXPECT_EQ(progress, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(outcome.Verified, 2u);
    EXPECT_EQ(outcome.Held, 1u);
    EXPECT_EQ(outcome.NotPutBack, std::vector<uint64_t>{8});
    EXPECT_EQ(kept.Pending(), 1u);
    ASSERT_TRUE(kept.UndoLeft());
    const std::vector<UndoUnit> left = UndoUnits(kept.UndoPath());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Lbn, 8u);
    EXPECT_TRUE(std::equal(left[0].Data.begin(), left[0].Data.end(), Before.begin() + 8 * 512));
}

} // namespace
