#include "platform/files.h"

#include <atomic>

#include "platform/win32/win32.h"

namespace platform {

const int kErrPathNotFound = ERROR_PATH_NOT_FOUND;
const int kErrInvalidAccess = ERROR_INVALID_ACCESS;
const int kErrFileExists = ERROR_FILE_EXISTS;
const int kErrAlreadyExists = ERROR_ALREADY_EXISTS;
const int kErrInvalidArgument = ERROR_INVALID_PARAMETER;
const int kErrDiskFull = ERROR_DISK_FULL;
const int kErrNoMoreFiles = ERROR_NO_MORE_FILES;
const int kErrNotOrdinary = ERROR_INVALID_PARAMETER;

namespace {

// Every open shares deletion too, so a finished settings file can be renamed over one that a
// second copy of the program still reads.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A NUL would cut the name short at the system call and name another file.
bool Unusable(std::string_view path) {
    return path.empty() || path.find('\0') != std::string_view::npos;
}

// A path of a new hidden file beside path: the leading dot and the hidden attribute keep it out
// of ordinary listings.
std::string TempSibling(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const auto slash = path.find_last_of("\\/:");
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return dir + "." + name + "." + std::to_string(GetCurrentProcessId()) + "." +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

DWORD CreationOf(Disposition mode) {
    switch (mode) {
    case Disposition::OpenAlways:
        return OPEN_ALWAYS;
    case Disposition::CreateAlways:
        return CREATE_ALWAYS;
    case Disposition::CreateNew:
        return CREATE_NEW;
    case Disposition::TruncateExisting:
        return TRUNCATE_EXISTING;
    case Disposition::OpenExisting:
        break;
    }
    return OPEN_EXISTING;
}

// Append access without write access makes the system put every write at the end of the file,
// also when another program appends meanwhile.
DWORD AccessOf(const OpenRequest& r) {
    DWORD access = r.Read ? GENERIC_READ : 0;
    if (r.Write)
        access |= r.Append ? FILE_APPEND_DATA | SYNCHRONIZE | FILE_READ_ATTRIBUTES : GENERIC_WRITE;
    return access;
}

HANDLE OpenHandle(const std::string& path, const OpenRequest& r, DWORD attributes) {
    DWORD flags = attributes;
    flags |= r.Hint == AccessHint::Random ? FILE_FLAG_RANDOM_ACCESS : FILE_FLAG_SEQUENTIAL_SCAN;
    if (r.DeleteOnClose)
        flags |= FILE_FLAG_DELETE_ON_CLOSE;
    return CreateFileA(path.c_str(), AccessOf(r) | (r.DeleteOnClose ? DELETE : 0), ShareAll,
                       nullptr, CreationOf(r.OpenMode), flags, nullptr);
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// An ordinary file is on a disk and is no folder; devices (NUL, COM1) and pipes are not.
bool IsOrdinary(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

OVERLAPPED At(std::uint64_t pos) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(pos);
    at.OffsetHigh = static_cast<DWORD>(pos >> 32);
    return at;
}

} // namespace

void File::Discard() noexcept {
    if (Fd >= 0) {
        CloseHandle(win32::IntToHandle(Fd));
        Fd = -1;
    }
    if (!TempPath.empty()) {
        DeleteFileA(TempPath.c_str());
        TempPath.clear();
    }
}

int File::Open(std::string_view path, const OpenRequest& request) {
    Discard();
    if (Unusable(path))
        return ERROR_INVALID_PARAMETER;
    Path = std::string(path);
    DeleteOnClose = request.DeleteOnClose;
    const bool viaTemp = request.HiddenUntilClosed && !request.DeleteOnClose &&
                         (request.OpenMode == Disposition::CreateAlways ||
                          request.OpenMode == Disposition::CreateNew);
    MustBeNew = request.OpenMode == Disposition::CreateNew;
    if (!viaTemp) {
        if (request.OrdinaryOnly && IsDirectory(Path))
            return kErrNotOrdinary;
        const HANDLE handle = OpenHandle(Path, request, FILE_ATTRIBUTE_NORMAL);
        if (handle == INVALID_HANDLE_VALUE)
            return win32::LastCode();
        if (request.OrdinaryOnly && !IsOrdinary(handle)) {
            CloseHandle(handle);
            return kErrNotOrdinary;
        }
        Fd = win32::HandleToInt(handle);
        return 0;
    }
    if (MustBeNew && GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return ERROR_FILE_EXISTS;
    // Replacing a read-only file would be refused in place; refuse it here too.
    const DWORD existing = GetFileAttributesA(Path.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) != 0)
        return ERROR_ACCESS_DENIED;
    OpenRequest tempRequest = request;
    tempRequest.OpenMode = Disposition::CreateNew;
    for (;;) {
        std::string temp = TempSibling(Path);
        const HANDLE handle = OpenHandle(temp, tempRequest, FILE_ATTRIBUTE_HIDDEN);
        if (handle != INVALID_HANDLE_VALUE) {
            Fd = win32::HandleToInt(handle);
            TempPath = std::move(temp);
            return 0;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return win32::LastCode();
    }
}

int File::Size(std::uint64_t& size) const {
    LARGE_INTEGER bytes{};
    if (!GetFileSizeEx(win32::IntToHandle(Fd), &bytes))
        return win32::LastCode();
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    return 0;
}

int File::ReadAt(std::uint64_t pos, void* dst, std::uint32_t count, std::uint32_t& done) {
    done = 0;
    OVERLAPPED at = At(pos);
    DWORD n = 0;
    if (!ReadFile(win32::IntToHandle(Fd), dst, count, &n, &at) &&
        GetLastError() != ERROR_HANDLE_EOF)
        return win32::LastCode();
    done = n;
    return 0;
}

int File::WriteAt(std::uint64_t pos, const void* src, std::uint32_t count, std::uint32_t& done) {
    done = 0;
    OVERLAPPED at = At(pos);
    DWORD n = 0;
    if (!WriteFile(win32::IntToHandle(Fd), src, count, &n, &at))
        return win32::LastCode();
    done = n;
    return 0;
}

int File::Flush() {
    return FlushFileBuffers(win32::IntToHandle(Fd)) ? 0 : win32::LastCode();
}

int File::Close() {
    if (Fd < 0)
        return ERROR_INVALID_HANDLE;
    // The handle is released even when closing reports an error, so it is never retried.
    const bool closed = CloseHandle(win32::IntToHandle(Fd)) != 0;
    Fd = -1;
    return closed ? 0 : win32::LastCode();
}

int File::Publish() {
    if (TempPath.empty())
        return 0;
    SetFileAttributesA(TempPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Without the replace flag the move fails when the name exists: a new file stays new.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (MustBeNew ? 0 : MOVEFILE_REPLACE_EXISTING);
    if (!MoveFileExA(TempPath.c_str(), Path.c_str(), flags)) {
        const int error = win32::LastCode();
        SetFileAttributesA(TempPath.c_str(), FILE_ATTRIBUTE_HIDDEN);
        return error == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : error;
    }
    TempPath.clear();
    return 0;
}

PathKind KindOfPath(std::string_view path) {
    if (Unusable(path))
        return PathKind::Missing;
    // No access asked for: the kind can be told without opening the file's data.
    const HANDLE handle = CreateFileA(std::string(path).c_str(), 0, ShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return PathKind::Missing;
    const bool ordinary = IsOrdinary(handle);
    CloseHandle(handle);
    return ordinary ? PathKind::Ordinary : PathKind::Other;
}

int CreateDirectory(std::string_view path) {
    if (Unusable(path))
        return ERROR_INVALID_PARAMETER;
    return CreateDirectoryA(std::string(path).c_str(), nullptr) ? 0 : win32::LastCode();
}

int CreatePrivateDirectory(std::string_view path) {
    return CreateDirectory(path);
}

int RenameFile(std::string_view from, std::string_view to) {
    if (Unusable(from) || Unusable(to))
        return ERROR_INVALID_PARAMETER;
    return MoveFileExA(std::string(from).c_str(), std::string(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING)
               ? 0
               : win32::LastCode();
}

int DeleteFile(std::string_view path) {
    if (Unusable(path))
        return ERROR_INVALID_PARAMETER;
    return DeleteFileA(std::string(path).c_str()) ? 0 : win32::LastCode();
}

int SyncDirectory(std::string_view path) {
    return Unusable(path) ? ERROR_INVALID_PARAMETER : 0;
}

} // namespace platform
