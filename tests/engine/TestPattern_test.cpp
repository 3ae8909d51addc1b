#include "engine/TestPattern.h"

#include "engine/CompareBlock.h"
#include "engine/CompareRuns.h"

#include "RecordingTester.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> Pattern(uint64_t lbn, uint32_t count, uint32_t lbnSize) {
    std::vector<unsigned char> block(static_cast<size_t>(count) * lbnSize);
    FillPattern(block.data(), lbn, count, lbnSize);
    return block;
}

// Compares one block as the compare pass of a drive of lbnCount LBNs does, closing its runs.
void Compare(RecordingTester& tester, const std::vector<unsigned char>& read, uint64_t lbn,
             uint32_t lbnSize, uint64_t lbnCount) {
    CompareRuns runs(tester);
    TestSettings settings;
    settings.LbnCount = lbnCount;
    settings.LbnSize = lbnSize;
    runs.Begin(settings);
    std::vector<unsigned char> expected(read.size());
    CompareBlock(expected.data(), read.data(), static_cast<uint32_t>(read.size() / lbnSize), lbn,
                 lbnSize, runs);
    runs.Verdict();
}

uint32_t WordAt(const std::vector<unsigned char>& block, size_t byteOffset) {
    const unsigned char* b = block.data() + byteOffset;
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

TEST(TestPattern, WordsOfLowLbnsAreTheAddressAndOffset) {
    const auto block = Pattern(0, 4, 512);
    for (uint32_t off = 0; off < 512; off += 4)
        EXPECT_EQ(WordAt(block, off), off);
    // Little-endian bytes 00 08 00 00 begin LBN 1.
    EXPECT_EQ(block[512], 0x00);
    EXPECT_EQ(block[513], 0x08);
    EXPECT_EQ(block[514], 0x00);
    EXPECT_EQ(block[515], 0x00);
    EXPECT_EQ(WordAt(block, 3 * 512 + 0x1FC), 0x19FCu);
}

TEST(TestPattern, FillMatchesPatternWordForEveryLbnSize) {
    const uint64_t starts[] = {0, 2097150, (1ull << 23) + 5, (1ull << 40) + 123};
    for (uint32_t lbnSize : {512u, 520u, 2048u, 4096u}) {
        for (uint64_t lbn : starts) {
            const uint32_t count = 65536 / lbnSize;
            const auto block = Pattern(lbn, count, lbnSize);
            for (uint32_t i = 0; i < count; ++i)
                for (uint32_t off = 0; off < lbnSize; off += 4)
                    ASSERT_EQ(WordAt(block, size_t(i) * lbnSize + off), PatternWord(lbn + i, off))
                        << "size " << lbnSize << " lbn " << lbn + i << " off " << off;
        }
    }
}

// The words streamed for the write pass are the filled ones, whether the LBN size and the
// buffer's alignment let them bypass the caches or not.
TEST(TestPattern, StreamWritesTheFilledWords) {
    const uint64_t lbn = (1ull << 21) + 77; // folds the high LBN bits in
    for (uint32_t lbnSize : {512u, 520u, 2048u, 4096u}) {
        const uint32_t count = 65536 / lbnSize;
        const auto want = Pattern(lbn, count, lbnSize);
        for (size_t misalign : {0, 4}) {
            std::vector<unsigned char> buffer(want.size() + 64, 0xEE);
            unsigned char* at = buffer.data() +
                                (64 - reinterpret_cast<uintptr_t>(buffer.data()) % 16) % 16 +
                                misalign;
            StreamPattern(at, lbn, count, lbnSize);
            EXPECT_EQ(std::memcmp(at, want.data(), want.size()), 0)
                << "size " << lbnSize << " misaligned by " << misalign;
            EXPECT_EQ(at[want.size()], 0xEE) << "size " << lbnSize;
        }
    }
}

TEST(TestPattern, LbnsOf4096BytesRepeatTheirFirstHalf) {
    const auto block = Pattern(5, 1, 4096);
    EXPECT_EQ(WordAt(block, 0x800), 0x2800u);
    EXPECT_EQ(std::memcmp(block.data(), block.data() + 2048, 2048), 0);
}

TEST(TestPattern, LbnsDifferingOnlyAboveBit20HoldDifferentWords) {
    // Without the fold, LBN 2^21 would hold the words of LBN 0 and a drive wrapping at 1 GiB
    // would pass; every such pair must differ, up to LBNs near 2^53.
    const uint64_t lows[] = {0, 1, 12345, (1ull << 21) - 1};
    const uint64_t highs[] = {1, 2, 4, 8, 3, 0xFFFFFFFFull};
    for (uint64_t low : lows) {
        for (uint64_t high : highs) {
            const uint64_t other = low | (high << 21);
            EXPECT_NE(PatternWord(low, 0), PatternWord(other, 0)) << low << " vs " << other;
            EXPECT_NE(PatternWord(other, 0x1FC), PatternWord(other ^ (1ull << 52), 0x1FC));
        }
    }
}

// LBNs of other sizes repeat the offset part of their words every 2048 bytes: a word off in the
// repeat, or in the last word, is found as surely as one in the first.
TEST(TestPattern, CompareFindsOneWordOffInEveryLbnSize) {
    const uint64_t lbn = 1000;
    for (uint32_t lbnSize : {520u, 2048u, 4096u}) {
        const uint32_t count = 65536 / lbnSize;
        for (uint32_t off : {0u, 2048u % lbnSize, lbnSize - 4}) {
            RecordingTester tester;
            tester.Map.Size(1 << 20, lbnSize);
            auto read = Pattern(lbn, count, lbnSize);
            const uint32_t index = count / 2;
            read[size_t(index) * lbnSize + off] ^= 1;
            Compare(tester, read, lbn, lbnSize, 1 << 20);
            const uint32_t want = PatternWord(lbn + index, off);
            char text[100];
            std::snprintf(
                text, sizeof text,
                "Error in data at LBN = %u (Off: %Xh): expected %08Xh, encountered %08Xh.",
                unsigned(lbn + index), off, want, want ^ 1);
            EXPECT_EQ(tester.MessagesOf(MsgError), std::vector<std::string>{text})
                << "size " << lbnSize << " off " << off;
            EXPECT_EQ(tester.Counters.Count(ClusterState::CompareError), 1u);
        }
    }
}

// A counterfeit drive stores LBN s + period where it stores s, so the compare pass reads back
// at LBN s what was written for s + period. Runs of whole simulated drives of these sizes would
// take gigabytes of memory; the block the drive returns is built here instead.
TEST(TestPattern, CounterfeitsWrappingAt1And4And8GiBFailTheComparison) {
    for (uint64_t period : {1ull << 21, 1ull << 23, 1ull << 24}) { // LBNs of 512 bytes
        for (uint64_t lbn : {uint64_t(0), period - 128, 3 * period + 256}) {
            RecordingTester tester;
            tester.Map.Size(8 * period, 512);
            const auto wrapped = Pattern(lbn + period, 128, 512);
            Compare(tester, wrapped, lbn, 512, 8 * period);
            EXPECT_EQ(tester.Counters.Count(ClusterState::CompareError), 128u)
                << "period " << period << " lbn " << lbn;
        }
    }
}

struct CompareCase {
    const char* Name;
    std::vector<std::pair<uint32_t, uint32_t>> Damage; // (LBN index in block, byte offset)
    std::vector<std::string> Messages;
    uint32_t CompareErrors;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.Name;
}

class CompareBlockTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareBlockTest, ReportsFirstDifferingWordOfEachLbn) {
    const CompareCase& c = GetParam();
    RecordingTester tester;
    tester.Map.Size(1 << 20, 512);
    const uint64_t lbn = 0;
    auto expected = Pattern(lbn, 128, 512);
    auto read = expected;
    for (auto [index, off] : c.Damage)
        std::memset(read.data() + size_t(index) * 512 + off, 0, 4);
    Compare(tester, read, lbn, 512, 1 << 20);
    EXPECT_EQ(tester.MessagesOf(MsgError), c.Messages);
    EXPECT_EQ(tester.Counters.Count(ClusterState::CompareError), c.CompareErrors);
    EXPECT_EQ(tester.Counters.Count(ClusterState::Good), 1u);
    CluStt::Reader map(tester.Map);
    EXPECT_EQ(map.At(0), c.CompareErrors ? ClusterState::CompareError : ClusterState::Good);
    EXPECT_EQ(map.At(1), ClusterState::Untested);
}

