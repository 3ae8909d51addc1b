#include "engine/CompareDecoder.h"

#include "engine/TestPattern.h"

#include <cstring>

namespace {

constexpr uint32_t LowLbnBits = 21;
constexpr uint32_t OffsetBits = 11;
constexpr uint32_t OffsetMask = (1u << OffsetBits) - 1;
constexpr uint32_t HighLbnFold = 0x9E3779B1u;

// Newton's iteration doubles the correct low bits of an odd number's inverse at every step.
constexpr uint32_t InverseOf(uint32_t odd) {
    uint32_t inverse = odd;
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - odd * inverse;
    return inverse;
}
constexpr uint32_t FoldInverse = InverseOf(HighLbnFold);
static_assert(HighLbnFold * FoldInverse == 1);

// The LBN whose words begin with word at offset 0 and whose bits from 21 on are
// high11 + 2048 * wraps: one LBN for every further 2^32.
uint64_t Candidate(uint32_t word, uint32_t high11, uint64_t wraps) {
    const uint64_t high = high11 + (wraps << OffsetBits);
    const uint32_t fold = static_cast<uint32_t>(high) * HighLbnFold;
    return (high << LowLbnBits) | ((word >> OffsetBits) ^ (fold >> OffsetBits));
}

uint32_t High11(uint32_t word) {
    return ((word & OffsetMask) * FoldInverse) & OffsetMask;
}

bool AllBytes(const unsigned char* bytes, uint32_t size, unsigned char value) {
    return bytes[0] == value && std::memcmp(bytes, bytes + 1, size - 1) == 0;
}

} // namespace

uint32_t LbnOfWord(uint32_t word, uint32_t offset) {
    const uint32_t first = word ^ (offset & OffsetMask);
    return static_cast<uint32_t>(Candidate(first, High11(first), 0));
}

DecodedLbn DecodeLbn(const void* data, uint64_t lbn, uint32_t lbnSize, uint64_t lbnCount) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (AllBytes(bytes, lbnSize, 0x00))
        return {LbnContent::Zeros};
    if (AllBytes(bytes, lbnSize, 0xFF))
        return {LbnContent::Ones};
    const uint32_t first =
        bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    const uint32_t high11 = High11(first);
    const uint64_t source = Candidate(first, high11, 0);
    if (source < lbnCount && source != lbn && HoldsPattern(bytes, source, lbnSize)) {
        // Candidates grow with wraps, so the next one decides whether any other lies on the drive.
        const bool ambiguous = (lbnCount >> 32) != 0 && Candidate(first, high11, 1) < lbnCount;
        return {LbnContent::OtherLbn, source, ambiguous};
    }
    if (BitsOffPattern(bytes, lbn, lbnSize, ChangedBitLimit) <= ChangedBitLimit)
        return {LbnContent::Changed};
    return {LbnContent::Corrupted};
}

bool HoldsContent(const void* data, uint32_t lbnSize, const DecodedLbn& content) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    switch (content.Content) {
    case LbnContent::OtherLbn:
        return HoldsPattern(bytes, content.Source, lbnSize);
    case LbnContent::Zeros:
        return AllBytes(bytes, lbnSize, 0x00);
    case LbnContent::Ones:
        return AllBytes(bytes, lbnSize, 0xFF);
    case LbnContent::Changed:
    case LbnContent::Corrupted:
        break;
    }
    return false;
}
