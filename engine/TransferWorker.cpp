#include "engine/TransferWorker.h"

#include "engine/StopRequest.h"
#include "engine/StopWatchedCall.h"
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
constexpr const char* NoOpenerText = "Could not create the thread that opens the device.";
constexpr const char* QueueFullText = "TransferWorker: More transfers queued than it holds.";
constexpr const char* NoBufferText = "TransferWorker: Could not allocate a block buffer.";
constexpr std::chrono::milliseconds TimeOut{platform::kScsiTimeoutMs};
constexpr int WakeAtOutstanding = 2;

enum class Step { Held, Queued, Running, Returned };

struct Transfer {
    Step Now = Step::Held;
    bool Write = false;
    AlignedBlock* Block = nullptr;
    std::uint32_t Count = 0;
    std::uint64_t Lbn = 0;
    // Set when it starts to run; until then the time a waiter gives it.
    Clock::time_point Deadline;
    bool Succeeded = false;
    // How long the device took over the last attempt.
    Clock::duration Took{};
};

} // namespace

struct TransferWorker::Shared {
    explicit Shared(const StopRequest& stop) : Stop(stop) {}

    const StopRequest& Stop;
    std::mutex Lock;
    // Wakes the test thread (a transfer returned) and the transfer thread (one may start).
    std::condition_variable Returned;
    std::condition_variable Startable;
    bool Quit = false;
    // The current device object and the one a transfer was left behind on.
    std::unique_ptr<lDirIo> Devices[2];
    int Current = 0;
    Transfer Queue[QueueLength];
    int Head = 0;
    int Length = 0;
    // The transfer on the thread now: its place in the queue (-1 once it was left behind) and
    // the device object it runs on.
    int Running = -1;
    int RunningDevice = 0;
    // Set while a transfer left behind has not returned; Held keeps its buffer.
    bool Abandoned = false;
    AlignedBlock Held;
    // Set while the queue is emptied: nothing more starts.
    bool Draining = false;

    Transfer& At(int position) { return Queue[(Head + position) % QueueLength]; }

    int Outstanding() {
        int outstanding = 0;
        for (int position = 0; position < Length; ++position)
            outstanding += At(position).Now == Step::Queued || At(position).Now == Step::Running;
        return outstanding;
    }

    // Whether the thread goes on by itself: it runs a transfer or may start one.
    bool Busy() { return Running >= 0 || NextToStart() >= 0; }

    // When a test thread waiting for the head wakes up: once the head has returned and the device
    // is about to run out of work. It then takes every block that has returned without sleeping,
    // instead of a sleep and a wake-up on both sides for every block. Two transfers still queued
    // cover its wake-up, which on a virtual machine takes about as long as a fast transfer.
    bool WakeDue() { return Outstanding() <= WakeAtOutstanding || !Busy(); }

    // The place of the transfer the thread may start now, or -1: the first one queued, when all
    // before it have succeeded (and, unless it is the head, no Stop is pending, which ends the
    // pass before it). Nothing starts while the device object waits to be opened again, or once
    // it reached another device.
    int NextToStart() {
        if (Draining || !Devices[Current] || Devices[Current]->ReachedOtherDevice())
            return -1;
        for (int position = 0; position < Length; ++position) {
            const Transfer& t = At(position);
            if (t.Now == Step::Queued)
                return position == 0 || !Stop.Raised() ? (Head + position) % QueueLength : -1;
            if (t.Now != Step::Returned || !t.Succeeded)
                return -1;
        }
        return -1;
    }

    // Waits until done() holds, the deadline passes, or Stop has been seen for a whole grace.
    template <typename Done, typename Deadline>
    Wait Await(std::unique_lock<std::mutex>& hold, Done done, Deadline deadline) {
        bool stopSeen = false;
        for (;;) {
            if (done())
                return Wait::Done;
            const Clock::time_point now = Clock::now();
            const Clock::time_point until = deadline();
            if (now >= until)
                return Wait::TimedOut;
            if (stopSeen)
                return Wait::Stopped;
            Returned.wait_until(hold, std::min(until, now + StopGrace));
            stopSeen = Stop.Raised();
        }
    }

    // Waits for the transfer at place, and when it has not returned yet, for the moment WakeDue
    // names; one that does not return in time is left behind: the thread keeps
    // its device object and buffer, and the buffer is replaced.
    Wait Finish(std::unique_lock<std::mutex>& hold, int place) {
        Transfer& t = Queue[place];
        if (t.Now == Step::Returned)
            return Wait::Done;
        const Wait wait = Await(
            hold, [this, &t] { return t.Now == Step::Returned && WakeDue(); },
            [&t] { return t.Deadline; });
        if (wait == Wait::Done || t.Now == Step::Returned)
            return Wait::Done;
        if (t.Now == Step::Running) {
            Abandoned = true;
            Running = -1;
            Held = std::move(*t.Block);
            *t.Block = AlignedBlock(Held.Size());
            if (!t.Block->Data())
                LmInternal(NoBufferText);
            // A retry writes the same data; the system only reads the held block meanwhile.
            if (t.Write)
                std::memcpy(t.Block->Data(), Held.Data(), Held.Size());
            Current = 1 - Current;
            // The device is opened again before anything else starts; StartHead says when.
            for (int position = 0; position < Length; ++position)
                if (At(position).Now == Step::Queued)
                    At(position).Now = Step::Held;
        }
        t.Now = Step::Held;
        return wait;
    }
};

TransferWorker::TransferWorker(const StopRequest& stop) : State(std::make_shared<Shared>(stop)) {
    if (const int error = Thread.Start([state = State] { Serve(state); }); error != 0) {
        platform::SetLastError(error);
        LmFatalSys(NoThreadText);
    }
}

