#include "platform/threads.h"

#include <chrono>
#include <system_error>

namespace platform {

Thread& Thread::operator=(Thread&& other) noexcept
{
    if (this != &other) {
        Detach();
        Handle = std::move(other.Handle);
    }
    return *this;
}

Thread::~Thread() { Detach(); }

int Thread::Start(std::function<void()> body)
{
    Detach();
    try {
        Handle = std::thread(std::move(body));
    } catch (const std::system_error& e) {
        return e.code().value();
    }
    return 0;
}

void Thread::Join()
{
    if (Handle.joinable() && Handle.get_id() != std::this_thread::get_id()) {
        Handle.join();
    }
}

void Thread::Detach()
{
    if (Handle.joinable()) {
        Handle.detach();
    }
}

void SleepMs(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void StopSignal::Raise()
{
    {
        std::lock_guard<std::mutex> guard(Lock);
        IsRaised = true;
    }
    Changed.notify_all();
}

bool StopSignal::Raised() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return IsRaised;
}

bool StopSignal::WaitMs(std::uint32_t milliseconds)
{
    std::unique_lock<std::mutex> guard(Lock);
    return Changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                            [this] { return IsRaised; });
}

} // namespace platform
