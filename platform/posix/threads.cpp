#include "platform/threads.h"

#include <pthread.h>
#include <sched.h>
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

void WakeWithoutPreempting() {
#ifdef SCHED_BATCH
    // The batch class has the same share of the processor; it only gives up preempting on
    // wake-up. An ordinary user may choose it; if the call fails, nothing but speed is lost.
    const sched_param normal{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
#endif
}

} // namespace platform
