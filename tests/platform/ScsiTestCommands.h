/*
 * Builds SCSI command blocks as the tests need them and passes them to Device::Execute along with
 * the data direction, buffer and length. Transfer chooses between the 10-byte and 16-byte
 * READ/WRITE forms, ReadCapacity decodes either capacity answer, and Inquiry asks for the standard
 * data. Pattern gives deterministic test data whose bytes differ from one 512-byte block to the
 * next.
 */
#pragma once
// SCSI commands as the tests send them to a platform device.

#include <cstdint>
#include <vector>

#include "platform/device.h"
#include "platform/scsi_emulation.h"

namespace platform::testing {

// The buffer length passed on is count × lbnSize, so lbnSize must match the device's block size;
// the simulated device refuses a mismatched length.
inline ScsiResult Transfer(Device& device, bool write, std::uint64_t lbn, std::uint32_t count,
                           std::uint8_t* buffer, std::uint32_t lbnSize) {
    std::uint8_t cdb[16] = {};
    std::size_t length = 10;
    // The 10-byte form is used while the transfer ends at or below 2^32. For example, lbn 2^32 - 1
    // with count 1 still fits, but lbn 2^32 + 7 needs the 16-byte form with its 8-byte address and
    // 4-byte count.
    if (lbn + count > 0x100000000ull) {
        cdb[0] = write ? scsi::kWrite16 : scsi::kRead16;
        scsi::PutBe(cdb + 2, lbn, 8);
        scsi::PutBe(cdb + 10, count, 4);
        length = 16;
    } else {
        cdb[0] = write ? scsi::kWrite10 : scsi::kRead10;
        scsi::PutBe(cdb + 2, lbn, 4);
        scsi::PutBe(cdb + 7, count, 2);
    }
    return device.Execute({{cdb, length},
                           write ? DataDirection::ToDevice : DataDirection::FromDevice,
                           buffer,
                           count * lbnSize});
}

inline ScsiResult Read(Device& d, std::uint64_t lbn, std::uint32_t count, std::uint8_t* buffer,
                       std::uint32_t lbnSize = 512) {
    return Transfer(d, false, lbn, count, buffer, lbnSize);
}

inline ScsiResult Write(Device& d, std::uint64_t lbn, std::uint32_t count, std::uint8_t* buffer,
                        std::uint32_t lbnSize = 512) {
    return Transfer(d, true, lbn, count, buffer, lbnSize);
}

inline ScsiResult Inquiry(Device& d, std::uint8_t (&data)[scsi::kInquiryDataBytes]) {
    // Byte 4 is the allocation length, set to the full size of the inquiry buffer.
    const std::uint8_t cdb[6] = {scsi::kInquiry, 0, 0, 0, scsi::kInquiryDataBytes, 0};
    return d.Execute({cdb, DataDirection::FromDevice, data, sizeof data, true});
}

struct Capacity {
    ScsiResult Result;
    std::uint64_t LastLbn = 0;
    std::uint32_t LbnSize = 0;
};

// The 10-byte answer carries a 4-byte last LBN followed by a 4-byte block length. The 16-byte
// form, a service action with its allocation length in byte 13, widens the last LBN to 8 bytes.
// The fields are decoded whatever Result says.
inline Capacity ReadCapacity(Device& d, bool sixteen = false) {
    std::uint8_t data[scsi::kCapacity16Bytes] = {};
    std::uint8_t cdb[16] = {};
    Capacity c;
    if (sixteen) {
        cdb[0] = scsi::kServiceActionIn16;
        cdb[1] = scsi::kReadCapacity16Action;
        cdb[13] = scsi::kCapacity16Bytes;
        c.Result = d.Execute({{cdb, 16}, DataDirection::FromDevice, data, scsi::kCapacity16Bytes});
        c.LastLbn = scsi::GetBe(data, 8);
        c.LbnSize = static_cast<std::uint32_t>(scsi::GetBe(data + 8, 4));
    } else {
        cdb[0] = scsi::kReadCapacity10;
        c.Result = d.Execute({{cdb, 10}, DataDirection::FromDevice, data, scsi::kCapacity10Bytes});
        c.LastLbn = scsi::GetBe(data, 4);
        c.LbnSize = static_cast<std::uint32_t>(scsi::GetBe(data + 4, 4));
    }
    return c;
}

inline std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 9));
    return data;
}

} // namespace platform::testing
