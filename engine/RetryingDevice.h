#pragma once

#include "device/lDirIo.h"
#include "engine/AlignedBlock.h"
#include "engine/TransferWorker.h"
#include "lmlib/lString.h"

#include <chrono>
#include <cstdint>

class basetestinterface;
class StopRequest;

// The test thread's device for the current pass, moved block by block with up to three attempts.
// After every failed attempt the device is closed and opened again, so the next attempt and the
// next block start on a fresh device. Each block ends Good, recoverable (one or two failed
// attempts, then success) or fatal (three failures); the mark always comes before the report.
//
// Blocks are queued: Begin queues a block's first attempt, which the transfer thread starts as
// soon as the blocks before it have succeeded, and Finish waits for the oldest and makes its other
// attempts. An attempt that does not return within the command time-out is a transport failure;
// the device is opened again only once it has returned, and until then every attempt waits for it
// up to the time-out.
class RetryingDevice {
public:
    static constexpr uint32_t AttemptLimit = 3;
    static constexpr uint32_t QueueLength = TransferWorker::QueueLength;

    enum class BlockEnd {
        Moved,   // good or recoverable: the data is on the device or in the buffer
        Fatal,   // every attempt failed, or the device was lost
        Stopped, // Stop was requested while an attempt did not return: the block is not done
    };

    RetryingDevice(basetestinterface& tester, const StopRequest& stop)
        : Tester(tester), Worker(stop) {}

    enum class OpenEnd {
        Opened,
        Failed,  // the new device recorded an error; ErrText() tells it
        Stopped, // Stop was requested while the drive was being opened: no device is open
    };
    // Closes the device if one is open, then opens driveName with flags; this and every reopen
    // must reach the expected device.
    OpenEnd Open(const lString& driveName, uint32_t flags, const DriveFingerprint& expected);
    // Drops the blocks still queued, then closes the device.
    void Close();
    // After Open failed, or Lost().
    const lString& ErrText() const { return Worker.Device()->ErrText; }
    // True once a reopen reached another device: nothing more is sent, the test must end.
    bool Lost() const { return Worker.Device() && Worker.Device()->ReachedOtherDevice(); }

    // Whether a block moved without a failed attempt marks its cluster Good (the default). The
    // quick check marks its units itself and moves other blocks only to read or flush them.
    void SetMarkGood(bool markGood) { MarkGood = markGood; }

    // Queues the first attempt of a block: count LBNs at lbn into buffer, or from it; at most
    // QueueLength blocks are queued. The buffer is not to be touched until the block's Finish; it
    // may then be another block of the same size.
    void Begin(bool write, AlignedBlock& buffer, uint32_t count, uint64_t lbn);
    // Finishes the oldest block queued.
    BlockEnd Finish();
    // The time the device took over every attempt of the block Finish ended last that returned.
    std::chrono::nanoseconds BlockTime() const { return Took; }
    // The drive's INQUIRY text (vendor, product, revision, serial); only while no block is queued.
    lString InquiryText();

private:
    enum class Attempt { Moved, Failed, TimedOut, Stopped };

    Attempt Complete();
    Attempt Retry();
    BlockEnd Finished(BlockEnd end);
    static Attempt Ended(TransferWorker::Wait wait);
    // False when Stop came while the device was opened again.
    bool ReconnectDevice();
    void ReportIoError(const lString& line, const lString& errorText, bool cut);

    basetestinterface& Tester;
    lString DriveName;
    uint32_t Flags = 0;
    DriveFingerprint Expected;
    TransferWorker Worker;
    // The blocks queued, oldest first.
    struct Block {
        bool Write = false;
        uint32_t Count = 0;
        uint64_t Lbn = 0;
    };
    Block Blocks[QueueLength];
    uint32_t First = 0;
    uint32_t Queued = 0;
    // A failed attempt was left behind: the device is opened again once it has returned.
    bool ReopenDue = false;
    bool MarkGood = true;
    std::chrono::nanoseconds Took{0};
};
