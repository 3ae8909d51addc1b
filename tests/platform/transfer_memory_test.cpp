/*
 * Checks AllocateTransferMemory and FreeTransferMemory. Each block, of any requested size
 * including 0, starts on a kTransferAlignment boundary, can be written over its whole size, and
 * must not overlap the other live blocks. Each free passes the size that was allocated, and
 * freeing null is also called. On Linux without AddressSanitizer, a block must also lie in a
 * mapping whose VmFlags in /proc/self/smaps include hg.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/transfer_memory.h"

#if defined(__linux__)
#include <fstream>
#include <sstream>
#endif

namespace {

using platform::AllocateTransferMemory;
using platform::FreeTransferMemory;
using platform::kTransferAlignment;
using platform::kTransferPiece;

bool Aligned(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % kTransferAlignment == 0;
}

// More blocks than one huge page holds: every one aligned, writable and apart from the others.
TEST(TransferMemory, BlocksAreAlignedAndApart) {
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 40; ++i) {
        auto* block = static_cast<unsigned char*>(AllocateTransferMemory(kTransferPiece));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(Aligned(block));
        // Filling each block with its own index lets the checks below find any block whose memory
        // was overwritten by another.
        std::memset(block, i, kTransferPiece);
        blocks.push_back(block);
    }
    std::set<unsigned char*> sorted(blocks.begin(), blocks.end());
    ASSERT_EQ(sorted.size(), blocks.size());
    // Sorted by address, each block must start at least kTransferPiece past the previous one, so
    // no two blocks overlap.
    for (auto it = sorted.begin(); std::next(it) != sorted.end(); ++it)
        EXPECT_GE(*std::next(it) - *it, static_cast<std::ptrdiff_t>(kTransferPiece));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i][0], i) << "block " << i;
        EXPECT_EQ(blocks[i][kTransferPiece - 1], i) << "block " << i;
        FreeTransferMemory(blocks[i], kTransferPiece);
    }
}

TEST(TransferMemory, OtherSizesAreAlignedToo) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{512}, std::size_t{4096},
                                   std::size_t{100000}, 2 * kTransferPiece}) {
        void* memory = AllocateTransferMemory(size);
        ASSERT_NE(memory, nullptr) << size;
        EXPECT_TRUE(Aligned(memory)) << size;
        std::memset(memory, 0xA5, size);
        FreeTransferMemory(memory, size);
    }
    FreeTransferMemory(nullptr, kTransferPiece);
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
// The VmFlags of the mapping that holds address, from /proc/self/smaps.
std::string FlagsOfMapping(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        // A line that parses as a hex start, a dash and a hex end opens a new mapping, and the
        // lines after it belong to that mapping. So VmFlags is returned only for the mapping that
        // contains the address.
        if (range >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= at && at < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return "";
}

// The kernel pins a block in one piece only when it lies in memory advised for huge pages.
TEST(TransferMemory, BlocksLieInMemoryAdvisedForHugePages) {
    void* block = AllocateTransferMemory(kTransferPiece);
    ASSERT_NE(block, nullptr);
    // The leading space keeps hg from matching inside a longer flag name.
    EXPECT_NE(FlagsOfMapping(block).find(" hg"), std::string::npos) << FlagsOfMapping(block);
    FreeTransferMemory(block, kTransferPiece);
}
#endif

} // namespace
