#include "platform/instance_guard.h"

#include <string>
#include <utility>

#include "platform/win32/win32.h"

namespace platform {
namespace {

// A named semaphore in the session's namespace: the system removes it with the last handle, so
// a crashed holder never blocks the next start. Only its existence matters, not its count.
constexpr LONG MaxCount = 2147483647;

GuardResult FromOpenError(DWORD error) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_INVALID_NAME)
        return {GuardState::NotRunning, 0};
    return {GuardState::Failed, static_cast<int>(error)};
}

} // namespace

GuardResult ProbeInstanceGuard(std::string_view name) {
    const std::string key(name);
    const HANDLE existing = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, key.c_str());
    if (existing == nullptr)
        return FromOpenError(GetLastError());
    CloseHandle(existing);
    return {GuardState::Running, 0};
}

GuardResult InstanceGuard::Acquire(std::string_view name) {
    Release();
    const std::string key(name);
    const HANDLE created = CreateSemaphoreA(nullptr, 0, MaxCount, key.c_str());
    if (created == nullptr)
        return {GuardState::Failed, win32::LastCode()};
    // Another holder created the name first: this handle is only a second reference to it.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(created);
        return {GuardState::Running, 0};
    }
    Handle = win32::HandleToInt(created);
    return {GuardState::NotRunning, 0};
}

void InstanceGuard::Release() {
    if (Handle >= 0)
        CloseHandle(win32::IntToHandle(std::exchange(Handle, -1)));
}

} // namespace platform
