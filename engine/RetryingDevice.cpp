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

RetryingDevice::OpenEnd RetryingDevice::Open(const lString& driveName, uint32_t flags,
                                             const DriveFingerprint& expected) {
    DriveName = driveName;
    Flags = flags;
    Expected = expected;
    // A transfer of the last pass still out holds the device; a new pass gives it the time-out.
    if (Worker.LeftBehind())
        Worker.AwaitLeftBehind();
    ReopenDue = false;
    if (!ReconnectDevice())
        return OpenEnd::Stopped;
    return Worker.Device()->ErrCode == 0 ? OpenEnd::Opened : OpenEnd::Failed;
}

lString RetryingDevice::InquiryText() {
    lDirIo* device = Worker.Device();
    return device && Queued == 0 ? device->GetInqInfo() : lString();
}

void RetryingDevice::Close() {
    Worker.Close();
    First = 0;
    Queued = 0;
    ReopenDue = Worker.LeftBehind();
}

void RetryingDevice::Begin(bool write, AlignedBlock& buffer, uint32_t count, uint64_t lbn) {
    Blocks[(First + Queued++) % QueueLength] = Block{write, count, lbn};
    // While a transfer left behind holds the device, the block waits for the reopen.
    Worker.Queue(write, buffer, count, lbn, ReopenDue);
}

RetryingDevice::BlockEnd RetryingDevice::Finish() {
    const Block block = Blocks[First];
    const DirectionTexts& texts = block.Write ? WriteTexts : ReadTexts;
    uint32_t failures = 0;
    lString lastError;
    bool cut = false;
    Took = std::chrono::nanoseconds{0};
    for (;;) {
        const Attempt attempt = failures == 0 && !ReopenDue ? Complete() : Retry();
        if (attempt == Attempt::Stopped) {
            Close();
            return BlockEnd::Stopped;
        }
        if (attempt == Attempt::Moved)
            break;
        if (Lost())
            return Finished(BlockEnd::Fatal);
        if (attempt == Attempt::TimedOut) {
            // The system gave the command up, as the pass-through does after its time-out.
            lastError =
                lDirIo::TimedOutText(DriveName, block.Write, block.Count * Expected.LbnSize);
            cut = false;
        } else {
            // The device's recorded error decides, not the call's result.
            lastError = Worker.Device()->ErrText;
            // A device-side failure keeps its whole sentence (command and status); a failure of
            // the request itself is reported with the system's explanation only.
            cut = Worker.Device()->ErrCode != platform::kDeviceFailureCode;
        }
        if (!ReconnectDevice()) {
            Close();
            return BlockEnd::Stopped;
        }
        if (Lost())
            return Finished(BlockEnd::Fatal);
        if (++failures == AttemptLimit) {
            Tester.MarkCluster(block.Lbn, block.Count, texts.FatalState);
            ReportIoError(SFormat(texts.Fatal, failures, AttemptLimit, block.Lbn), lastError, cut);
            return Finished(BlockEnd::Fatal);
        }
    }
    if (failures == 0) {
        if (MarkGood)
            Tester.MarkCluster(block.Lbn, block.Count, ClusterState::Good);
        return Finished(BlockEnd::Moved);
    }
    Tester.MarkCluster(block.Lbn, block.Count, texts.RecoverableState);
    ReportIoError(SFormat(texts.Recoverable, failures, AttemptLimit, block.Lbn), lastError, cut);
    return Finished(BlockEnd::Moved);
}

RetryingDevice::BlockEnd RetryingDevice::Finished(BlockEnd end) {
    Worker.DropHead();
    First = (First + 1) % QueueLength;
    --Queued;
    return end;
}

RetryingDevice::Attempt RetryingDevice::Ended(TransferWorker::Wait wait) {
    return wait == TransferWorker::Wait::TimedOut ? Attempt::TimedOut : Attempt::Stopped;
}

RetryingDevice::Attempt RetryingDevice::Complete() {
    const TransferWorker::Wait wait = Worker.FinishHead();
    if (wait != TransferWorker::Wait::Done) {
        ReopenDue = Worker.LeftBehind();
        return Ended(wait);
    }
    Took += Worker.HeadTime();
    return Worker.HeadSucceeded() ? Attempt::Moved : Attempt::Failed;
}

// An attempt after a failed one: on a device a transfer was left behind on, it first waits for
// that transfer, and counts as timed out when it does not return.
RetryingDevice::Attempt RetryingDevice::Retry() {
    if (ReopenDue) {
        if (const TransferWorker::Wait wait = Worker.AwaitLeftBehind();
            wait != TransferWorker::Wait::Done)
            return Ended(wait);
        ReopenDue = false;
        if (!ReconnectDevice())
            return Attempt::Stopped;
        if (Lost())
            return Attempt::Failed;
    }
    Worker.StartHead();
    return Complete();
}

bool RetryingDevice::ReconnectDevice() {
    // The device a transfer was left behind on stays claimed until the transfer returns.
    return ReopenDue || Worker.Reopen(DriveName, Flags, Expected) == TransferWorker::Wait::Done;
}

void RetryingDevice::ReportIoError(const lString& line, const lString& errorText, bool cut) {
    const lString separator(ExplanationSeparator);
    const int64_t at = cut ? errorText.Pos(separator) : -1;
    Tester.ShowMessage(
        MsgError, at < 0 ? line + errorText
                         : line + errorText.Copy(static_cast<uint32_t>(at) + separator.Length()));
}
