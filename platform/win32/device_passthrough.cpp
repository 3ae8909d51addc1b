// SCSI pass-through: one IOCTL_SCSI_PASS_THROUGH_DIRECT request per command, straight into the
// caller's buffer when it is aligned as the adapter needs, else through an aligned one.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <malloc.h>

#include "platform/win32/device_win32.h"

#include <ntddscsi.h>

namespace platform::win32 {
namespace {

// The request and the sense data the device may send back, in one block.
struct PassThroughRequest {
    SCSI_PASS_THROUGH_DIRECT Header;
    UCHAR Sense[kMaxSenseBytes];
};

// The answers meaning the device is no longer there.
bool GoneCode(DWORD error) {
    return error == ERROR_DEVICE_NOT_CONNECTED || error == ERROR_DEV_NOT_EXIST ||
           error == ERROR_FILE_NOT_FOUND;
}

// A command the adapter did not finish in time, or lost on the way.
bool TransportCode(DWORD error) {
    return error == ERROR_SEM_TIMEOUT || error == ERROR_IO_DEVICE || error == ERROR_CRC;
}

// The adapter's alignment mask for data buffers; 0 when it does not say.
ULONG AlignmentMaskOf(HANDLE handle) {
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageAdapterProperty;
    query.QueryType = PropertyStandardQuery;
    STORAGE_ADAPTER_DESCRIPTOR adapter{};
    DWORD returned = 0;
    if (!DeviceIoControl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &adapter,
                         sizeof adapter, &returned, nullptr) ||
        returned < offsetof(STORAGE_ADAPTER_DESCRIPTOR, AlignmentMask) + sizeof(ULONG))
        return 0;
    return adapter.AlignmentMask;
}

struct AlignedFree {
    void operator()(void* p) const { _aligned_free(p); }
};

class PassThrough final : public DeviceBackend {
public:
    explicit PassThrough(OwnedHandle handle)
        : Handle(std::move(handle)), AlignmentMask(AlignmentMaskOf(Handle.Get())) {}

    const char* Transport() const override { return "scsi"; }

    ScsiResult Execute(const ScsiCommand& command) override {
        ScsiResult result;
        if (!Handle.Valid()) {
            result.Outcome = ScsiOutcome::SystemError;
            result.SystemError = ERROR_INVALID_HANDLE;
            return result;
        }
        void* data = DataBuffer(command);
        if (data == nullptr) {
            result.Outcome = ScsiOutcome::SystemError;
            result.SystemError = ERROR_NOT_ENOUGH_MEMORY;
            return result;
        }
        PassThroughRequest request{};
        SCSI_PASS_THROUGH_DIRECT& header = request.Header;
        header.Length = sizeof header;
        header.CdbLength =
            static_cast<UCHAR>(std::min<std::size_t>(command.Cdb.size(), sizeof header.Cdb));
        std::memcpy(header.Cdb, command.Cdb.data(), header.CdbLength);
        header.SenseInfoLength = sizeof request.Sense;
        header.SenseInfoOffset = offsetof(PassThroughRequest, Sense);
        header.DataIn = command.Length == 0 ? SCSI_IOCTL_DATA_UNSPECIFIED
                        : command.Direction == DataDirection::FromDevice ? SCSI_IOCTL_DATA_IN
                        : command.Direction == DataDirection::ToDevice
                            ? SCSI_IOCTL_DATA_OUT
                            : SCSI_IOCTL_DATA_UNSPECIFIED;
        header.DataTransferLength = command.Length;
        header.DataBuffer = command.Length == 0 ? nullptr : data;
        header.TimeOutValue = kScsiTimeoutMs / 1000;
        if (data != command.Buffer && command.Direction == DataDirection::ToDevice)
            std::memcpy(data, command.Buffer, command.Length);

        DWORD returned = 0;
        if (!DeviceIoControl(Handle.Get(), IOCTL_SCSI_PASS_THROUGH_DIRECT, &request, sizeof request,
                             &request, sizeof request, &returned, nullptr)) {
            const DWORD error = GetLastError();
            result.SystemError = static_cast<int>(error);
            result.Outcome = GoneCode(error)        ? ScsiOutcome::DeviceGone
                             : TransportCode(error) ? ScsiOutcome::Transport
                                                    : ScsiOutcome::SystemError;
            return result;
        }
        result.Status = header.ScsiStatus;
        result.SenseLength = std::min<UCHAR>(header.SenseInfoLength, sizeof request.Sense);
        std::memcpy(result.Sense.data(), request.Sense, result.SenseLength);
        result.Transferred = std::min<ULONG>(header.DataTransferLength, command.Length);
        if (returned < sizeof header) {
            // The driver did not give the request back: nothing it says can be trusted.
            result.Outcome = ScsiOutcome::Transport;
            result.Transferred = 0;
        } else if (header.ScsiStatus != 0) {
            result.Outcome = ScsiOutcome::ScsiStatus;
        } else if (result.Transferred != command.Length && !command.ShortAnswerAllowed) {
            result.Outcome = ScsiOutcome::Transport;
        }
        if (data != command.Buffer && command.Direction == DataDirection::FromDevice)
            std::memcpy(command.Buffer, data, result.Transferred);
        return result;
    }

    int Lock() override { return LockVolumesOfDisk(Handle.Get(), Volumes); }

    int Close() override {
        Volumes.clear();
        return Handle.Close();
    }

private:
    // The caller's buffer when the adapter can take it, else the aligned one, grown as needed.
    void* DataBuffer(const ScsiCommand& command) {
        if (command.Length == 0 ||
            (reinterpret_cast<std::uintptr_t>(command.Buffer) & AlignmentMask) == 0)
            return command.Buffer;
        if (Aligned == nullptr || AlignedSize < command.Length) {
            Aligned.reset(static_cast<unsigned char*>(
                _aligned_malloc(command.Length, std::size_t{AlignmentMask} + 1)));
            AlignedSize = Aligned != nullptr ? command.Length : 0;
        }
        return Aligned.get();
    }

    OwnedHandle Handle;
    const ULONG AlignmentMask;
    std::unique_ptr<unsigned char, AlignedFree> Aligned;
    std::uint32_t AlignedSize = 0;
    std::vector<OwnedHandle> Volumes; // locked and dismounted while the test runs
};

} // namespace

std::unique_ptr<DeviceBackend> MakePassThrough(OwnedHandle handle) {
    return std::make_unique<PassThrough>(std::move(handle));
}

} // namespace platform::win32
