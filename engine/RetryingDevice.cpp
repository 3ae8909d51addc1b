#include "engine/RetryingDevice.h"

#include "engine/basetestinterface.h"
#include "lmlib/SFormat.h"
#include "platform/device.h"

namespace {

struct DirectionTexts {
    const char* Recoverable;
    const char* Fatal;
    ClusterState RecoverableState;
    ClusterState FatalState;
};

constexpr DirectionTexts ReadTexts{"Read recoverable (%u/%u) error at LBN = %qu -- ",
                                   "Read fatal (%u/%u) error at LBN = %qu -- ",
                                   ClusterState::ReadRecoverable, ClusterState::ReadFatal};
constexpr DirectionTexts WriteTexts{"Write recoverable (%u/%u) error at LBN = %qu -- ",
                                    "Write fatal (%u/%u) error at LBN = %qu -- ",
                                    ClusterState::WriteRecoverable, ClusterState::WriteFatal};

// What separates the failed operation and drive from the system's own explanation.
constexpr const char* ExplanationSeparator = " -- ";

} // namespace

bool RetryingDevice::Open(const lString& driveName, uint32_t flags,
                          const DriveFingerprint& expected) {
    DriveName = driveName;
    Flags = flags;
    Expected = expected;
    ReconnectDevice();
    return Device->ErrCode == 0;
}

bool RetryingDevice::ReadWithRetry(void* buffer, uint32_t count, uint64_t lbn) {
    return WithRetry(buffer, nullptr, count, lbn);
}

bool RetryingDevice::WriteWithRetry(const void* buffer, uint32_t count, uint64_t lbn) {
    return WithRetry(nullptr, buffer, count, lbn);
}

bool RetryingDevice::WithRetry(void* readBuffer, const void* writeBuffer, uint32_t count,
                               uint64_t lbn) {
    const DirectionTexts& texts = readBuffer ? ReadTexts : WriteTexts;
    uint32_t failures = 0;
    lString lastError;
    bool cut = false;
    for (;;) {
        if (readBuffer)
            Device->Read(readBuffer, count, lbn);
        else
            Device->Write(writeBuffer, count, lbn);
        // The device's recorded error decides, not the call's result.
        if (Device->ErrCode == 0)
            break;
        lastError = Device->ErrText;
        // A device-side failure keeps its whole sentence (command and status); a failure of the
        // request itself is reported with the system's explanation only.
        cut = Device->ErrCode != platform::kDeviceFailureCode;
        ReconnectDevice();
        if (Lost())
            return false;
        if (++failures == AttemptLimit) {
            Tester.MarkCluster(lbn, texts.FatalState);
            ReportIoError(SFormat(texts.Fatal, failures, AttemptLimit, lbn), lastError, cut);
            return false;
        }
    }
    if (failures == 0) {
        Tester.MarkCluster(lbn, ClusterState::Good);
        return true;
    }
    Tester.MarkCluster(lbn, texts.RecoverableState);
    ReportIoError(SFormat(texts.Recoverable, failures, AttemptLimit, lbn), lastError, cut);
    return true;
}

void RetryingDevice::ReconnectDevice() {
    Device.reset();
    Device.emplace(DriveName, Flags, Expected);
}

void RetryingDevice::ReportIoError(const lString& line, const lString& errorText, bool cut) {
    const lString separator(ExplanationSeparator);
    const int64_t at = cut ? errorText.Pos(separator) : -1;
    Tester.ShowMessage(
        MsgError, at < 0 ? line + errorText
                         : line + errorText.Copy(static_cast<uint32_t>(at) + separator.Length()));
}
