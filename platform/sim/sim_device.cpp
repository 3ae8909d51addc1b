// Handles on simulated disks and the registry that keeps each disk for the life of the process.

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/scsi_emulation.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_disk.h"

namespace platform::sim {
namespace {

// Per-open handle on a shared SimDisk: the disk's data and fault state outlive it, while the
// handle remembers whether it holds the disk's lock and drops its reference on Close.
class SimHandle final : public scsi::EmulatedDisk {
public:
    explicit SimHandle(std::shared_ptr<SimDisk> disk) : Disk(std::move(disk)) {}
    ~SimHandle() override { Close(); }

    // Locked records success so Close releases only a lock this handle took; a second handle on a
    // locked or mounted disk gets the disk's busy error.
    int Lock() override {
        if (!Disk)
            return kErrDeviceNotOpen;
        if (Disk->Gone())
            return kErrDeviceGone;
        const int error = Disk->Lock();
        Locked = error == 0;
        return error;
    }

    std::vector<std::string> MountPoints() override {
        return Disk ? Disk->MountPoints() : std::vector<std::string>{};
    }

    const char* Transport() const override { return "sim"; }

    // A second Close, including the destructor's, finds Disk reset and returns 0; a Close fault
    // still closes the handle and only changes the returned code.
    int Close() override {
        if (!Disk)
            return 0;
        if (Locked)
            Disk->Unlock();
        const bool fails = Disk->FaultFor(Command::Close) != nullptr;
        Disk.reset();
        return fails ? static_cast<int>(kDeviceFailureCode) : 0;
    }

protected:
    // Runs before every command: a slow disk sleeps at most the SCSI time-out, and a delay at or
    // above it is answered as a time-out; the gone check follows the sleep so a disk that vanished
    // meanwhile is seen.
    std::optional<ScsiResult> Refuse(const ScsiCommand&) override {
        if (!Disk)
            return scsi::SystemFailure(kErrDeviceNotOpen);
        if (const std::uint32_t ms = Disk->SlowMs(); ms != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, kScsiTimeoutMs)));
            if (ms >= kScsiTimeoutMs)
                return scsi::TimedOut();
        }
        if (Disk->Gone())
            return scsi::Gone();
        return std::nullopt;
    }

    ScsiResult Inquiry(const ScsiCommand& command) override {
        if (const CommandFault* fault = Disk->FaultFor(Command::Inquiry))
            return FaultAnswer(fault->Kind, false);
        return AnswerInquiry(command, Disk->Identity());
    }

    std::optional<ScsiResult> RefuseCapacity() override {
        if (const CommandFault* fault = Disk->FaultFor(Command::Capacity))
            return FaultAnswer(fault->Kind, false);
        return std::nullopt;
    }

    Geometry GetGeometry() override { return Geometry{Disk->LbnCount(), Disk->ReportedLbnSize()}; }

    // Range and buffer-length checks use the reported geometry before the disk moves any bytes.
    ScsiResult Transfer(const scsi::BlockTransfer& transfer, const ScsiCommand& command) override {
        if (auto bad = CheckRange(transfer, command, GetGeometry()))
            return *bad;
        return Disk->Transfer(transfer, static_cast<std::uint8_t*>(command.Buffer));
    }

private:
    std::shared_ptr<SimDisk> Disk;
    bool Locked = false;
};

// Lower-cases ASCII letters only, so "SIM:1G" and "sim:1g" share one disk and the serial derived
// from this key.
std::string Key(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

struct Registry {
    std::mutex Mutex;
    std::map<std::string, std::shared_ptr<SimDisk>> Disks;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The disk a name stands for, made on first use; nothing and the reason for a name outside the
// grammar.
std::shared_ptr<SimDisk> DiskFor(std::string_view name, std::string& reason) {
    // Parsing runs outside the lock; the mutex guards only the lookup and insertion, so concurrent
    // first uses of one name make a single disk.
    auto spec = ParseSimSpec(name, &reason);
    if (!spec)
        return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex);
    // operator[] inserts an empty pointer for a new key, filled just below.
    auto& entry = registry.Disks[Key(name)];
    if (!entry)
        entry = std::make_shared<SimDisk>(Key(name), std::move(*spec));
    return entry;
}

} // namespace

DeviceOpenResult Open(std::string_view name) {
    std::string reason;
    std::shared_ptr<SimDisk> disk = DiskFor(name, reason);
    if (!disk)
        return {Device(), kErrInvalidRequest, reason};
    // A vanished disk stays registered, so reopening keeps failing with kErrNoSuchDevice until
    // Discard.
    if (disk->Gone())
        return {Device(), kErrNoSuchDevice, {}};
    // Read before disk is moved into the handle.
    const std::uint64_t number = disk->Number();
    return {Device(std::make_unique<SimHandle>(std::move(disk)), number), 0, {}};
}

std::vector<std::string> MountPoints(std::string_view name) {
    std::string reason;
    const std::shared_ptr<SimDisk> disk = DiskFor(name, reason);
    return disk && !disk->Gone() ? disk->MountPoints() : std::vector<std::string>{};
}

void Unmount(std::string_view name) {
    std::string reason;
    // Unlike MountPoints, this also clears the mount list of a vanished disk.
    if (const std::shared_ptr<SimDisk> disk = DiskFor(name, reason))
        disk->Unmount();
}

// Drops only the registry's reference: open handles keep their disk alive, but the next Open
// builds a new disk with fresh data and a new number.
void Discard(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex);
    registry.Disks.erase(Key(name));
}

} // namespace platform::sim
