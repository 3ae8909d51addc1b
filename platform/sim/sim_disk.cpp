#include "platform/sim/sim_disk.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

namespace platform::sim {
namespace {

constexpr std::uint32_t kStoreLbnSizeForZero = 512;
// Far beyond the command time-out: a medium that has stopped answering.
constexpr std::chrono::minutes kStallTime{1};
constexpr std::chrono::milliseconds kShortestWait{2};

bool AnyOverlaps(const std::vector<LbnRange>& ranges, const scsi::BlockTransfer& t) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&t](const LbnRange& r) { return r.Overlaps(t.Lbn, t.Count); });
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

// Whether a unit of storage keeps no data: scattered by a hash of its number, the same units in
// every run and every process.
bool Unburned(std::uint64_t unit, std::uint32_t permille) {
    std::uint64_t z = unit + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z % 1000 < permille;
}

std::uint64_t NextDiskNumber() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

ScsiResult FaultAnswer(FaultKind kind, bool write) {
    switch (kind) {
    case FaultKind::Transport:
        return scsi::ShortTransfer(0);
    case FaultKind::System:
        return scsi::SystemFailure(kErrNotPermitted);
    case FaultKind::Status:
        break;
    }
    return scsi::CheckCondition(scsi::kSenseMediumError,
                                write ? scsi::kAscWriteError : scsi::kAscUnrecoveredReadError);
}

SimDisk::SimDisk(const std::string& name, SimSpec spec)
    : DiskNumber(NextDiskNumber()), Serial(spec.Serial.empty() ? SerialOf(name) : spec.Serial),
      Spec(std::move(spec)), StoreLbnSize(Spec.LbnSize != 0 ? Spec.LbnSize : kStoreLbnSizeForZero),
      Lbns(Spec.SizeBytes / StoreLbnSize),
      RealLbns(Spec.RealBytes != 0 ? Spec.RealBytes / StoreLbnSize : Lbns),
      Cache(Spec.CacheBytes / StoreLbnSize, StoreLbnSize), FlakyAttempts(Spec.Flaky.size()),
      FlakyReadAttempts(Spec.FlakyRead.size()), FlakyWriteAttempts(Spec.FlakyWrite.size()),
      Mounted(Spec.Mounted) {}

bool SimDisk::Gone() {
    std::lock_guard lock(Mutex);
    if (Spec.VanishAfterBytes && MovedBytes >= *Spec.VanishAfterBytes)
        Unplugged = true;
    return Unplugged;
}

int SimDisk::Lock() {
    std::lock_guard lock(Mutex);
    if (Locked || !Mounted.empty())
        return kErrDeviceBusy;
    Locked = true;
    return 0;
}

void SimDisk::Unlock() {
    std::lock_guard lock(Mutex);
    Locked = false;
}

std::vector<std::string> SimDisk::MountPoints() {
    std::lock_guard lock(Mutex);
    return Mounted;
}

void SimDisk::Unmount() {
    std::lock_guard lock(Mutex);
    Mounted.clear();
}

const CommandFault* SimDisk::FaultFor(Command command) const {
    for (const auto& fault : Spec.Faults)
        if (fault.Failing == command)
            return &fault;
    return nullptr;
}

scsi::Identity SimDisk::Identity() const {
    return scsi::Identity{Spec.DeviceType, "Drevanta", "Simulated disk",
                          "1.0",           Serial,     Spec.Serial};
}

bool SimDisk::FlakyFails(const std::vector<FlakyRange>& ranges,
                         std::vector<std::vector<std::uint32_t>>& attempts,
                         const scsi::BlockTransfer& t) const {
    bool fails = false;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const LbnRange& r = ranges[i].Range;
        if (!r.Overlaps(t.Lbn, t.Count))
            continue;
        // Transfers stay below Lbns, so a range that overlaps one starts on the drive.
        if (attempts[i].empty())
            attempts[i].resize(std::min(r.Last, Lbns - 1) - r.First + 1, 0);
        const std::uint64_t from = std::max(r.First, t.Lbn);
        const std::uint64_t to = std::min(r.Last, t.Lbn + t.Count - 1);
        for (std::uint64_t lbn = from; lbn <= to; ++lbn)
            if (++attempts[i][lbn - r.First] <= ranges[i].Failures)
                fails = true;
    }
    return fails;
}

ScsiResult SimDisk::Transfer(const scsi::BlockTransfer& t, std::uint8_t* buffer) {
    // Other handles on the disk go on meanwhile, as other commands reach a real drive.
    if (AnyOverlaps(Spec.Stall, t))
        std::this_thread::sleep_for(kStallTime);
    if (!Paced())
        return Serve(t, buffer);
    // The simulator's own work is done within the time the transfer takes, not on top of it.
    const Clock::time_point finish = Finish(t);
    const ScsiResult result = Serve(t, buffer);
    WaitUntil(finish);
    return result;
}

