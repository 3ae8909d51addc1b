/*
 * lDirIo opens a drive by name and moves LBNs to and from it through SCSI commands. The
 * constructor opens the drive, checks it against an expected fingerprint, locks it when asked and
 * reads its capabilities, stopping at the first failure. Every failure goes through iSetError,
 * which keeps only the first error in ErrCode and ErrText and, unless dioNoFatal is set, ends the
 * program through LmFatal. Read and Write build READ/WRITE(10) or (16) commands in iTransfer and
 * send them through iScsiRequest.
 */
#include "device/lDirIo.h"

#include <string>
#include <string_view>
#include <vector>

#include "device/ScsiAnswers.h"
#include "lmlib/LmReport.h"
#include "lmlib/SFormat.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/scsi.h"

namespace {

constexpr const char* OpConstructor = "lDirIo constructor";
constexpr const char* OpDestructor = "lDirIo::destructor";
constexpr const char* OpRead = "lDirIo::Read";
constexpr const char* OpWrite = "lDirIo::Write";
constexpr const char* OpScsiRequest = "lDirIo::iScsiRequest";

constexpr const char* OpenText = "open";
constexpr const char* LockText = "lDirIo::LockVolume";
constexpr const char* CloseText = "close";
constexpr const char* MountedText = "; it is mounted at ";
constexpr const char* UnmountText = ": unmount it to test it";
constexpr const char* NoMediumText =
    "there is no medium: the card reader is empty, or the loop device is bound to no file";
constexpr const char* OtherDeviceText = "the name now leads to another device";
constexpr const char* ReadText = "read";
constexpr const char* WriteText = "write";
constexpr const char* ReadCommand = "Read";
constexpr const char* WriteCommand = "Write";
constexpr const char* RequestFailedForm = "DevIoCtl::%s";
// A transport failure; the pair is the bytes moved over the bytes asked for.
constexpr const char* ShortTransferForm = "DevIoCtl::%s (BufSz/sizeof(Spt) = %u/%u)";
constexpr const char* StatusForm = "DevIoCtl::%s (Status = %u/%u)";

// READ(10) and WRITE(10) reach LBNs below this, and move at most this many LBNs at once.
constexpr std::uint64_t TenByteLimit = 0x100000000ull;
constexpr std::uint32_t TenByteMaxCount = 0xFFFF;

} // namespace

lDirIo::lDirIo(const lString& name, std::uint32_t flags, const DriveFingerprint& expected)
    : Check(OpConstructor), Name(name), Flags(flags) {
    auto opened = platform::OpenDevice(std::string_view(Name.CStr(), Name.Length()));
    if (opened.Error != 0) {
        iSetError(OpenText, opened.Error,
                  opened.Reason.empty() ? LmSysErrText(opened.Error)
                                        : lString(opened.Reason.c_str()));
        return;
    }
    Handle = std::move(opened.Opened);
    // The device identity is compared before any lock, so a name that now leads to another device
    // is never locked; a zero expected identity skips the check.
    iRefuseOtherDevice(expected.Identity != 0 && Handle.Identity() != expected.Identity);
    if (OtherDevice) {
        return;
    }
    if (Flags & dioLockVolume) {
        if (const int error = Handle.Lock(); error != 0) {
            iSetError(LockText, error, LockRefusal(error));
            return;
        }
    }
    // The size is compared only when iGetScsiCaps returns nonzero, and a zero expected count or
    // size skips that part.
    if (iGetScsiCaps() != 0) {
        iRefuseOtherDevice((expected.LbnCount != 0 && LbnCount != expected.LbnCount) ||
                           (expected.LbnSize != 0 && LbnSize != expected.LbnSize));
    }
}

lString lDirIo::LockRefusal(int error) {
    lString text = LmSysErrText(error);
    // Only a busy device lists its mount points: "...; it is mounted at /media/a, /media/b:
    // unmount it to test it".
    if (error != platform::kErrDeviceBusy) {
        return text;
    }
    const std::vector<std::string> points = Handle.MountPoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
        text += i == 0 ? MountedText : ", ";
        text += points[i].c_str();
    }
    return points.empty() ? text : text + UnmountText;
}

void lDirIo::iRefuseOtherDevice(bool differs) {
    if (!differs) {
        return;
    }
    OtherDevice = true;
    // Closing here leaves the destructor nothing to close, and OtherDevice lets the constructor
    // stop early.
    Handle.Close();
    iSetError(OpenText, platform::kErrDeviceGone, OtherDeviceText);
}

lDirIo::~lDirIo() {
    Check.Enter(OpDestructor, LM_CALLER());
    if (Handle.IsOpen()) {
        // A close failure is recorded only when no earlier error was, and without dioNoFatal it is
        // fatal here.
        if (const int error = Handle.Close(); error != 0) {
            iSetError(CloseText, error);
        }
    }
    Check.Kill(OpDestructor, LM_CALLER());
}

void lDirIo::iSetError(const lString& operation, std::int64_t code) {
    if (code == -1) {
        // -1 stands for the platform's last error.
        code = platform::LastError();
    }
    iSetError(operation, code, LmSysErrText(static_cast<std::int32_t>(code)));
}

