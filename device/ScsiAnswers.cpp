/*
 * Decodes INQUIRY data, the unit serial page, READ CAPACITY answers and sense bytes into names,
 * text and sizes; names and serials share one printable-text rule.
 */
#include "device/ScsiAnswers.h"

#include <algorithm>

#include "lmlib/LmHelpers.h"

namespace {

struct Field {
    std::uint32_t Offset;
    std::uint32_t Width;
};

// Vendor identification, product identification, product revision level, vendor specific.
constexpr Field IdentityFields[] = {{8, 8}, {16, 16}, {32, 4}, {36, 20}};
constexpr const char* IdentitySeparator = ", ";

// Stops at width or the first zero byte, turns other bytes outside 20h to 7Eh into '?', then
// strips blanks at both ends: two blanks, "AB", byte 01h and a blank give "AB?".
std::string PrintableText(const std::uint8_t* at, std::uint32_t width) {
    std::string text;
    for (std::uint32_t i = 0; i < width && at[i] != 0; ++i) {
        text += at[i] >= 0x20 && at[i] < 0x7F ? static_cast<char>(at[i]) : '?';
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

lString InquiryIdentity(const std::uint8_t (&data)[InquiryAllocation + 1]) {
    lString text;
    bool first = true;
    for (const Field& field : IdentityFields) {
        lString piece;
        // Bytes are copied raw, without the '?' substitution, and an empty field still gets its
        // separator, so the text always holds three ", ".
        for (std::uint32_t i = 0; i < field.Width && data[field.Offset + i] != 0; ++i) {
            piece += static_cast<char>(data[field.Offset + i]);
        }
        if (!first) {
            text += IdentitySeparator;
        }
        text += Trim(piece);
        first = false;
    }
    return text;
}

InquiryNames DecodeInquiryNames(const std::uint8_t (&data)[InquiryAllocation + 1]) {
    const auto field = [&data](const Field& f) { return PrintableText(data + f.Offset, f.Width); };
    return {field(IdentityFields[0]), field(IdentityFields[1]), field(IdentityFields[2]), data[2]};
}

std::string DecodeUnitSerial(const std::uint8_t* data, std::uint32_t received) {
    using namespace platform::scsi;
    // Byte 1 must name the unit serial page; the page length is big-endian in bytes 2 and 3, and
    // no more than arrived is read.
    if (received < kVpdHeaderBytes || data[1] != kVpdUnitSerial) {
        return {};
    }
    const auto length = static_cast<std::uint32_t>(GetBe(data + 2, 2));
    return PrintableText(data + kVpdHeaderBytes,
                         std::min<std::uint32_t>(length, received - kVpdHeaderBytes));
}

CapacityAnswer DecodeCapacity10(const std::uint8_t (&data)[ReadCapacity10Bytes]) {
    using platform::scsi::GetBe;
    // Gives the last LBN, not the count, with the block size from bytes 4 to 7.
    return {GetBe(data, 4), static_cast<std::uint32_t>(GetBe(data + 4, 4))};
}

CapacityAnswer DecodeCapacity16(const std::uint8_t (&data)[ReadCapacity16Bytes]) {
    using platform::scsi::GetBe;
    return {GetBe(data, 8), static_cast<std::uint32_t>(GetBe(data + 8, 4))};
}

bool MediumNotPresent(const std::uint8_t* sense, std::uint32_t length) {
    constexpr std::uint8_t NotReady = 0x02;
    constexpr std::uint8_t NoMedium = 0x3A;
    if (length < 3) {
        return false;
    }
    // Bit 7 is masked off first. Descriptor formats 72h and 73h hold the sense key in byte 1 and
    // the ASC in byte 2; fixed formats 70h and 71h hold them in bytes 2 and 12, so they need more
    // than 12 bytes.
    const std::uint8_t format = sense[0] & 0x7F;
    if (format == 0x72 || format == 0x73) {
        return (sense[1] & 0x0F) == NotReady && sense[2] == NoMedium;
    }
    return (format == 0x70 || format == 0x71) && length > 12 && (sense[2] & 0x0F) == NotReady &&
           sense[12] == NoMedium;
}
