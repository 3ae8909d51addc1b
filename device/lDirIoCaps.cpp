// Identification of a device: INQUIRY and READ CAPACITY, and the getters of their results.

#include "device/ScsiAnswers.h"
#include "device/lDirIo.h"
#include "lmlib/SFormat.h"
#include "platform/scsi.h"

namespace {

constexpr const char* OpGetScsiCaps = "lDirIo::iGetScsiCaps";
constexpr const char* OpGetInqInfo = "lDirIo::GetInqInfo";
constexpr const char* OpGetSize = "lDirIo::GetSize";
constexpr const char* OpUnitSerial = "lDirIo::UnitSerial";

constexpr const char* InquiryCommand = "GetCaps";
constexpr const char* Capacity10Command = "GetCapacity-10";
constexpr const char* Capacity16Command = "GetCapacity-16";
constexpr const char* BadTypeForm = "DevCaps (Bad device type = %u/%u)";
constexpr const char* ZeroLbnSizeText = "DevCaps-10 (zero LBN size)";

using namespace platform::scsi;

} // namespace

// Runs INQUIRY, then READ CAPACITY(10), and READ CAPACITY(16) only when the 10-byte answer
// overflows. Every failure returns 0 with the first error already recorded by iScsiRequest or
// iSetError.
int lDirIo::iGetScsiCaps() {
    Check.Enter(OpGetScsiCaps, LM_CALLER());
    const std::uint8_t inquiry[6] = {kInquiry, 0, 0, 0, InquiryAllocation, 0};
    // The buffer is zero-filled, so bytes that a short answer leaves unwritten read as zero in the
    // decoders.
    std::uint8_t data[InquiryAllocation + 1] = {};
    // Standard INQUIRY data is often shorter than the 56 bytes asked for.
    if (!iScsiRequest(inquiry, sizeof inquiry, InquiryCommand, platform::DataDirection::FromDevice,
                      data, InquiryAllocation, true)) {
        return 0;
    }
    // Byte 0 holds the peripheral qualifier and device type. Only 0, a connected direct-access
    // block device, passes.
    if (data[0] != 0) {
        iSetError(SFormat(BadTypeForm, unsigned{data[0]}, 0u), platform::kDeviceFailureCode);
        return 0;
    }
    // The names are decoded only after the type check, so a refused device leaves InqInfo and
    // Names as they were.
    InqInfo = InquiryIdentity(data);
    Names = DecodeInquiryNames(data);

    // The other nine bytes are zero (LBA 0, PMI clear), so the drive reports its last LBN.
    const std::uint8_t capacity10[10] = {kReadCapacity10};
    std::uint8_t answer10[ReadCapacity10Bytes] = {};
    if (!iScsiRequest(capacity10, sizeof capacity10, Capacity10Command,
                      platform::DataDirection::FromDevice, answer10, sizeof answer10)) {
        return 0;
    }
    CapacityAnswer capacity = DecodeCapacity10(answer10);
    // A device past 2^32 LBNs is measured whole with the 16-byte form rather than wrapped.
    if (capacity.LastLbn == Capacity10Overflow) {
        // The service action goes in byte 1, and the allocation length goes in byte 13, the low
        // byte of the length field.
        const std::uint8_t capacity16[16] = {kServiceActionIn16,
                                             kReadCapacity16Action,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             ReadCapacity16Bytes,
                                             0,
                                             0};
        std::uint8_t answer16[ReadCapacity16Bytes] = {};
        if (!iScsiRequest(capacity16, sizeof capacity16, Capacity16Command,
                          platform::DataDirection::FromDevice, answer16, sizeof answer16)) {
            return 0;
        }
        capacity = DecodeCapacity16(answer16);
    }
    // LastLbn is the last addressable LBN. For example, a last LBN of 7,814,037,167 gives
    // 7,814,037,168 LBNs.
    LbnCount = capacity.LastLbn + 1;
    LbnSize = capacity.LbnSize;
    // LbnSize is stored before this check, so after a zero answer GetSize reports 0 beside the
    // recorded error.
    if (LbnSize == 0) {
        iSetError(ZeroLbnSizeText, platform::kDeviceFailureCode);
        return 0;
    }
    return 1;
}

// Returns the text cached by iGetScsiCaps, with no command sent.
lString lDirIo::GetInqInfo() {
    Check.Enter(OpGetInqInfo, LM_CALLER());
    return InqInfo;
}

// Sends INQUIRY with EVPD set for the unit serial page straight through Handle.Execute, not
// iScsiRequest, so no outcome touches ErrCode or ErrText.
std::string lDirIo::UnitSerial() {
    Check.Enter(OpUnitSerial, LM_CALLER());
    // As the kernel does, only a drive that claims SPC-2 or later is asked for a vital product
    // data page: some older USB sticks stop answering after one.
    if (Names.Version < kSpc2Version)
        return {};
    const std::uint8_t inquiry[6] = {kInquiry, kInquiryEvpd,         kVpdUnitSerial,
                                     0,        UnitSerialAllocation, 0};
    std::uint8_t data[UnitSerialAllocation] = {};
    const platform::ScsiResult result = Handle.Execute(
        {{inquiry, sizeof inquiry}, platform::DataDirection::FromDevice, data, sizeof data, true});
    // Any outcome other than Good, such as a drive refusing the page, gives an empty string. Only
    // the bytes actually transferred are decoded.
    if (result.Outcome != platform::ScsiOutcome::Good) {
        return {};
    }
    return DecodeUnitSerial(data, result.Transferred);
}

// Returns what the last successful iGetScsiCaps stored. Before that, it returns the defaults of
// 512 bytes and 1 LBN.
std::uint64_t lDirIo::GetSize(std::uint32_t& lbnSize) {
    Check.Enter(OpGetSize, LM_CALLER());
    lbnSize = LbnSize;
    return LbnCount;
}
