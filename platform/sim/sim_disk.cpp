#include "platform/sim/sim_disk.h"

#include <algorithm>
#include <new>

namespace platform::sim {
namespace {

constexpr std::uint32_t kStoreLbnSizeForZero = 512;

bool AnyOverlaps(const std::vector<LbnRange>& ranges, const scsi::BlockTransfer& t) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&t](const LbnRange& r) { return r.Overlaps(t.lbn, t.count); });
}

// A serial number that differs between names and stays the same for one name.
std::string SerialOf(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string serial(16, '0');
    for (auto& digit : serial) {
        digit = kHex[hash & 0xF];
        hash >>= 4;
    }
    return serial;
}

} // namespace

ScsiResult FaultAnswer(FaultKind kind, bool write) {
    switch (kind) {
    case FaultKind::Transport:
        return scsi::ShortTransfer(0);
    case FaultKind::System:
        return scsi::SystemFailure(EPERM);
    case FaultKind::Status:
        break;
    }
    return scsi::CheckCondition(scsi::kSenseMediumError,
                                write ? scsi::kAscWriteError : scsi::kAscUnrecoveredReadError);
}

SimDisk::SimDisk(std::string name, SimSpec spec)
    : serial_(SerialOf(name)), spec_(std::move(spec)),
      storeLbnSize_(spec_.lbnSize != 0 ? spec_.lbnSize : kStoreLbnSizeForZero),
      lbnCount_(spec_.sizeBytes / storeLbnSize_),
      realLbns_(spec_.realBytes != 0 ? spec_.realBytes / storeLbnSize_ : lbnCount_),
      flakyAttempts_(Counters(spec_.flaky)), flakyReadAttempts_(Counters(spec_.flakyRead)),
      flakyWriteAttempts_(Counters(spec_.flakyWrite)) {}

std::vector<std::vector<std::uint32_t>> SimDisk::Counters(const std::vector<FlakyRange>& ranges) {
    std::vector<std::vector<std::uint32_t>> counters;
    for (const auto& r : ranges)
        counters.emplace_back(r.range.last - r.range.first + 1, 0);
    return counters;
}

bool SimDisk::Gone() {
    std::lock_guard lock(mutex_);
    if (spec_.vanishAfterBytes && movedBytes_ >= *spec_.vanishAfterBytes)
        gone_ = true;
    return gone_;
}

int SimDisk::Lock() {
    std::lock_guard lock(mutex_);
    if (locked_)
        return EBUSY;
    locked_ = true;
    return 0;
}

void SimDisk::Unlock() {
    std::lock_guard lock(mutex_);
    locked_ = false;
}

const CommandFault* SimDisk::FaultFor(Command command) const {
    for (const auto& fault : spec_.faults)
        if (fault.command == command)
            return &fault;
    return nullptr;
}

scsi::Identity SimDisk::Identity() const {
    return scsi::Identity{spec_.deviceType, "Drevanta", "Simulated disk", "1.0", serial_};
}

bool SimDisk::FlakyFails(const std::vector<FlakyRange>& ranges,
                         std::vector<std::vector<std::uint32_t>>& attempts,
                         const scsi::BlockTransfer& t) {
    bool fails = false;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const LbnRange& r = ranges[i].range;
        if (!r.Overlaps(t.lbn, t.count))
            continue;
        const std::uint64_t from = std::max(r.first, t.lbn);
        const std::uint64_t to = std::min(r.last, t.lbn + t.count - 1);
        for (std::uint64_t lbn = from; lbn <= to; ++lbn)
            if (++attempts[i][lbn - r.first] <= ranges[i].failures)
                fails = true;
    }
    return fails;
}

ScsiResult SimDisk::Transfer(const scsi::BlockTransfer& t, std::uint8_t* buffer) {
    std::lock_guard lock(mutex_);
    if (spec_.vanishAfterBytes && movedBytes_ >= *spec_.vanishAfterBytes)
        gone_ = true;
    if (gone_)
        return scsi::Gone();
    if (const CommandFault* fault = FaultFor(t.write ? Command::Write : Command::Read))
        return FaultAnswer(fault->kind, t.write);

    const auto& oneWay = t.write ? spec_.badWrite : spec_.badRead;
    // Every flaky range counts the attempt, even when an earlier one already failed it.
    bool fails = FlakyFails(spec_.flaky, flakyAttempts_, t);
    fails |= t.write ? FlakyFails(spec_.flakyWrite, flakyWriteAttempts_, t)
                     : FlakyFails(spec_.flakyRead, flakyReadAttempts_, t);
    if (fails || AnyOverlaps(spec_.bad, t) || AnyOverlaps(oneWay, t))
        return FaultAnswer(FaultKind::Status, t.write);

    try {
        Move(t, buffer);
    } catch (const std::bad_alloc&) {
        return scsi::SystemFailure(ENOMEM);
    }
    ScsiResult result;
    result.transferred = static_cast<std::uint32_t>(t.count * storeLbnSize_);
    movedBytes_ += result.transferred;
    return result;
}

void SimDisk::Move(const scsi::BlockTransfer& t, std::uint8_t* buffer) {
    std::uint64_t lbn = t.lbn;
    std::uint64_t left = t.count;
    std::uint8_t* at = buffer;
    while (left != 0) {
        const std::uint64_t physical = lbn % realLbns_;
        const std::uint64_t run = std::min(left, realLbns_ - physical);
        const std::uint64_t bytes = run * storeLbnSize_;
        if (t.write)
            store_.Write(physical * storeLbnSize_, at, bytes);
        else
            store_.Read(physical * storeLbnSize_, at, bytes);
        lbn += run;
        left -= run;
        at += bytes;
    }
    if (t.write)
        return;
    for (std::uint64_t flip : spec_.flips)
        if (flip >= t.lbn && flip - t.lbn < t.count)
            buffer[(flip - t.lbn) * storeLbnSize_] ^= 0x01;
}

} // namespace platform::sim
