#include "engine/CompareDecoder.h"

#include "engine/TestPattern.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Holding(uint64_t source, uint32_t lbnSize) {
    Bytes b(lbnSize);
    FillPattern(b.data(), source, 1, lbnSize);
    return b;
}

// The LBN's own words with the given bits (counted from the LBN's first byte) inverted.
std::function<Bytes(uint64_t, uint32_t)> Flipped(const std::vector<uint32_t>& bits) {
    return [bits](uint64_t lbn, uint32_t lbnSize) {
        Bytes b = Holding(lbn, lbnSize);
        for (uint32_t bit : bits)
            b[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        return b;
    };
}

std::function<Bytes(uint64_t, uint32_t)> DataOf(uint64_t source) {
    return [source](uint64_t, uint32_t lbnSize) { return Holding(source, lbnSize); };
}

std::function<Bytes(uint64_t, uint32_t)> Filled(unsigned char value) {
    return [value](uint64_t, uint32_t lbnSize) { return Bytes(lbnSize, value); };
}

struct DecodeCase {
    const char* Name;
    uint32_t LbnSize;
    uint64_t Lbn;
    uint64_t LbnCount;
    std::function<Bytes(uint64_t lbn, uint32_t lbnSize)> Read;
    LbnContent Content;
    uint64_t Source = 0; // OtherLbn only
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.Name;
}

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, ClassifiesTheLbnReadBack) {
    const DecodeCase& c = GetParam();
    const Bytes read = c.Read(c.Lbn, c.LbnSize);
    const DecodedLbn d = DecodeLbn(read.data(), c.Lbn, c.LbnSize, c.LbnCount);
    EXPECT_EQ(d.Content, c.Content);
    EXPECT_FALSE(d.Ambiguous);
    if (c.Content == LbnContent::OtherLbn) {
        EXPECT_EQ(d.Source, c.Source);
    }
}

constexpr uint64_t M = 1ull << 21; // LBNs whose low bits alone repeat
constexpr uint64_t G = 1ull << 32;

// The first half of the LBN's own words and the second half of another LBN's.
std::function<Bytes(uint64_t, uint32_t)> HalfOf(uint64_t other) {
    return [other](uint64_t lbn, uint32_t lbnSize) {
        Bytes b = Holding(lbn, lbnSize);
        const Bytes o = Holding(other, lbnSize);
        std::memcpy(b.data() + lbnSize / 2, o.data() + lbnSize / 2, lbnSize / 2);
        return b;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Decode,
    ::testing::Values(
        DecodeCase{"WrappedAtOneGiB", 512, 5, 4 * M, DataOf(M + 5), LbnContent::OtherLbn, M + 5},
        DecodeCase{"SourceJustBelowTheFold", 512, 0, 4 * M, DataOf(M - 1), LbnContent::OtherLbn,
                   M - 1},
        DecodeCase{"SourceJustAboveTheFold", 512, M - 1, 4 * M, DataOf(M), LbnContent::OtherLbn, M},
        DecodeCase{"SourceBelowTheLbn", 512, 3 * M + 7, 4 * M, DataOf(7), LbnContent::OtherLbn, 7},
        DecodeCase{"LastSourceBelow2To32", 512, 12, G, DataOf(G - 1), LbnContent::OtherLbn, G - 1},
        // 2 TiB and more: the next 2^32 lies beyond a drive of 2^32 + 2^21 LBNs.
        DecodeCase{"DriveJustAbove2To32", 512, G + 5, G + M, DataOf(G - 9), LbnContent::OtherLbn,
                   G - 9},
        DecodeCase{"LbnOf4096Bytes", 4096, 3, 2 * M, DataOf(M + 3), LbnContent::OtherLbn, M + 3},
        DecodeCase{"Zeros", 512, 100, 4 * M, Filled(0x00), LbnContent::Zeros},
        DecodeCase{"FFhBytes", 4096, 100, 4 * M, Filled(0xFF), LbnContent::Ones},
        // LBN 0 begins with a zero word but is not all zeros.
        DecodeCase{"ZeroFirstWordOfLbn0", 512, 8, 4 * M, DataOf(0), LbnContent::OtherLbn, 0},
        DecodeCase{"OneBitFlipped", 512, 77, 4 * M, Flipped({0}), LbnContent::Changed},
        DecodeCase{"EightBitsAcrossTheLbn", 512, G + 77, 2 * G,
                   Flipped({3, 100, 1000, 2000, 3000, 4000, 4095, 4094}), LbnContent::Changed},
        DecodeCase{"NineBitsAreTooMany", 512, 77, 4 * M,
                   Flipped({3, 100, 1000, 2000, 3000, 4000, 4095, 4094, 50}),
                   LbnContent::Corrupted},
        DecodeCase{"FlippedIn4096ByteLbnSecondHalf", 4096, 9, 4 * M, Flipped({2048 * 8 + 5}),
                   LbnContent::Changed},
        DecodeCase{"SourceBeyondTheDrive", 512, 5, 1000, DataOf(M + 5), LbnContent::Corrupted},
        DecodeCase{"HalvesOfTwoLbnsOf4096Bytes", 4096, 6, 4 * M, HalfOf(6 + M),
                   LbnContent::Corrupted}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LbnOfWord, AnyWordOfAnLbnBelow2To32GivesTheLbn) {
    for (uint64_t lbn : {uint64_t(0), uint64_t(1), M - 1, M, M + 1, 3 * M + 12345, G - M, G - 1})
        for (uint32_t offset : {0u, 4u, 0x1FCu, 0x7FCu, 0x800u, 0xFFCu})
            EXPECT_EQ(LbnOfWord(PatternWord(lbn, offset), offset), lbn)
                << "lbn " << lbn << " offset " << offset;
}

// Every 2^32 LBNs the words of an LBN below 2^32 recur at one LBN: on a drive that holds
// more than one of them the source cannot be named.
TEST(DecodeLbn, SourcesThatRecurOnTheDriveAreAmbiguous) {
    const uint64_t above = G + 5; // holds the same words as one LBN below 2^32
    const Bytes read = Holding(above, 512);
    const DecodedLbn d = DecodeLbn(read.data(), 9, 512, 2 * G);
    EXPECT_EQ(d.Content, LbnContent::OtherLbn);
    EXPECT_TRUE(d.Ambiguous);
    ASSERT_LT(d.Source, G);
    EXPECT_EQ(Holding(d.Source, 512), read);
    // On a drive that ends before the recurrence the same data names its LBN below 2^32.
    const DecodedLbn small = DecodeLbn(read.data(), 9, 512, G);
    EXPECT_EQ(small.Content, LbnContent::OtherLbn);
    EXPECT_FALSE(small.Ambiguous);
    EXPECT_EQ(small.Source, d.Source);
}

} // namespace