// The ten LBNs 1, 11, ... 91 with a zero word at offset 8.
std::vector<std::string> TenLbnMessages() {
    std::vector<std::string> m;
    for (uint32_t lbn = 1; lbn <= 91; lbn += 10) {
        char text[100];
        std::snprintf(text, sizeof text,
                      "Error in data at LBN = %u (Off: 8h): expected %08Xh, encountered 00000000h.",
                      lbn, (lbn << 11) | 8);
        m.push_back(text);
    }
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareBlockTest,
    ::testing::Values(
        CompareCase{"Equal", {}, {}, 0},
        CompareCase{"LastWordOfLbn3",
                    {{3, 0x1FC}},
                    {"Error in data at LBN = 3 (Off: 1FCh): expected 000019FCh, encountered "
                     "00000000h."},
                    1},
        CompareCase{"SecondWordZero",
                    {{7, 4}},
                    {"Error in data at LBN = 7 (Off: 4h): expected 00003804h, encountered "
                     "00000000h."},
                    1},
        CompareCase{"ManyWordsOneMessage",
                    {{2, 0x100}, {2, 0x104}, {2, 0x1F0}},
                    {"Error in data at LBN = 2 (Off: 100h): expected 00001100h, encountered "
                     "00000000h."},
                    1},
        CompareCase{"TenLbns",
                    {{1, 8},
                     {11, 8},
                     {21, 8},
                     {31, 8},
                     {41, 8},
                     {51, 8},
                     {61, 8},
                     {71, 8},
                     {81, 8},
                     {91, 8}},
                    TenLbnMessages(),
                    10}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