TransferWorker::~TransferWorker() {
    Drain();
    bool leftBehind = false;
    {
        std::lock_guard<std::mutex> hold(State->Lock);
        State->Quit = true;
        leftBehind = State->Abandoned;
    }
    State->Startable.notify_one();
    // A transfer that does not return must not hold up the end of the test: the thread ends by
    // itself once the system call comes back.
    if (leftBehind)
        Thread.Detach();
    else
        Thread.Join();
}

lDirIo* TransferWorker::Device() const {
    return State->Devices[State->Current].get();
}

TransferWorker::Wait TransferWorker::Reopen(const lString& name, std::uint32_t flags,
                                            const DriveFingerprint& expected) {
    {
        // Closed first: the new one locks the same volume. Under the lock, since the thread looks
        // for a device object before it starts a transfer.
        const std::lock_guard<std::mutex> hold(State->Lock);
        State->Devices[State->Current].reset();
    }
    std::optional<std::unique_ptr<lDirIo>> opened = CallWatchingStop(
        State->Stop,
        [name, flags, expected] { return std::make_unique<lDirIo>(name, flags, expected); },
        NoOpenerText);
    if (!opened)
        return Wait::Stopped;
    const std::lock_guard<std::mutex> hold(State->Lock);
    State->Devices[State->Current] = std::move(*opened);
    return Wait::Done;
}

void TransferWorker::Close() {
    Drain();
    std::lock_guard<std::mutex> hold(State->Lock);
    State->Devices[State->Current].reset();
}

void TransferWorker::Queue(bool write, AlignedBlock& buffer, std::uint32_t count, std::uint64_t lbn,
                           bool held) {
    {
        std::lock_guard<std::mutex> hold(State->Lock);
        if (State->Length == QueueLength)
            LmInternal(QueueFullText);
        Transfer& t = State->At(State->Length++);
        t = Transfer{held ? Step::Held : Step::Queued, write, &buffer, count, lbn,
                     Clock::now() + TimeOut,           false};
    }
    State->Startable.notify_one();
}

void TransferWorker::StartHead() {
    {
        std::lock_guard<std::mutex> hold(State->Lock);
        for (int position = 0; position < State->Length; ++position) {
            Transfer& t = State->At(position);
            if (t.Now == Step::Held || (position == 0 && t.Now == Step::Returned)) {
                t.Now = Step::Queued;
                t.Deadline = Clock::now() + TimeOut;
            }
        }
    }
    State->Startable.notify_one();
}

TransferWorker::Wait TransferWorker::FinishHead() {
    std::unique_lock<std::mutex> hold(State->Lock);
    return State->Finish(hold, State->Head);
}

bool TransferWorker::HeadSucceeded() const {
    std::lock_guard<std::mutex> hold(State->Lock);
    return State->At(0).Succeeded;
}

std::chrono::nanoseconds TransferWorker::HeadTime() const {
    std::lock_guard<std::mutex> hold(State->Lock);
    return State->At(0).Took;
}

void TransferWorker::DropHead() {
    {
        std::lock_guard<std::mutex> hold(State->Lock);
        State->Head = (State->Head + 1) % QueueLength;
        --State->Length;
    }
    State->Startable.notify_one();
}

void TransferWorker::Drain() {
    std::unique_lock<std::mutex> hold(State->Lock);
    State->Draining = true;
    for (; State->Length > 0; --State->Length, State->Head = (State->Head + 1) % QueueLength) {
        if (State->At(0).Now == Step::Running)
            State->Finish(hold, State->Head);
    }
    State->Draining = false;
}

bool TransferWorker::LeftBehind() const {
    std::lock_guard<std::mutex> hold(State->Lock);
    return State->Abandoned;
}

TransferWorker::Wait TransferWorker::AwaitLeftBehind() {
    Shared& s = *State;
    std::unique_lock<std::mutex> hold(s.Lock);
    const Clock::time_point until = Clock::now() + TimeOut;
    return s.Await(
        hold, [&s] { return !s.Abandoned; }, [until] { return until; });
}

void TransferWorker::Serve(const std::shared_ptr<Shared>& state) {
    Shared& s = *state;
    std::unique_lock<std::mutex> hold(s.Lock);
    for (;;) {
        int place = -1;
        s.Startable.wait(hold, [&s, &place] { return s.Quit || (place = s.NextToStart()) >= 0; });
        if (s.Quit)
            return;
        Transfer& t = s.Queue[place];
        t.Now = Step::Running;
        t.Deadline = Clock::now() + TimeOut;
        s.Running = place;
        s.RunningDevice = s.Current;
        lDirIo& device = *s.Devices[s.Current];
        const bool write = t.Write;
        unsigned char* const data = t.Block->Data();
        const std::uint32_t count = t.Count;
        const std::uint64_t lbn = t.Lbn;
        hold.unlock();
        const Clock::time_point started = Clock::now();
        if (write)
            device.Write(data, count, lbn);
        else
            device.Read(data, count, lbn);
        const Clock::duration took = Clock::now() - started;
        const bool succeeded = device.ErrCode == 0;
        hold.lock();
        bool wake = true;
        if (s.Running < 0) {
            // Left behind: nobody waits for it any more.
            s.Devices[s.RunningDevice].reset();
            s.Held = AlignedBlock();
            s.Abandoned = false;
        } else {
            t.Now = Step::Returned;
            t.Succeeded = succeeded;
            t.Took = took;
            s.Running = -1;
            wake = s.WakeDue();
        }
        if (wake) {
            // Woken after the lock is let go, so the test thread need not wait for it.
            hold.unlock();
            s.Returned.notify_one();
            hold.lock();
        }
    }
}
