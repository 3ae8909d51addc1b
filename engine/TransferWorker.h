#pragma once

#include "device/lDirIo.h"
#include "engine/AlignedBlock.h"
#include "platform/threads.h"

#include <chrono>
#include <cstdint>
#include <memory>

class StopRequest;

// The test's device object and the one thread that moves blocks through it, so the test thread
// can prepare or check other blocks meanwhile and can wait for a transfer with the time-out and
// the Stop request in view.
//
// Transfers are queued, up to QueueLength. The thread starts the oldest (the head) when it is
// queued, and each later one as soon as all before it have succeeded, so a fast device does not
// wait for the test thread; after a failure it waits until the test thread has retried the head
// or taken it off. Commands therefore reach the device in the order of the queue, and every
// retry of a block comes before the next block.
//
// A transfer that has not returned within the time-out, or when Stop is requested, is left
// behind with its device object and its buffer: the system call may still write into the buffer
// or need the open device, so the thread closes and frees them once it returns. Until then no
// other transfer starts, so a stalled device never holds more than this one thread, and the test
// can end without waiting for it.
class TransferWorker {
public:
    enum class Wait { Done, TimedOut, Stopped };
    // Enough blocks ahead that a test thread woken late still finds the device busy, and that it
    // sleeps through many transfers at a time: every wake-up costs the transfer thread a system
    // call between two commands. 16 blocks of 64 KiB wake it about once in 14 transfers.
    static constexpr int QueueLength = 16;

    // Starts the thread; a thread that cannot be created ends the program.
    explicit TransferWorker(const StopRequest& stop);
    ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    // The current device object, null when none is open. Its error fields are the head's only
    // when the head failed; then nothing runs on it.
    lDirIo* Device() const;
    // Closes the current device object and opens a new one; only while no transfer runs on it.
    // Opening identifies the drive with commands of up to the time-out each, so it runs on a
    // thread of its own, with Stop in view: at Stop it is left to end by itself (and to close
    // what it opened), no device object is current, and Stopped is returned.
    Wait Reopen(const lString& name, std::uint32_t flags, const DriveFingerprint& expected);
    // Takes every transfer off the queue, then closes the current device object.
    void Close();

    // Queues a transfer of count LBNs at lbn. A held one waits for StartHead.
    void Queue(bool write, AlignedBlock& buffer, std::uint32_t count, std::uint64_t lbn, bool held);
    // Starts the head again (a retry), and lets every held transfer start in its turn.
    void StartHead();
    // Waits for the head; when it has not returned yet, sleeps on until the device is about to run
    // out of queued work. When the head has not returned within the time-out, or Stop was
    // requested meanwhile, it is left behind, every transfer waits for StartHead, and the head's
    // buffer is given a new block of its size (holding the same data for a write).
    Wait FinishHead();
    // Whether the head's last attempt succeeded; after FinishHead returned Done.
    bool HeadSucceeded() const;
    // How long the device took over the head's last attempt; after FinishHead returned Done.
    std::chrono::nanoseconds HeadTime() const;
    // Takes the head off the queue: the next transfer becomes the head.
    void DropHead();
    // Takes every transfer off the queue; one that runs is waited for, or left behind.
    void Drain();

    // True while a transfer left behind has not returned.
    bool LeftBehind() const;
    // Waits until a transfer left behind returns, with the time-out and Stop in view.
    Wait AwaitLeftBehind();

private:
    struct Shared;
    static void Serve(const std::shared_ptr<Shared>& state);

    std::shared_ptr<Shared> State;
    platform::Thread Thread;
};
