#pragma once
// The shared state of one simulated device: its store and its fault counters. Every handle
// opened on the same name reaches the same disk, so data and faults outlive a close.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/scsi_emulation.h"
#include "platform/sim/sim_name.h"
#include "platform/sim/sparse_store.h"
#include "platform/sim/write_cache.h"

namespace platform::sim {

// The answer to a command that a "fail=" option refuses.
ScsiResult FaultAnswer(FaultKind kind, bool write);

class SimDisk {
public:
    using Clock = std::chrono::steady_clock;

    SimDisk(const std::string& name, SimSpec spec);

    bool Gone();
    // Busy while claimed or mounted.
    int Lock();
    void Unlock();
    std::vector<std::string> MountPoints();
    void Unmount();
    // The command fault the name asks for, if any.
    const CommandFault* FaultFor(Command command) const;
    scsi::Identity Identity() const;
    // Differs between every two disks the process makes, a discarded one and its successor too.
    std::uint64_t Number() const { return DiskNumber; }
    std::uint64_t LbnCount() const { return Lbns; }
    std::uint32_t ReportedLbnSize() const { return Spec.LbnSize; }
    std::uint32_t SlowMs() const { return Spec.SlowMs; }
    // Runs a transfer already checked against the geometry.
    ScsiResult Transfer(const scsi::BlockTransfer& transfer, std::uint8_t* buffer);

private:
    // Counts one attempt on every flaky LBN the transfer touches; true when one must still fail.
    // A range's counters are made when a transfer first touches it, and only for its LBNs that
    // lie on the drive, so many large ranges cost nothing until they are tested.
    bool FlakyFails(const std::vector<FlakyRange>& ranges,
                    std::vector<std::vector<std::uint32_t>>& attempts,
                    const scsi::BlockTransfer& transfer) const;
    void Move(const scsi::BlockTransfer& transfer, std::uint8_t* buffer);
    // Stores bytes at a physical offset, leaving out the unburned units.
    void Keep(std::uint64_t offset, const std::uint8_t* from, std::uint64_t length);
    // The transfer against the store and the faults, at memory speed.
    ScsiResult Serve(const scsi::BlockTransfer& transfer, std::uint8_t* buffer);
    // When the transfer ends at the drive's speed. Transfers take their turns, and the time a
    // wait overran (a busy machine wakes the thread late) is taken off the next ones, so a long
    // run keeps the rate; time the drive stood idle is not, nor the host's time between commands.
    Clock::time_point Finish(const scsi::BlockTransfer& transfer);
    // Whether any transfer takes time.
    bool Paced() const;
    // Seconds one LBN at lbn takes; a write outside the zones counts towards the burst. Under
    // Mutex.
    double LbnSeconds(std::uint64_t lbn, bool write);
    void WaitUntil(Clock::time_point finish);

    const std::uint64_t DiskNumber;
    const std::string Serial;
    const SimSpec Spec;
    const std::uint32_t StoreLbnSize; // a device reporting an LBN size of 0 still has a store
    const std::uint64_t Lbns;
    const std::uint64_t RealLbns; // addresses wrap modulo this many LBNs

    std::mutex Mutex;
    SparseStore Store;
    WriteCache Cache;
    Clock::time_point BusyUntil;
    Clock::duration Overslept{};
    Clock::duration Owed{}; // what the last transfer, returning early, left of its time
    std::vector<std::vector<std::uint32_t>> FlakyAttempts, FlakyReadAttempts, FlakyWriteAttempts;
    std::uint64_t MovedBytes = 0;
    std::uint64_t WrittenBytes = 0; // for the burst; counted as the writes are timed
    bool Unplugged = false;         // vanished: every command and open fails from now on
    bool Locked = false;
    std::vector<std::string> Mounted;
};

} // namespace platform::sim