void lDirIo::iSetError(const lString& operation, std::int64_t code, const lString& explanation) {
    // The first error wins; later ones, such as Read's after iScsiRequest already failed, are
    // dropped.
    if (ErrCode != 0) {
        return;
    }
    ErrCode = static_cast<std::uint32_t>(code);
    ErrText = Sentence(Name, operation, explanation);
    if (!(Flags & dioNoFatal)) {
        LmFatal(ErrText);
    }
}

lString lDirIo::Sentence(const lString& name, const lString& operation,
                         const lString& explanation) {
    // For example: Could not read drive "sdb" -- explanation.
    return lString("Could not ") + operation + " drive \"" + name + "\" -- " + explanation;
}

// The same text a transport failure gives, with zero bytes moved out of length.
lString lDirIo::TimedOutText(const lString& name, bool write, std::uint32_t length) {
    return Sentence(name,
                    SFormat(ShortTransferForm, write ? WriteCommand : ReadCommand, 0u, length),
                    LmSysErrText(static_cast<std::int32_t>(platform::kDeviceFailureCode)));
}

std::uint32_t lDirIo::Read(void* buffer, std::uint32_t count, std::uint64_t lbn) {
    Check.Enter(OpRead, LM_CALLER());
    if (!iTransfer(false, buffer, count, lbn)) {
        // When iScsiRequest already recorded the failure, this call is dropped; otherwise the
        // platform's last error is recorded.
        iSetError(ReadText, -1);
        return 0;
    }
    return count;
}

std::uint32_t lDirIo::Write(const void* buffer, std::uint32_t count, std::uint64_t lbn) {
    Check.Enter(OpWrite, LM_CALLER());
    // Without dioWrite the write is refused before any command reaches the drive.
    if (!(Flags & dioWrite)) {
        iSetError(WriteText, platform::kErrInvalidAccess);
        return 0;
    }
    // The buffer is only read: the command's direction is to the device.
    if (!iTransfer(true, const_cast<void*>(buffer), count, lbn)) {
        iSetError(WriteText, -1);
        return 0;
    }
    return count;
}

int lDirIo::iTransfer(bool write, void* buffer, std::uint32_t count, std::uint64_t lbn) {
    std::uint8_t cdb[16] = {};
    std::uint32_t cdbLength = 10;
    // The 16-byte form is needed when the range ends beyond 2^32 or count exceeds 65535: lbn
    // FFFFFFF0h with count 20h ends at 100000010h, so it takes READ(16) or WRITE(16).
    if (lbn + count > TenByteLimit || count > TenByteMaxCount) {
        cdb[0] = write ? platform::scsi::kWrite16 : platform::scsi::kRead16;
        platform::scsi::PutBe(cdb + 2, lbn, 8);
        platform::scsi::PutBe(cdb + 10, count, 4);
        cdbLength = 16;
    } else {
        cdb[0] = write ? platform::scsi::kWrite10 : platform::scsi::kRead10;
        platform::scsi::PutBe(cdb + 2, lbn, 4);
        platform::scsi::PutBe(cdb + 7, count, 2);
    }
    // The byte length is count LBNs of LbnSize each.
    return iScsiRequest(cdb, cdbLength, write ? WriteCommand : ReadCommand,
                        write ? platform::DataDirection::ToDevice
                              : platform::DataDirection::FromDevice,
                        buffer, count * LbnSize);
}

int lDirIo::iScsiRequest(const std::uint8_t* cdb, std::uint32_t cdbLength, const char* commandName,
                         platform::DataDirection direction, void* buffer, std::uint32_t length,
                         bool shortAnswerAllowed) {
    Check.Enter(OpScsiRequest, LM_CALLER());
    const platform::ScsiResult result =
        Handle.Execute({{cdb, cdbLength}, direction, buffer, length, shortAnswerAllowed});
    // Returns 1 only for Good; each failure outcome records an error text of its own.
    switch (result.Outcome) {
    case platform::ScsiOutcome::Good:
        return 1;
    case platform::ScsiOutcome::SystemError:
    case platform::ScsiOutcome::DeviceGone:
        iSetError(SFormat(RequestFailedForm, commandName), result.SystemError);
        return 0;
    case platform::ScsiOutcome::Transport:
        iSetError(SFormat(ShortTransferForm, commandName, result.Transferred, length),
                  platform::kDeviceFailureCode);
        return 0;
    case platform::ScsiOutcome::ScsiStatus:
        // A status failure gets the no-medium text when the sense says so, and otherwise the
        // system text of the device failure code.
        iSetError(SFormat(StatusForm, commandName, unsigned{result.Status}, 0u),
                  platform::kDeviceFailureCode,
                  MediumNotPresent(result.Sense.data(), result.SenseLength)
                      ? lString(NoMediumText)
                      : LmSysErrText(static_cast<std::int32_t>(platform::kDeviceFailureCode)));
        return 0;
    }
    return 0;
}
