#pragma once
// Threads, sleeping and a stop signal that a sleeping thread can be woken with.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform {

// A started thread. Move-only; the destructor lets a thread that was neither joined nor
// detached run on by itself (the library's own threads end with the process).
class Thread {
public:
    Thread() = default;
    Thread(Thread&& other) noexcept;
    Thread& operator=(Thread&& other) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread();

    // Starts body on a new thread. Returns 0, or the system error code when no thread could be
    // created (this object then stays empty).
    int Start(std::function<void()> body);

    bool Running() const { return Started; }
    void Join();
    void Detach();

private:
    // The system's thread handle, kept opaque so no system header reaches the users.
    unsigned long Handle = 0;
    bool Started = false;
};

void SleepMs(std::uint32_t milliseconds);

// For a thread that prepares and checks work for another: when it is woken, it waits for a free
// processor or its turn instead of taking the processor from the thread that woke it, so that
// thread goes on to its next system call first. Threads it starts afterwards inherit this.
void WakeWithoutPreempting();

// A one-way signal: once raised it stays raised. WaitMs sleeps until it is raised or the time
// has passed and tells which.
class StopSignal {
public:
    void Raise();
    bool Raised() const;
    // True when the signal was raised (at once if it already was), false after a time-out.
    bool WaitMs(std::uint32_t milliseconds);

private:
    mutable std::mutex Lock;
    std::condition_variable Changed;
    bool IsRaised = false;
};

} // namespace platform
