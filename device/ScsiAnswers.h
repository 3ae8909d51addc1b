#pragma once
// Decoders of what a device answers to the identification commands. Pure functions of bytes.

#include <cstdint>
#include <string>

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

// Text a drive gives as names and serial numbers are ASCII: each field is taken up to a zero
// byte and trimmed, and any other byte outside printable ASCII shows as '?'.
struct InquiryNames {
    std::string Vendor, Product, Revision;
    // The standard the drive claims (byte 2): 4 and up is SPC-2 or later.
    std::uint8_t Version = 0;
};
InquiryNames DecodeInquiryNames(const std::uint8_t (&data)[InquiryAllocation + 1]);

// Bytes asked for with the unit serial number page; below 256, so that drives that read only the
// low byte of the allocation length read it whole.
inline constexpr std::uint32_t UnitSerialAllocation = 252;
// The INQUIRY version of SPC-2, the first standard whose drives are asked for VPD pages.
inline constexpr std::uint8_t kSpc2Version = 4;

// The serial number of a unit serial number page of which `received` bytes arrived: the page
// length's worth, no more than arrived, as the same printable text. Empty when the answer is
// another page, too short for its header, or only blanks.
std::string DecodeUnitSerial(const std::uint8_t* data, std::uint32_t received);

struct CapacityAnswer {
    std::uint64_t LastLbn = 0;
    std::uint32_t LbnSize = 0;
};
CapacityAnswer DecodeCapacity10(const std::uint8_t (&data)[ReadCapacity10Bytes]);
CapacityAnswer DecodeCapacity16(const std::uint8_t (&data)[ReadCapacity16Bytes]);

// True when sense data, fixed or descriptor format, says NOT READY, MEDIUM NOT PRESENT: an empty
// card reader, or a loop device bound to no file.
bool MediumNotPresent(const std::uint8_t* sense, std::uint32_t length);
