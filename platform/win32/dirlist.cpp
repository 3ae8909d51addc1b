/*
 * Lists a Windows folder through FindFirstFile and FindNextFile, keeping the search handle and the
 * last entry read in a heap Search object behind the listing's opaque Dir pointer. Open checks
 * that the path is a folder, appends a wildcard and reads the first entry ahead. Next hands out
 * that pending entry before it fetches more. Close ends the search and frees the object.
 */
#include "platform/dirlist.h"

#include "platform/files.h"
#include "platform/win32/win32.h"

namespace platform {

namespace {

// The search handle and the entry FindFirstFile has already read.
struct Search {
    HANDLE Handle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA Found{};
    bool Pending = false;
};

Search* Of(void* p) {
    return static_cast<Search*>(p);
}

// The system's attribute bits for read-only, hidden, system and folder are the layer's own.
constexpr DWORD KeptAttributes = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory;

} // namespace

int DirListing::Open(std::string_view directory) {
    if (Dir != nullptr)
        Close();
    std::string pattern = directory.empty() ? std::string(".") : std::string(directory);
    const DWORD attributes = GetFileAttributesA(pattern.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return win32::LastCode();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return ERROR_DIRECTORY;
    // A separator is added only when the path does not already end in one or in a drive colon:
    // "logs" becomes "logs\*", while "C:\" becomes "C:\*".
    if (pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':')
        pattern += '\\';
    pattern += '*';
    auto* search = new Search;
    search->Handle = FindFirstFileA(pattern.c_str(), &search->Found);
    // A root folder without entries has no "." either: the listing is empty, not missing.
    if (search->Handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND) {
        const int error = win32::LastCode();
        delete search;
        return error;
    }
    // With no first entry the handle stays invalid, and Next then reports no more files instead of
    // calling FindNextFile.
    search->Pending = search->Handle != INVALID_HANDLE_VALUE;
    Dir = search;
    return 0;
}

int DirListing::Next(DirEntry& entry) {
    if (Dir == nullptr)
        return ERROR_INVALID_HANDLE;
    Search* search = Of(Dir);
    if (!search->Pending) {
        if (search->Handle == INVALID_HANDLE_VALUE)
            return kErrNoMoreFiles;
        if (!FindNextFileA(search->Handle, &search->Found))
            return win32::LastCode();
    }
    search->Pending = false;
    const WIN32_FIND_DATAA& found = search->Found;
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.Name = found.cFileName;
    // Folders report size 0; for files the two 32-bit halves join into the full 64-bit size.
    entry.Size = folder ? 0 : (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
    entry.Attributes = found.dwFileAttributes & KeptAttributes;
    return 0;
}

int DirListing::Close() {
    if (Dir == nullptr)
        return ERROR_INVALID_HANDLE;
    Search* search = Of(Dir);
    // An empty listing has no search handle to close, which counts as success.
    const bool closed = search->Handle == INVALID_HANDLE_VALUE || FindClose(search->Handle);
    const int error = closed ? 0 : win32::LastCode();
    search->Handle = INVALID_HANDLE_VALUE;
    delete search;
    Dir = nullptr;
    return error;
}

} // namespace platform
