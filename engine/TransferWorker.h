#pragma once

#include "device/lDirIo.h"
#include "engine/AlignedBlock.h"
#include "platform/threads.h"

#include <cstdint>
#include <memory>

class TestRun;

// The test's device object and the one thread that moves blocks through it. A transfer runs on
// that thread while the test thread prepares or checks another block, and the test thread waits
// for it with the time-out and the Stop request in view.
//
// A transfer that has not returned by then is left behind with its device object and its buffer:
// the system call may still write into the buffer or need the open device, so the thread closes
// and frees them once it returns. Until then no other transfer starts, so a stalled device never
// holds more than this one thread, and the test can end without waiting for it.
class TransferWorker {
public:
    enum class Wait { Done, TimedOut, Stopped };

    // Starts the thread; a thread that cannot be created ends the program.
    explicit TransferWorker(const TestRun& run);
    ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    // The current device object, null when none is open. Not to be used while a transfer runs.
    lDirIo* Device() const;
    // Closes the current device object and opens a new one. A device left with a transfer that
    // has not returned is not the current one.
    void Reopen(const lString& name, std::uint32_t flags, const DriveFingerprint& expected);
    void Close();

    // Starts a transfer of count LBNs at lbn through the current device object.
    void Start(bool write, AlignedBlock& buffer, std::uint32_t count, std::uint64_t lbn);
    // Waits for the transfer started last. When it has not returned within the time-out, or Stop
    // was requested meanwhile, it is left behind and buffer is given a new block of its size
    // (holding the same data for a write).
    Wait Finish();

    // True while a transfer left behind has not returned.
    bool LeftBehind() const;
    // Waits until a transfer left behind returns, with the time-out and Stop in view.
    Wait AwaitLeftBehind();

private:
    struct Shared;
    static void Serve(const std::shared_ptr<Shared>& state);

    const TestRun& Run;
    std::shared_ptr<Shared> State;
    platform::Thread Thread;
};
