#pragma once
// Decoders of what a device answers to the identification commands. Pure functions of bytes.

#include <cstdint>

#include "lmlib/lString.h"
#include "platform/scsi.h"

// Bytes asked for with INQUIRY (the answer is read into one more, zeroed).
inline constexpr std::uint32_t InquiryAllocation = platform::scsi::kInquiryDataBytes;
inline constexpr std::uint32_t ReadCapacity10Bytes = platform::scsi::kCapacity10Bytes;
inline constexpr std::uint32_t ReadCapacity16Bytes = platform::scsi::kCapacity16Bytes;
// The last-LBN value of READ CAPACITY(10) that means "ask the 16-byte form".
inline constexpr std::uint32_t Capacity10Overflow = 0xFFFFFFFFu;

// Vendor, product, revision and vendor-specific (serial) fields of standard INQUIRY data, each
// taken up to a zero byte, trimmed, joined by ", " (an empty field keeps its separators).
lString InquiryIdentity(const std::uint8_t (&data)[InquiryAllocation + 1]);

struct CapacityAnswer {
    std::uint64_t LastLbn = 0;
    std::uint32_t LbnSize = 0;
};
CapacityAnswer DecodeCapacity10(const std::uint8_t (&data)[ReadCapacity10Bytes]);
CapacityAnswer DecodeCapacity16(const std::uint8_t (&data)[ReadCapacity16Bytes]);

// True when sense data, fixed or descriptor format, says NOT READY, MEDIUM NOT PRESENT: an empty
// card reader, or a loop device bound to no file.
bool MediumNotPresent(const std::uint8_t* sense, std::uint32_t length);
