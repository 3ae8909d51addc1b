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

class SimHandle final : public scsi::EmulatedDisk {
public:
    explicit SimHandle(std::shared_ptr<SimDisk> disk) : disk_(std::move(disk)) {}
    ~SimHandle() override { Close(); }

    int Lock() override {
        if (!disk_)
            return EBADF;
        if (disk_->Gone())
            return ENODEV;
        const int error = disk_->Lock();
        locked_ = error == 0;
        return error;
    }

    int Close() override {
        if (!disk_)
            return 0;
        if (locked_)
            disk_->Unlock();
        const bool fails = disk_->FaultFor(Command::Close) != nullptr;
        disk_.reset();
        return fails ? EIO : 0;
    }

protected:
    std::optional<ScsiResult> Refuse(const ScsiCommand&) override {
        if (!disk_)
            return scsi::SystemFailure(EBADF);
        if (const std::uint32_t ms = disk_->SlowMs(); ms != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, kScsiTimeoutMs)));
            if (ms >= kScsiTimeoutMs)
                return scsi::TimedOut();
        }
        if (disk_->Gone())
            return scsi::Gone();
        return std::nullopt;
    }

    ScsiResult Inquiry(const ScsiCommand& command) override {
        if (const CommandFault* fault = disk_->FaultFor(Command::Inquiry))
            return FaultAnswer(fault->kind, false);
        return AnswerInquiry(command, disk_->Identity());
    }

    std::optional<ScsiResult> RefuseCapacity() override {
        if (const CommandFault* fault = disk_->FaultFor(Command::Capacity))
            return FaultAnswer(fault->kind, false);
        return std::nullopt;
    }

    Geometry GetGeometry() override {
        return Geometry{disk_->LbnCount(), disk_->ReportedLbnSize()};
    }

    ScsiResult Transfer(const scsi::BlockTransfer& transfer, const ScsiCommand& command) override {
        if (auto bad = CheckRange(transfer, command, GetGeometry()))
            return *bad;
        return disk_->Transfer(transfer, static_cast<std::uint8_t*>(command.buffer));
    }

private:
    std::shared_ptr<SimDisk> disk_;
    bool locked_ = false;
};

std::string Key(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<SimDisk>> disks;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

DeviceOpenResult Open(std::string_view name) {
    auto spec = ParseSimSpec(name);
    if (!spec)
        return {Device(), EINVAL};
    const std::string key = Key(name);
    std::shared_ptr<SimDisk> disk;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto& entry = registry.disks[key];
        if (!entry)
            entry = std::make_shared<SimDisk>(key, std::move(*spec));
        disk = entry;
    }
    if (disk->Gone())
        return {Device(), ENOENT};
    return {Device(std::make_unique<SimHandle>(std::move(disk))), 0};
}

void Discard(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.disks.erase(Key(name));
}

} // namespace platform::sim
