/*
 * Finds the user's configuration, state and data folders from the APPDATA and LOCALAPPDATA
 * environment variables, and checks whether a folder accepts new files.
 */
#include "platform/user_dirs.h"

#include <cstdlib>

#include "platform/win32/win32.h"

namespace platform {

// Folder permissions on Windows are access lists: creating a file there is the only sure test.
bool IsWritableDirectory(std::string_view path) {
    const std::string folder(path);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    // A missing path or an ordinary file is never a writable folder.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    // The process id keeps two running copies from probing with the same name.
    const std::string probe = folder + "\\.writable." + std::to_string(GetCurrentProcessId());
    // CREATE_NEW fails rather than open a file already there. Delete-on-close removes the probe at
    // CloseHandle.
    const HANDLE handle = CreateFileA(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
}

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives an empty string.
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

std::string UserConfigDirectory() {
    return Variable("APPDATA");
}

std::string UserStateDirectory() {
    return Variable("LOCALAPPDATA");
}

// Data and state share the same local folder.
std::string UserDataDirectory() {
    return Variable("LOCALAPPDATA");
}

} // namespace platform
