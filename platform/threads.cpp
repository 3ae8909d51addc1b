/*
 * Thread moves hand the handle and started flag across; StopSignal keeps a flag under a mutex, and
 * Raise sets it, then wakes every waiter on the condition variable.
 */
#include "platform/threads.h"

#include <chrono>
#include <thread>

namespace platform {

Thread::Thread(Thread&& other) noexcept : Handle(other.Handle), Started(other.Started) {
    // Clearing the source's flag keeps its destructor from detaching the thread this object now
    // owns.
    other.Started = false;
}

Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        Detach();
        Handle = other.Handle;
        Started = other.Started;
        other.Started = false;
    }
    return *this;
}

Thread::~Thread() {
    Detach();
}

void SleepMs(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void StopSignal::Raise() {
    {
        std::lock_guard<std::mutex> guard(Lock);
        IsRaised = true;
    }
    Changed.notify_all();
}

bool StopSignal::Raised() const {
    std::lock_guard<std::mutex> guard(Lock);
    return IsRaised;
}

bool StopSignal::WaitMs(std::uint32_t milliseconds) {
    std::unique_lock<std::mutex> guard(Lock);
    // The predicate makes the wait ignore spurious wake-ups.
    return Changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                            [this] { return IsRaised; });
}

} // namespace platform
