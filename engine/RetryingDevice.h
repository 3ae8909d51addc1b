#pragma once

#include "device/lDirIo.h"
#include "lmlib/lString.h"

#include <cstdint>
#include <optional>

class basetestinterface;

// The test thread's device for the current pass, moved block by block with up to three attempts.
// After every failed attempt the device is closed and opened again, so the next attempt and the
// next block start on a fresh device. Each block ends Good, recoverable (one or two failed
// attempts, then success) or fatal (three failures); the mark always comes before the report.
class RetryingDevice {
public:
    static constexpr uint32_t AttemptLimit = 3;

    explicit RetryingDevice(basetestinterface& tester) : Tester(tester) {}

    // Closes the device if one is open, then opens driveName with flags; this and every reopen
    // must reach the expected device. False when the new device recorded an error; ErrText()
    // tells it.
    bool Open(const lString& driveName, uint32_t flags, const DriveFingerprint& expected);
    void Close() { Device.reset(); }
    const lString& ErrText() const { return Device->ErrText; }
    // True once a reopen reached another device: nothing more is sent, the test must end.
    bool Lost() const { return Device && Device->ReachedOtherDevice(); }

    // True when the data is in the buffer (good or recoverable), false when the block is fatal.
    bool ReadWithRetry(void* buffer, uint32_t count, uint64_t lbn);
    bool WriteWithRetry(const void* buffer, uint32_t count, uint64_t lbn);

private:
    // readBuffer for a read, writeBuffer for a write; the other one is null.
    bool WithRetry(void* readBuffer, const void* writeBuffer, uint32_t count, uint64_t lbn);
    void ReconnectDevice();
    void ReportIoError(const lString& line, const lString& errorText, bool cut);

    basetestinterface& Tester;
    lString DriveName;
    uint32_t Flags = 0;
    DriveFingerprint Expected;
    // Replaced in place, so a reconnect never has to allocate a new device object.
    std::optional<lDirIo> Device;
};
