#pragma once
// Building blocks for devices that answer SCSI commands themselves instead of passing them to a
// drive: the block transport (loop, mmcblk, nvme) and the simulated devices. They answer
// INQUIRY (and its unit serial number page), READ CAPACITY(10)/(16), READ(10)/(16) and
// WRITE(10)/(16) as a disk would.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "platform/device.h"
#include "platform/scsi.h"

namespace platform::scsi {

inline constexpr std::uint8_t kSenseMediumError = 0x03;
inline constexpr std::uint8_t kSenseIllegalRequest = 0x05;
inline constexpr std::uint8_t kAscUnrecoveredReadError = 0x11;
inline constexpr std::uint8_t kAscWriteError = 0x0C;
inline constexpr std::uint8_t kAscInvalidOpcode = 0x20;
inline constexpr std::uint8_t kAscLbaOutOfRange = 0x21;
inline constexpr std::uint8_t kAscInvalidFieldInCdb = 0x24;

// Host status of a command that ran out of time.
inline constexpr std::uint16_t kHostTimeOut = 0x03;

struct BlockTransfer {
    bool Write = false;
    std::uint64_t Lbn = 0;
    std::uint32_t Count = 0;
};

// READ/WRITE (10) and (16); nothing for any other command.
inline std::optional<BlockTransfer> DecodeBlockTransfer(std::span<const std::uint8_t> cdb) {
    if (cdb.size() >= 10 && (cdb[0] == kRead10 || cdb[0] == kWrite10))
        return BlockTransfer{cdb[0] == kWrite10, GetBe(&cdb[2], 4),
                             static_cast<std::uint32_t>(GetBe(&cdb[7], 2))};
    if (cdb.size() >= 16 && (cdb[0] == kRead16 || cdb[0] == kWrite16))
        return BlockTransfer{cdb[0] == kWrite16, GetBe(&cdb[2], 8),
                             static_cast<std::uint32_t>(GetBe(&cdb[10], 4))};
    return std::nullopt;
}

// CHECK CONDITION with fixed-format sense data.
inline ScsiResult CheckCondition(std::uint8_t senseKey, std::uint8_t asc) {
    ScsiResult result;
    result.Outcome = ScsiOutcome::ScsiStatus;
    result.Status = kStatusCheckCondition;
    result.SenseLength = 18;
    result.Sense[0] = 0x70;
    result.Sense[2] = senseKey;
    result.Sense[7] = 10;
    result.Sense[12] = asc;
    return result;
}

inline ScsiResult SystemFailure(int error) {
    return {.Outcome = ScsiOutcome::SystemError, .SystemError = error};
}

inline ScsiResult Gone() {
    return {.Outcome = ScsiOutcome::DeviceGone, .SystemError = kErrDeviceGone};
}

// A transfer that moved fewer bytes than asked.
inline ScsiResult ShortTransfer(std::uint32_t transferred) {
    return {.Outcome = ScsiOutcome::Transport, .Transferred = transferred};
}

inline ScsiResult TimedOut() {
    return {.Outcome = ScsiOutcome::Transport, .HostStatus = kHostTimeOut};
}

struct Identity {
    std::uint8_t DeviceType = 0;
    std::string_view Vendor, Product, Revision, Serial;
    // The unit serial number page's; empty: the page is refused, as by a drive without one.
    std::string_view UnitSerial;
};

// Standard INQUIRY data, with the serial in the vendor-specific bytes 36 to 55 as many flash
// drives have it.
inline void EncodeInquiry(const Identity& id, std::uint8_t (&out)[kInquiryDataBytes]) {
    std::memset(out, 0, sizeof out);
    out[0] = id.DeviceType;
    out[2] = 0x05; // SPC-3
    out[3] = 0x02;
    out[4] = kInquiryDataBytes - 5;
    auto put = [&out](std::size_t at, std::size_t width, std::string_view text) {
        std::memset(out + at, ' ', width);
        std::memcpy(out + at, text.data(), std::min(width, text.size()));
    };
    put(8, 8, id.Vendor);
    put(16, 16, id.Product);
    put(32, 4, id.Revision);
    put(36, 20, id.Serial);
}

// Copies an answer into the command's buffer as a device would: at most the allocation length.
inline ScsiResult Answer(const ScsiCommand& command, const std::uint8_t* data, std::size_t size) {
    ScsiResult result;
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(size, command.Length));
    if (n != 0)
        std::memcpy(command.Buffer, data, n);
    result.Transferred = n;
    if (n < command.Length && !command.ShortAnswerAllowed)
        return ShortTransfer(n);
    return result;
}

