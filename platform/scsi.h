#pragma once
// SCSI command codes and sizes shared by everything that builds or answers commands, and the
// big-endian fields they are made of.

#include <cstddef>
#include <cstdint>

namespace platform::scsi {

inline constexpr std::uint8_t kInquiry = 0x12;
inline constexpr std::uint8_t kReadCapacity10 = 0x25;
inline constexpr std::uint8_t kRead10 = 0x28;
inline constexpr std::uint8_t kWrite10 = 0x2A;
inline constexpr std::uint8_t kRead16 = 0x88;
inline constexpr std::uint8_t kWrite16 = 0x8A;
inline constexpr std::uint8_t kServiceActionIn16 = 0x9E;
inline constexpr std::uint8_t kReadCapacity16Action = 0x10;
// INQUIRY's EVPD bit asks for the vital product data page in the next byte.
inline constexpr std::uint8_t kInquiryEvpd = 0x01;
inline constexpr std::uint8_t kVpdUnitSerial = 0x80;

inline constexpr std::uint8_t kStatusCheckCondition = 0x02;

inline constexpr std::size_t kInquiryDataBytes = 56;
inline constexpr std::size_t kCapacity10Bytes = 8;
inline constexpr std::size_t kCapacity16Bytes = 32;
// The page header before the data of a vital product data page.
inline constexpr std::size_t kVpdHeaderBytes = 4;

inline void PutBe(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        at[i] = static_cast<std::uint8_t>(value);
}

inline std::uint64_t GetBe(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}

} // namespace platform::scsi
