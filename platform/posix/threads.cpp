#include "platform/threads.h"

#include <chrono>
#include <pthread.h>
#include <thread>
#include <type_traits>

namespace platform {

static_assert(std::is_same_v<pthread_t, unsigned long>, "the handle is kept as unsigned long");

namespace {

void* RunBody(void* argument) {
    auto* body = static_cast<std::function<void()>*>(argument);
    (*body)();
    delete body;
    return nullptr;
}

} // namespace

Thread::Thread(Thread&& other) noexcept : Handle(other.Handle), Started(other.Started) {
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

int Thread::Start(std::function<void()> body) {
    Detach();
    auto* owned = new std::function<void()>(std::move(body));
    pthread_t handle;
    const int error = pthread_create(&handle, nullptr, RunBody, owned);
    if (error != 0) {
        delete owned;
        return error;
    }
    Handle = handle;
    Started = true;
    return 0;
}

// Results are not tested: a thread the system no longer knows (in a child made by fork the
// parent's threads do not exist) is simply given up.
void Thread::Join() {
    if (Started && !pthread_equal(Handle, pthread_self())) {
        pthread_join(Handle, nullptr);
    }
    Started = false;
}

void Thread::Detach() {
    if (Started) {
        pthread_detach(Handle);
    }
    Started = false;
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
    return Changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                            [this] { return IsRaised; });
}

} // namespace platform
