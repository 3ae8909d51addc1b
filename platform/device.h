#pragma once
// Raw device access: open a disk by name, lock it, send it one SCSI command at a time.
// Results are explicit values; nothing here throws.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Code under which device-side failures (a bad SCSI status, a transfer the transport cut short)
// are recorded, so that callers can tell them from failures of the request itself.
extern const std::uint32_t kDeviceFailureCode;

// System error codes of device requests, given by each system's backend; the simulated devices
// answer with them too, so their failures read like a real disk's.
extern const int kErrDeviceNotOpen;  // the handle holds no open device
extern const int kErrNoSuchDevice;   // no device of that name (any more)
extern const int kErrInvalidRequest; // a malformed name or command
extern const int kErrDeviceGone;     // the device has been unplugged
extern const int kErrDeviceBusy;     // mounted, or claimed by another handle
extern const int kErrNotPermitted;   // the system refuses the request
extern const int kErrAccessDenied;   // the user may not open the device
extern const int kErrOutOfMemory;

// Every command is given up after this long.
inline constexpr std::uint32_t kScsiTimeoutMs = 3000;
inline constexpr std::size_t kMaxSenseBytes = 32;

enum class DataDirection { None, FromDevice, ToDevice };

struct ScsiCommand {
    std::span<const std::uint8_t> Cdb;
    DataDirection Direction = DataDirection::None;
    void* Buffer = nullptr;
    std::uint32_t Length = 0;
    // Answers such as standard INQUIRY data may be shorter than the allocation length; for
    // transfers of blocks a short count is a failure.
    bool ShortAnswerAllowed = false;
};

// Which layer failed, the highest that applies.
enum class ScsiOutcome {
    Good,
    ScsiStatus,  // the device answered with a status other than GOOD
    Transport,   // host adapter or driver trouble, a time-out, or a short transfer
    SystemError, // the request itself was refused
    DeviceGone,  // the device has been unplugged
};

struct ScsiResult {
    ScsiOutcome Outcome = ScsiOutcome::Good;
    std::uint8_t Status = 0;
    std::uint16_t HostStatus = 0;
    std::uint16_t DriverStatus = 0;
    std::uint32_t Transferred = 0; // bytes moved
    int SystemError = 0;           // system error code for SystemError and DeviceGone
    std::uint8_t SenseLength = 0;
    std::array<std::uint8_t, kMaxSenseBytes> Sense{};
};

// What one kind of device (pass-through, block transport, simulated) does behind a Device.
class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    virtual ScsiResult Execute(const ScsiCommand& command) = 0;
    // 0 or a system error code.
    virtual int Lock() = 0;
    virtual int Close() = 0;
    // Where the disk or one of its partitions is mounted, to name when a lock is refused busy.
    virtual std::vector<std::string> MountPoints() { return {}; }
    // How commands reach the drive: "scsi" (passed to it), "block" (answered from the system's
    // block calls), "sim".
    virtual const char* Transport() const = 0;
};

// An open device; closes itself when destroyed.
class Device {
public:
    Device() = default;
    explicit Device(std::unique_ptr<DeviceBackend> backend, std::uint64_t identity = 0)
        : Backend(std::move(backend)), Id(identity) {}
    Device(Device&&) noexcept = default;
    Device& operator=(Device&& other) noexcept;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    bool IsOpen() const { return Backend != nullptr; }
    // The device this handle reached, the same for every handle on it whatever name opened it,
    // so a reopen by name can tell whether it found the same device; 0 when not open.
    std::uint64_t Identity() const { return Backend ? Id : 0; }
    // Exclusive claim held until the device is closed: fails with kErrDeviceBusy while the disk or
    // one of its partitions is mounted or claimed by another handle.
    int Lock();
    std::vector<std::string> MountPoints() {
        return Backend ? Backend->MountPoints() : std::vector<std::string>{};
    }
    // The backend's Transport(); empty when not open.
    const char* Transport() const { return Backend ? Backend->Transport() : ""; }
    ScsiResult Execute(const ScsiCommand& command);
    // 0 or a system error code; the device is closed either way.
    int Close();

private:
    std::unique_ptr<DeviceBackend> Backend;
    std::uint64_t Id = 0;
};

struct DeviceOpenResult {
    Device Opened;
    int Error = 0;
    // When not empty, what the user can act on, said in place of the system's text for Error.
    std::string Reason;
};

// "sdb" opens /dev/sdb, "/dev/..." is used as is, "sim:..." opens a simulated device.
// Opened for shared reading and writing; the device carries its identity.
DeviceOpenResult OpenDevice(std::string_view name);

// The name that keeps leading to the device the given name leads to now: a link (such as
// /dev/disk/by-id/...) is followed once, so that re-pointing it later cannot move a test to
// another disk. Names that are no link, simulated devices and names that lead nowhere come back
// as given.
std::string ResolveDeviceName(std::string_view name);

} // namespace platform
