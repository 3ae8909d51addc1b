#include "device/ScsiAnswers.h"

#include "lmlib/LmHelpers.h"

namespace {

struct Field {
    std::uint32_t Offset;
    std::uint32_t Width;
};

// Vendor identification, product identification, product revision level, vendor specific.
constexpr Field IdentityFields[] = {{8, 8}, {16, 16}, {32, 4}, {36, 20}};
constexpr const char* IdentitySeparator = ", ";

std::uint64_t BigEndian(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = value << 8 | at[i];
    }
    return value;
}

}  // namespace

lString InquiryIdentity(const std::uint8_t (&data)[InquiryAllocation + 1]) {
    lString text;
    bool first = true;
    for (const Field& field : IdentityFields) {
        lString piece;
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

CapacityAnswer DecodeCapacity10(const std::uint8_t (&data)[ReadCapacity10Bytes]) {
    return {BigEndian(data, 4), static_cast<std::uint32_t>(BigEndian(data + 4, 4))};
}

CapacityAnswer DecodeCapacity16(const std::uint8_t (&data)[ReadCapacity16Bytes]) {
    return {BigEndian(data, 8), static_cast<std::uint32_t>(BigEndian(data + 8, 4))};
}
