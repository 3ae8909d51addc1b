#pragma once
// lDirIo: the raw device object. Opens a drive by name for direct access, optionally locks it,
// identifies it (INQUIRY, READ CAPACITY) and moves runs of logical blocks with one SCSI command
// per call. It keeps its first error as a code and a sentence; without dioNoFatal that error
// ends the program. Used by one thread at a time.

#include <cstdint>
#include <string>

#include "device/ScsiAnswers.h"
#include "lmlib/lCheck.h"
#include "lmlib/lString.h"
#include "platform/device.h"

// Construction flags; a caller combines them.
inline constexpr std::uint32_t dioRead = 0x0001;       // every caller sets it or dioWrite
inline constexpr std::uint32_t dioWrite = 0x0002;      // without it every write is refused
inline constexpr std::uint32_t dioNoFatal = 0x1000;    // errors are only recorded
inline constexpr std::uint32_t dioLockVolume = 0x2000; // the volume is locked right after opening

// What a test started on. A name is opened again for every pass and attempt, and may by then lead
// to another device (a link pointed elsewhere, a node replaced); zero fields are not checked.
struct DriveFingerprint {
    std::uint64_t Identity = 0; // platform::Device::Identity
    std::uint64_t LbnCount = 0;
    std::uint32_t LbnSize = 0;
};

class lDirIo {
public:
    // Opens, locks (dioLockVolume) and identifies; the caller then tests ErrCode. A device that
    // differs from `expected` is closed before anything is sent to it, and ReachedOtherDevice()
    // tells so.
    lDirIo(const lString& name, std::uint32_t flags, const DriveFingerprint& expected = {});
    ~lDirIo();
    lDirIo(const lDirIo&) = delete;
    lDirIo& operator=(const lDirIo&) = delete;

    // Reads count LBNs from lbn into buffer (count * LbnSize bytes): count on success, 0 on
    // failure. Callers judge by ErrCode. Buffers aligned to 4096 bytes go to the device without
    // a copy on every transport.
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint64_t lbn);
    // Writes count LBNs; nonzero on success, 0 on failure (and always 0 without dioWrite).
    std::uint32_t Write(const void* buffer, std::uint32_t count, std::uint64_t lbn);

    // The device reached, for a DriveFingerprint; 0 when it did not open.
    std::uint64_t Identity() const { return Handle.Identity(); }
    bool ReachedOtherDevice() const { return OtherDevice; }

    // The sentence of a transfer of length bytes that did not return within the command time-out:
    // a transport failure with nothing moved, recorded with platform::kDeviceFailureCode.
    static lString TimedOutText(const lString& name, bool write, std::uint32_t length);

    // The identity text: vendor, product, revision and serial joined by ", ".
    lString GetInqInfo();
    // INQUIRY's vendor, product and revision as printable text.
    const InquiryNames& GetInquiryNames() const { return Names; }
    // The unit serial number, asked now; empty when the drive refuses the page or answers it
    // with nothing usable. Many drives refuse it, so a failure records no error.
    std::string UnitSerial();
    // How commands reach the drive (platform::Device::Transport); empty when it did not open.
    const char* Transport() const { return Handle.Transport(); }
    // Stores the LBN size and returns the number of LBNs.
    std::uint64_t GetSize(std::uint32_t& lbnSize);

    // First recorded error: 0 for none, platform::kDeviceFailureCode for a device-side failure
    // (a bad SCSI status, a transfer cut short), otherwise the system's code.
    std::uint32_t ErrCode = 0;
    lString ErrText;

private:
    // One pass-through command; 1 on success, 0 after recording the failure.
    int iScsiRequest(const std::uint8_t* cdb, std::uint32_t cdbLength, const char* commandName,
                     platform::DataDirection direction, void* buffer, std::uint32_t length,
                     bool shortAnswerAllowed = false);
    // INQUIRY and READ CAPACITY; 1 on success, 0 after recording the failure.
    int iGetScsiCaps();
    static lString Sentence(const lString& name, const lString& operation,
                            const lString& explanation);
    // Records the first error only; code -1 means the calling thread's last system error.
    void iSetError(const lString& operation, std::int64_t code);
    // The same with a sentence of its own in place of the system's explanation.
    void iSetError(const lString& operation, std::int64_t code, const lString& explanation);
    // The system's text for a refused lock; a busy disk names where it is mounted.
    lString LockRefusal(int error);
    // Closes the device and records the error when it is not the one expected.
    void iRefuseOtherDevice(bool differs);
    // READ or WRITE of a run of LBNs: the 10-byte form while its address and count fields reach,
    // else the 16-byte one.
    int iTransfer(bool write, void* buffer, std::uint32_t count, std::uint64_t lbn);

    lCheck Check;
    platform::Device Handle;
    lString Name;
    std::uint32_t Flags;
    std::uint32_t LbnSize = 512;
    std::uint64_t LbnCount = 1;
    lString InqInfo;
    InquiryNames Names;
    bool OtherDevice = false;
};
