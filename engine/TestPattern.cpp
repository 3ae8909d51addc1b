#include "engine/TestPattern.h"

#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t LowLbnBits = 21;
// Odd, so that multiplying by it maps distinct 32-bit values to distinct 32-bit values.
constexpr uint32_t HighLbnFold = 0x9E3779B1u;
// The offset part of a word covers 2048 bytes; larger LBNs repeat it.
constexpr uint32_t OffsetMask = 0x7FF;
constexpr uint32_t OffsetSpanWords = (OffsetMask + 1) / 4;

uint32_t LbnBase(uint64_t lbn) {
    return static_cast<uint32_t>(lbn << 11);
}

uint32_t LbnFold(uint64_t lbn) {
    return static_cast<uint32_t>(lbn >> LowLbnBits) * HighLbnFold;
}

// The base has no offset bits, so a word of an LBN is this first word XOR its offset.
uint32_t FirstWord(uint64_t lbn) {
    return LbnBase(lbn) ^ LbnFold(lbn);
}

uint32_t StoredWord(uint32_t base, uint32_t offset, uint32_t fold) {
    return LittleEndianWord((base | offset) ^ fold);
}

// Words [0, n) of one 2048-byte span of an LBN.
void FillSpan(uint32_t* out, uint32_t n, uint32_t base, uint32_t fold) {
    for (uint32_t i = 0; i < n; ++i)
        out[i] = StoredWord(base, i * 4, fold);
}

// Words of one LBN: the offset part repeats every 2048 bytes.
void FillLbn(uint32_t* words, uint32_t wordCount, uint32_t base, uint32_t fold) {
    for (uint32_t start = 0; start < wordCount; start += OffsetSpanWords) {
        const uint32_t n =
            wordCount - start < OffsetSpanWords ? wordCount - start : OffsetSpanWords;
        FillSpan(words + start, n, base, fold);
    }
}

// 512-byte LBNs, by far the most common, with a count the compiler can unroll.
constexpr uint32_t WordsOf512 = 512 / 4;
void Fill512Lbns(uint32_t* words, uint64_t lbn, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i, words += WordsOf512) {
        const uint32_t base = LbnBase(lbn + i), fold = LbnFold(lbn + i);
        for (uint32_t w = 0; w < WordsOf512; ++w)
            words[w] = StoredWord(base, w * 4, fold);
    }
}

// The offsets of the words of one span, read from memory: cheaper in the loop below than
// computing them.
constexpr auto SpanOffsets = [] {
    std::array<uint32_t, OffsetSpanWords> offsets{};
    for (uint32_t i = 0; i < OffsetSpanWords; ++i)
        offsets[i] = i * 4;
    return offsets;
}();

#if defined(__SSE2__)
// Streams the words of count LBNs whose size is a multiple of 16 into 16-byte aligned bytes;
// false, writing nothing, for any other.
bool StreamLbns(unsigned char* bytes, uint64_t lbn, uint32_t count, uint32_t lbnSize) {
    if (lbnSize % 16 != 0 || reinterpret_cast<uintptr_t>(bytes) % 16 != 0)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // x86 stores little-endian, as the words are kept.
        const __m128i first = _mm_set1_epi32(static_cast<int>(FirstWord(lbn + i)));
        for (uint32_t off = 0; off < lbnSize; off += 16, bytes += 16) {
            const __m128i offsets = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(&SpanOffsets[(off & OffsetMask) / 4]));
            _mm_stream_si128(reinterpret_cast<__m128i*>(bytes), _mm_xor_si128(first, offsets));
        }
    }
    // Streamed stores are not ordered with the ones that hand the block on.
    _mm_sfence();
    return true;
}
#endif

// The bits in which n words of one span differ from first XOR their offsets, ORed together.
uint32_t SpanDiffers(const unsigned char* bytes, uint32_t n, uint32_t first) {
    uint32_t diff = 0;
    for (uint32_t i = 0; i < n; ++i)
        diff |= LoadPatternWord(bytes + static_cast<size_t>(i) * 4) ^ first ^ SpanOffsets[i];
    return diff;
}

// What HoldsPattern tells, in a form the sweep over many LBNs inlines.
bool Holds(const unsigned char* bytes, uint64_t lbn, uint32_t lbnSize) {
    const uint32_t first = FirstWord(lbn);
    if (LoadPatternWord(bytes) != first)
        return false;
    if (lbnSize == 512)
        return SpanDiffers(bytes, WordsOf512, first) == 0;
    // Differences are gathered over whole spans before testing, so the loops vectorise.
    uint32_t diff = 0;
    for (uint32_t start = 0; start < lbnSize; start += OffsetSpanWords * 4) {
        const uint32_t n = (lbnSize - start) / 4;
        diff |= SpanDiffers(bytes + start, n < OffsetSpanWords ? n : OffsetSpanWords, first);
    }
    return diff == 0;
}

} // namespace

uint32_t PatternWord(uint64_t lbn, uint32_t offset) {
    return (LbnBase(lbn) | (offset & OffsetMask)) ^ LbnFold(lbn);
}

void FillPattern(void* buffer, uint64_t lbn, uint32_t count, uint32_t lbnSize) {
    auto* words = static_cast<uint32_t*>(buffer);
    if (lbnSize == 512)
        return Fill512Lbns(words, lbn, count);
    const uint32_t wordCount = lbnSize / 4;
    for (uint32_t i = 0; i < count; ++i, words += wordCount)
        FillLbn(words, wordCount, LbnBase(lbn + i), LbnFold(lbn + i));
}

void StreamPattern(void* buffer, uint64_t lbn, uint32_t count, uint32_t lbnSize) {
#if defined(__SSE2__)
    if (StreamLbns(static_cast<unsigned char*>(buffer), lbn, count, lbnSize))
        return;
#endif
    FillPattern(buffer, lbn, count, lbnSize);
}

bool HoldsPattern(const void* data, uint64_t lbn, uint32_t lbnSize) {
    return Holds(static_cast<const unsigned char*>(data), lbn, lbnSize);
}

uint32_t LbnsHoldingPattern(const void* data, uint64_t lbn, uint32_t count, uint32_t lbnSize) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t n = 0;
    while (n < count && Holds(bytes + static_cast<size_t>(n) * lbnSize, lbn + n, lbnSize))
        ++n;
    return n;
}

uint32_t BitsOffPattern(const void* data, uint64_t lbn, uint32_t lbnSize, uint32_t limit) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t bits = 0;
    for (uint32_t off = 0; off < lbnSize && bits <= limit; off += 4)
        bits += static_cast<uint32_t>(
            std::popcount(LoadPatternWord(bytes + off) ^ PatternWord(lbn, off)));
    return bits;
}
