#pragma once
// The shared state of one simulated device: its store and its fault counters. Every handle
// opened on the same name reaches the same disk, so data and faults outlive a close.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/scsi_emulation.h"
#include "platform/sim/sim_name.h"
#include "platform/sim/sparse_store.h"

namespace platform::sim {

// The answer to a command that a "fail=" option refuses.
ScsiResult FaultAnswer(FaultKind kind, bool write);

class SimDisk {
public:
    SimDisk(std::string name, SimSpec spec);

    bool Gone();
    int Lock();
    void Unlock();
    // The command fault the name asks for, if any.
    const CommandFault* FaultFor(Command command) const;
    scsi::Identity Identity() const;
    std::uint64_t LbnCount() const { return lbnCount_; }
    std::uint32_t ReportedLbnSize() const { return spec_.lbnSize; }
    std::uint32_t SlowMs() const { return spec_.slowMs; }
    // Runs a transfer already checked against the geometry.
    ScsiResult Transfer(const scsi::BlockTransfer& transfer, std::uint8_t* buffer);

private:
    // Counts one attempt on every flaky LBN the transfer touches; true when one must still fail.
    static bool FlakyFails(const std::vector<FlakyRange>& ranges,
                           std::vector<std::vector<std::uint32_t>>& attempts,
                           const scsi::BlockTransfer& transfer);
    static std::vector<std::vector<std::uint32_t>> Counters(const std::vector<FlakyRange>& ranges);
    void Move(const scsi::BlockTransfer& transfer, std::uint8_t* buffer);

    const std::string serial_;
    const SimSpec spec_;
    const std::uint32_t storeLbnSize_; // a device reporting an LBN size of 0 still has a store
    const std::uint64_t lbnCount_;
    const std::uint64_t realLbns_; // addresses wrap modulo this many LBNs

    std::mutex mutex_;
    SparseStore store_;
    std::vector<std::vector<std::uint32_t>> flakyAttempts_, flakyReadAttempts_, flakyWriteAttempts_;
    std::uint64_t movedBytes_ = 0;
    bool gone_ = false;
    bool locked_ = false;
};

} // namespace platform::sim
