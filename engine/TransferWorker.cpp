#include "engine/TransferWorker.h"

#include "engine/TestRun.h"
#include "lmlib/LmReport.h"
#include "platform/device.h"
#include "platform/errors.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* NoThreadText = "Could not create the transfer thread.";
constexpr const char* NoBufferText = "TransferWorker: Could not allocate a block buffer.";
// A transfer gets this long once Stop is requested, so one that is about to return completes
// its block; a hung one is left behind well within a second.
constexpr std::chrono::milliseconds StopGrace{100};

enum class Phase { Idle, Queued, Running, Returned };

} // namespace

struct TransferWorker::Shared {
    std::mutex Lock;
    // Wakes the test thread (a transfer returned) and the transfer thread (one was started).
    std::condition_variable Returned;
    std::condition_variable Started;
    Phase Now = Phase::Idle;
    bool Quit = false;
    // The current device object and the one a transfer was left behind on.
    std::optional<lDirIo> Devices[2];
    int Current = 0;
    // The transfer started last.
    int Slot = 0;
    bool Write = false;
    AlignedBlock* Block = nullptr;
    std::uint32_t Count = 0;
    std::uint64_t Lbn = 0;
    Clock::time_point Deadline;
    // Set while the transfer started last has been left behind; Held keeps its buffer.
    bool Abandoned = false;
    AlignedBlock Held;

    // Waits until done() holds, the deadline passes, or Stop has been seen for a whole grace.
    template <typename Done>
    Wait Await(std::unique_lock<std::mutex>& hold, const TestRun& run, Clock::time_point deadline,
               Done done) {
        bool stopSeen = false;
        for (;;) {
            if (done())
                return Wait::Done;
            const Clock::time_point now = Clock::now();
            if (now >= deadline)
                return Wait::TimedOut;
            if (stopSeen)
                return Wait::Stopped;
            Returned.wait_until(hold, std::min(deadline, now + StopGrace));
            stopSeen = run.StopRequested();
        }
    }
};

TransferWorker::TransferWorker(const TestRun& run) : Run(run), State(std::make_shared<Shared>()) {
    if (const int error = Thread.Start([state = State] { Serve(state); }); error != 0) {
        platform::SetLastError(error);
        LmFatalSys(NoThreadText);
    }
}

TransferWorker::~TransferWorker() {
    bool leftBehind = false;
    {
        std::lock_guard<std::mutex> hold(State->Lock);
        State->Quit = true;
        leftBehind = State->Abandoned;
    }
    State->Started.notify_one();
    // A transfer that does not return must not hold up the end of the test: its thread ends by
    // itself once the system call comes back.
    if (leftBehind)
        Thread.Detach();
    else
        Thread.Join();
}

lDirIo* TransferWorker::Device() const {
    std::optional<lDirIo>& device = State->Devices[State->Current];
    return device ? &*device : nullptr;
}

void TransferWorker::Reopen(const lString& name, std::uint32_t flags,
                            const DriveFingerprint& expected) {
    std::optional<lDirIo>& device = State->Devices[State->Current];
    device.reset();
    device.emplace(name, flags, expected);
}

void TransferWorker::Close() {
    State->Devices[State->Current].reset();
}

void TransferWorker::Start(bool write, AlignedBlock& buffer, std::uint32_t count,
                           std::uint64_t lbn) {
    {
        std::lock_guard<std::mutex> hold(State->Lock);
        State->Slot = State->Current;
        State->Write = write;
        State->Block = &buffer;
        State->Count = count;
        State->Lbn = lbn;
        State->Deadline = Clock::now() + std::chrono::milliseconds(platform::kScsiTimeoutMs);
        State->Now = Phase::Queued;
    }
    State->Started.notify_one();
}

TransferWorker::Wait TransferWorker::Finish() {
    Shared& s = *State;
    std::unique_lock<std::mutex> hold(s.Lock);
    const Wait wait = s.Await(hold, Run, s.Deadline, [&s] { return s.Now == Phase::Returned; });
    if (wait == Wait::Done) {
        s.Now = Phase::Idle;
        return wait;
    }
    s.Abandoned = true;
    s.Held = std::move(*s.Block);
    *s.Block = AlignedBlock(s.Held.Size());
    if (!s.Block->Data())
        LmInternal(NoBufferText);
    // The next attempt writes the same data; the system only reads the held block meanwhile.
    if (s.Write)
        std::memcpy(s.Block->Data(), s.Held.Data(), s.Held.Size());
    s.Current = 1 - s.Current;
    return wait;
}

bool TransferWorker::LeftBehind() const {
    std::lock_guard<std::mutex> hold(State->Lock);
    return State->Abandoned;
}

TransferWorker::Wait TransferWorker::AwaitLeftBehind() {
    Shared& s = *State;
    std::unique_lock<std::mutex> hold(s.Lock);
    return s.Await(hold, Run, Clock::now() + std::chrono::milliseconds(platform::kScsiTimeoutMs),
                   [&s] { return !s.Abandoned; });
}

void TransferWorker::Serve(const std::shared_ptr<Shared>& state) {
    Shared& s = *state;
    std::unique_lock<std::mutex> hold(s.Lock);
    for (;;) {
        s.Started.wait(hold, [&s] { return s.Now == Phase::Queued || s.Quit; });
        if (s.Now != Phase::Queued)
            return;
        s.Now = Phase::Running;
        lDirIo& device = *s.Devices[s.Slot];
        const bool write = s.Write;
        unsigned char* const data = s.Block->Data();
        const std::uint32_t count = s.Count;
        const std::uint64_t lbn = s.Lbn;
        hold.unlock();
        if (write)
            device.Write(data, count, lbn);
        else
            device.Read(data, count, lbn);
        hold.lock();
        if (s.Abandoned) {
            s.Devices[s.Slot].reset();
            s.Held = AlignedBlock();
            s.Abandoned = false;
            s.Now = Phase::Idle;
        } else {
            s.Now = Phase::Returned;
        }
        // Woken after the lock is let go, so the test thread need not wait for it.
        hold.unlock();
        s.Returned.notify_one();
        hold.lock();
    }
}