// A device that answers commands itself. Subclasses give identity, geometry and block transfers.
class EmulatedDisk : public DeviceBackend {
public:
    ScsiResult Execute(const ScsiCommand& command) override {
        if (command.Cdb.empty())
            return SystemFailure(kErrInvalidRequest);
        if (auto refusal = Refuse(command))
            return *refusal;
        if (auto transfer = DecodeBlockTransfer(command.Cdb)) {
            if (transfer->Write != (command.Direction == DataDirection::ToDevice) &&
                command.Length != 0)
                return SystemFailure(kErrInvalidRequest);
            return Transfer(*transfer, command);
        }
        switch (command.Cdb[0]) {
        case kInquiry:
            return Inquiry(command);
        case kReadCapacity10:
            return Capacity(command, false);
        case kServiceActionIn16:
            if (command.Cdb.size() >= 16 && (command.Cdb[1] & 0x1F) == kReadCapacity16Action)
                return Capacity(command, true);
            break;
        }
        return CheckCondition(kSenseIllegalRequest, kAscInvalidOpcode);
    }

protected:
    struct Geometry {
        std::uint64_t LbnCount = 0;
        std::uint32_t LbnSize = 0;
    };
    // A chance to fail any command before it is answered.
    virtual std::optional<ScsiResult> Refuse(const ScsiCommand&) { return std::nullopt; }
    virtual ScsiResult Inquiry(const ScsiCommand& command) = 0;
    virtual std::optional<ScsiResult> RefuseCapacity() { return std::nullopt; }
    virtual Geometry GetGeometry() = 0;
    virtual ScsiResult Transfer(const BlockTransfer& transfer, const ScsiCommand& command) = 0;

    // Standard INQUIRY data, or with the EVPD bit the unit serial number page; any other page is
    // refused as a disk refuses it.
    static ScsiResult AnswerInquiry(const ScsiCommand& command, const Identity& id) {
        const bool vpd = command.Cdb.size() >= 3 && (command.Cdb[1] & kInquiryEvpd) != 0;
        if (!vpd) {
            std::uint8_t data[kInquiryDataBytes];
            EncodeInquiry(id, data);
            return Answer(command, data, sizeof data);
        }
        if (command.Cdb[2] != kVpdUnitSerial || id.UnitSerial.empty())
            return CheckCondition(kSenseIllegalRequest, kAscInvalidFieldInCdb);
        std::uint8_t data[kVpdHeaderBytes + 0xFF] = {id.DeviceType, kVpdUnitSerial};
        const std::size_t length = std::min<std::size_t>(id.UnitSerial.size(), 0xFF);
        PutBe(data + 2, length, 2);
        std::memcpy(data + kVpdHeaderBytes, id.UnitSerial.data(), length);
        return Answer(command, data, kVpdHeaderBytes + length);
    }

    // A transfer is refused when it reaches past the last LBN or does not fit the buffer.
    static std::optional<ScsiResult> CheckRange(const BlockTransfer& transfer,
                                                const ScsiCommand& command, const Geometry& g) {
        if (transfer.Lbn > g.LbnCount || transfer.Count > g.LbnCount - transfer.Lbn)
            return CheckCondition(kSenseIllegalRequest, kAscLbaOutOfRange);
        // A device reporting no block length moves nothing, whatever the command claims.
        if (static_cast<std::uint64_t>(transfer.Count) * g.LbnSize != command.Length ||
            (g.LbnSize == 0 && transfer.Count != 0))
            return SystemFailure(kErrInvalidRequest);
        return std::nullopt;
    }

private:
    ScsiResult Capacity(const ScsiCommand& command, bool sixteen) {
        if (auto refusal = RefuseCapacity())
            return *refusal;
        const Geometry g = GetGeometry();
        const std::uint64_t last = g.LbnCount == 0 ? 0 : g.LbnCount - 1;
        std::uint8_t data[kCapacity16Bytes] = {};
        if (sixteen) {
            PutBe(data, last, 8);
            PutBe(data + 8, g.LbnSize, 4);
            return Answer(command, data, kCapacity16Bytes);
        }
        // Past 2^32 LBNs the answer says "ask the 16-byte form".
        PutBe(data, std::min<std::uint64_t>(last, 0xFFFFFFFFu), 4);
        PutBe(data + 4, g.LbnSize, 4);
        return Answer(command, data, kCapacity10Bytes);
    }
};

} // namespace platform::scsi
