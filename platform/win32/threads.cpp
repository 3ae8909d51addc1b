#include "platform/threads.h"

#include <process.h>
#include <utility>

#include "platform/win32/win32.h"

namespace platform {

namespace {

unsigned __stdcall RunBody(void* argument) {
    auto* body = static_cast<std::function<void()>*>(argument);
    (*body)();
    delete body;
    return 0;
}

// The handle as the layer keeps it (an unsigned long has 32 bits here, enough for a handle).
HANDLE Native(unsigned long handle) {
    return ULongToHandle(handle);
}

} // namespace

int Thread::Start(std::function<void()> body) {
    Detach();
    auto* owned = new std::function<void()>(std::move(body));
    // _beginthreadex rather than CreateThread: the C runtime sets up its per-thread state.
    const auto handle = _beginthreadex(nullptr, 0, RunBody, owned, 0, nullptr);
    if (handle == 0) {
        delete owned;
        return static_cast<int>(_doserrno != 0 ? _doserrno : ERROR_NOT_ENOUGH_MEMORY);
    }
    Handle = HandleToULong(reinterpret_cast<HANDLE>(handle));
    Started = true;
    return 0;
}

void Thread::Join() {
    if (Started) {
        const HANDLE handle = Native(Handle);
        if (GetThreadId(handle) != GetCurrentThreadId())
            WaitForSingleObject(handle, INFINITE);
        CloseHandle(handle);
    }
    Started = false;
}

void Thread::Detach() {
    if (Started)
        CloseHandle(Native(Handle));
    Started = false;
}

// Windows has no such class, and a lower priority would starve the thread behind any busy one;
// a thread whose device transfer ends gets the system's boost there already.
void WakeWithoutPreempting() {}

} // namespace platform
