#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// The test words: each LBN of the device is filled with 32-bit little-endian words that depend
// only on its number and the word's offset, so the compare pass can regenerate what the write
// pass wrote without storing anything.
//
// For LBNs below 2^21 the word at byte offset off of LBN s is (s << 11) | (off & 0x7FF), cut to
// 32 bits. Those bits alone repeat every 2^21 LBNs, which would let a drive whose addresses wrap
// at a multiple of 1 GiB pass, so the LBN bits from 21 on are folded in: the word is XORed with
// (s >> 21) times an odd constant. Multiplying by an odd number is a bijection on 32-bit values,
// so two LBNs below 2^53 that differ only above bit 20 never hold the same words.
uint32_t PatternWord(uint64_t lbn, uint32_t offset);

// A word in the byte order the words are stored in, or back: the swap is its own inverse.
constexpr uint32_t LittleEndianWord(uint32_t word) {
    if constexpr (std::endian::native == std::endian::big)
        return ((word & 0xFFu) << 24) | ((word & 0xFF00u) << 8) | ((word >> 8) & 0xFF00u) |
               (word >> 24);
    else
        return word;
}

// The stored word at bytes.
inline uint32_t LoadPatternWord(const unsigned char* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return LittleEndianWord(word);
}

// Writes the words of count consecutive LBNs starting at lbn into buffer (count * lbnSize
// bytes). lbnSize must be a multiple of 4.
void FillPattern(void* buffer, uint64_t lbn, uint32_t count, uint32_t lbnSize);

// The same words, for a block the device reads next and this thread does not. Where the
// processor can, they are stored past its caches: a plain store first fetches each line from
// the other processor that read the buffer's last block out for the device, which costs the
// writer several times the stores themselves.
void StreamPattern(void* buffer, uint64_t lbn, uint32_t count, uint32_t lbnSize);

// True when the lbnSize bytes at data hold exactly the words of LBN lbn.
bool HoldsPattern(const void* data, uint64_t lbn, uint32_t lbnSize);

// How many of the count LBNs at data, from the first on, hold exactly the words of the LBNs
// lbn, lbn + 1, ... in turn.
uint32_t LbnsHoldingPattern(const void* data, uint64_t lbn, uint32_t count, uint32_t lbnSize);

// How many bits of the lbnSize bytes at data differ from the words of LBN lbn; counting stops
// once the figure exceeds limit, so the result is exact only up to limit + 1.
uint32_t BitsOffPattern(const void* data, uint64_t lbn, uint32_t lbnSize, uint32_t limit);
