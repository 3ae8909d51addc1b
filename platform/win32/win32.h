// The Windows headers for this backend, with the macros that would rename the platform layer's
// own functions (CreateDirectory, DeleteFile) taken away again.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateDirectory
#undef DeleteFile

#include <string>

namespace platform::win32 {

// The layer keeps handles in 32-bit integers: Windows defines kernel handles to have 32
// significant bits, so the conversion both ways is exact.
inline int HandleToInt(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE || handle == nullptr ? -1 : HandleToLong(handle);
}

inline HANDLE IntToHandle(int value) {
    return value < 0 ? INVALID_HANDLE_VALUE : LongToHandle(value);
}

// GetLastError as the layer's int code.
inline int LastCode() {
    return static_cast<int>(::GetLastError());
}

} // namespace platform::win32