ScsiResult SimDisk::Serve(const scsi::BlockTransfer& t, std::uint8_t* buffer) {
    std::lock_guard lock(Mutex);
    if (Spec.VanishAfterBytes && MovedBytes >= *Spec.VanishAfterBytes)
        Unplugged = true;
    if (Unplugged)
        return scsi::Gone();
    if (const CommandFault* fault = FaultFor(t.Write ? Command::Write : Command::Read))
        return FaultAnswer(fault->Kind, t.Write);

    const auto& oneWay = t.Write ? Spec.BadWrite : Spec.BadRead;
    try {
        // Every flaky range counts the attempt, even when an earlier one already failed it.
        bool fails = FlakyFails(Spec.Flaky, FlakyAttempts, t);
        fails |= t.Write ? FlakyFails(Spec.FlakyWrite, FlakyWriteAttempts, t)
                         : FlakyFails(Spec.FlakyRead, FlakyReadAttempts, t);
        if (fails || AnyOverlaps(Spec.Bad, t) || AnyOverlaps(oneWay, t))
            return FaultAnswer(FaultKind::Status, t.Write);
        Move(t, buffer);
    } catch (const std::bad_alloc&) {
        return scsi::SystemFailure(kErrOutOfMemory);
    }
    ScsiResult result;
    result.Transferred = static_cast<std::uint32_t>(t.Count * StoreLbnSize);
    MovedBytes += result.Transferred;
    return result;
}

void SimDisk::Move(const scsi::BlockTransfer& t, std::uint8_t* buffer) {
    std::uint64_t lbn = t.Lbn;
    std::uint64_t left = t.Count;
    std::uint8_t* at = buffer;
    if (Spec.Lost != LostWrites::Wrap && lbn + left > RealLbns) {
        // Only the part below the real size is stored; the rest is dropped or reads as filler.
        const std::uint64_t kept = lbn < RealLbns ? RealLbns - lbn : 0;
        if (!t.Write)
            std::memset(at + kept * StoreLbnSize, Spec.Lost == LostWrites::Ones ? 0xFF : 0x00,
                        (left - kept) * StoreLbnSize);
        left = kept;
    }
    while (left != 0) {
        const std::uint64_t physical = lbn % RealLbns;
        const std::uint64_t run = std::min(left, RealLbns - physical);
        const std::uint64_t bytes = run * StoreLbnSize;
        if (t.Write)
            Keep(physical * StoreLbnSize, at, bytes);
        else
            Store.Read(physical * StoreLbnSize, at, bytes);
        lbn += run;
        left -= run;
        at += bytes;
    }
    if (Cache.Holds())
        for (std::uint64_t lbn = std::max(t.Lbn, RealLbns); lbn < t.Lbn + t.Count; ++lbn) {
            std::uint8_t* data = buffer + (lbn - t.Lbn) * StoreLbnSize;
            if (t.Write)
                Cache.Put(lbn, data);
            else
                Cache.Get(lbn, data);
        }
    if (t.Write)
        return;
    for (std::uint64_t flip : Spec.Flips)
        if (flip >= t.Lbn && flip - t.Lbn < t.Count)
            buffer[(flip - t.Lbn) * StoreLbnSize] ^= 0x01;
}

// An unburned unit is never stored to, so it reads back as zeros, as unwritten bytes do.
void SimDisk::Keep(std::uint64_t offset, const std::uint8_t* from, std::uint64_t length) {
    if (Spec.UnburnedPermille == 0) {
        Store.Write(offset, from, length);
        return;
    }
    while (length != 0) {
        const std::uint64_t n = std::min(length, kUnburnedUnitBytes - offset % kUnburnedUnitBytes);
        if (!Unburned(offset / kUnburnedUnitBytes, Spec.UnburnedPermille))
            Store.Write(offset, from, n);
        offset += n;
        from += n;
        length -= n;
    }
}

bool SimDisk::Paced() const {
    return Spec.SpeedMiBps != 0 || !Spec.Zones.empty() || Spec.BurstBytes != 0;
}

double SimDisk::LbnSeconds(std::uint64_t lbn, bool write) {
    std::uint32_t mibps = Spec.SpeedMiBps;
    const auto zone = std::find_if(Spec.Zones.begin(), Spec.Zones.end(),
                                   [lbn](const SpeedZone& z) { return z.Range.Overlaps(lbn, 1); });
    if (zone != Spec.Zones.end()) {
        mibps = zone->MiBps;
    } else if (write && WrittenBytes < Spec.BurstBytes) {
        mibps = Spec.BurstMiBps;
        WrittenBytes += StoreLbnSize;
    }
    return mibps == 0 ? 0 : StoreLbnSize / (static_cast<double>(mibps) * (1u << 20));
}

SimDisk::Clock::time_point SimDisk::Finish(const scsi::BlockTransfer& t) {
    std::lock_guard lock(Mutex);
    double seconds = 0;
    for (std::uint64_t lbn = t.Lbn; lbn < t.Lbn + t.Count; ++lbn)
        seconds += LbnSeconds(lbn, t.Write);
    const auto takes =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const Clock::duration madeUp = std::min(Overslept, takes);
    Overslept -= madeUp;
    // Time still owed by a transfer that returned early starts when this command arrives: the
    // host's own work between commands is not the drive's.
    BusyUntil = std::max(BusyUntil, Clock::now() + Owed) + takes - madeUp;
    Owed = Clock::duration::zero();
    return BusyUntil;
}

void SimDisk::WaitUntil(Clock::time_point finish) {
    // Fast transfers return at once and a later one waits for them all, so that a wake-up late
    // by more than a transfer takes does not slow every transfer: the rate holds over every few
    // milliseconds, and a pass's speed changes where the drive's do.
    const Clock::duration left = finish - Clock::now();
    if (left >= kShortestWait)
        std::this_thread::sleep_until(finish);
    const Clock::duration late = Clock::now() - finish;
    std::lock_guard lock(Mutex);
    if (left < kShortestWait && left > Clock::duration::zero())
        Owed = left;
    else if (late > Clock::duration::zero())
        Overslept += late;
}

} // namespace platform::sim
