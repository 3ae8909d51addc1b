#include "platform/fullpath.h"

#include "platform/win32/win32.h"

namespace platform {

int FullPath(std::string_view name, std::string& result) {
    result.clear();
    // A NUL would cut the name short at the system call and name another file.
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return ERROR_INVALID_PARAMETER;
    const std::string given(name);
    char buffer[kFullPathBufferSize];
    const DWORD n = GetFullPathNameA(given.c_str(), sizeof buffer, buffer, nullptr);
    if (n == 0)
        return win32::LastCode();
    if (n >= sizeof buffer)
        return ERROR_FILENAME_EXCED_RANGE;
    result.assign(buffer, n);
    return 0;
}

} // namespace platform
