#include "platform/errors.h"

#include "platform/console.h"
#include "platform/win32/win32.h"

namespace platform {

int LastError() {
    return win32::LastCode();
}

void SetLastError(int code) {
    ::SetLastError(static_cast<DWORD>(code));
}

std::string SystemMessage(int code) {
    char* buffer = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                       nullptr, static_cast<DWORD>(code), LANG_USER_DEFAULT,
                       reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text;
    if (length != 0 && buffer != nullptr)
        text.assign(buffer, length);
    LocalFree(buffer);
    // The width mask leaves a blank where the line break was; the caller appends the code.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    // The text is in the system's ANSI code page; a console shows the OEM one.
    if (!text.empty() && StdErrIsConsole())
        CharToOemBuffA(text.data(), text.data(), static_cast<DWORD>(text.size()));
    return text;
}

} // namespace platform
