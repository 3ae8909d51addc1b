#pragma once

#include <cstdint>

// What a differing LBN holds instead of its own test words.
enum class LbnContent : uint8_t {
    OtherLbn,  // the words of another LBN of the drive, every one of them
    Zeros,     // nothing but zero bytes
    Ones,      // nothing but FFh bytes
    Changed,   // its own words with a few bits flipped
    Corrupted, // anything else
};

inline constexpr uint32_t LbnContentCount = 5;

// The most bits an LBN may have flipped and still count as Changed.
inline constexpr uint32_t ChangedBitLimit = 8;

struct DecodedLbn {
    LbnContent Content = LbnContent::Corrupted;
    // OtherLbn: the LBN whose words it holds (the lowest one when Ambiguous).
    uint64_t Source = 0;
    // OtherLbn on a drive of more than 2^32 LBNs: the pattern gives one LBN below 2^32 and one
    // in every further 2^32 the same words, and more than one of them lies on the drive.
    bool Ambiguous = false;
};

// The LBN below 2^32 whose word at byte offset `offset` is `word`. Exact for every such LBN:
// the low 11 bits of a word are the offset XOR (the LBN's bits from 21 on, times an odd
// constant), which undoes by the constant's inverse modulo 2^11, and the high 21 bits then give
// the LBN's low 21 bits.
uint32_t LbnOfWord(uint32_t word, uint32_t offset);

// Classifies the lbnSize bytes read back at LBN lbn of a drive of lbnCount LBNs, which differ
// from the LBN's own words. A source is taken from the first word and confirmed against the
// whole LBN, so a word that only looks like another LBN's never names it.
DecodedLbn DecodeLbn(const void* data, uint64_t lbn, uint32_t lbnSize, uint64_t lbnCount);

// True when the lbnSize bytes at data hold exactly what content names: the words of its Source
// (OtherLbn), zeros or FFh bytes. Never true for Changed or Corrupted, which name no data.
bool HoldsContent(const void* data, uint32_t lbnSize, const DecodedLbn& content);
