/*
 * Gives file access over POSIX descriptors, with results as errno codes and 0 for success.
 * File::Open either opens the path itself or, for a hidden create, opens a uniquely named sibling
 * and records it in TempPath. Publish later moves that sibling onto Path: by a hard link for
 * CreateNew, so an existing file is never replaced, and otherwise by rename. Discard and Close
 * release the descriptor and delete Path when DeleteOnClose was asked. The free functions reject
 * an empty or NUL-bearing path with EINVAL before any system call.
 */
#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Several names share one code, kErrFileExists and kErrAlreadyExists both EEXIST and
// kErrInvalidArgument and kErrNotOrdinary both EINVAL, so a caller cannot tell those apart by
// value.
const int kErrPathNotFound = ENOENT;
const int kErrInvalidAccess = EBADF;
const int kErrFileExists = EEXIST;
const int kErrAlreadyExists = EEXIST;
const int kErrInvalidArgument = EINVAL;
const int kErrDiskFull = ENOSPC;
const int kErrNoMoreFiles = ENODATA;
const int kErrNotOrdinary = EINVAL;

namespace {

std::string Str(std::string_view s) {
    return std::string(s);
}

// A NUL would cut the name short at the system call and name another file.
bool Unusable(std::string_view path) {
    return path.empty() || path.find('\0') != std::string_view::npos;
}

// A path of a new hidden file beside path: a leading dot hides it from ordinary listings.
std::string TempSibling(const std::string& path) {
    // Shared by all threads and combined with the process id: "/data/log.txt" in process 42 first
    // gives "/data/.log.txt.42.0.tmp", then "...42.1.tmp".
    static std::atomic<unsigned> counter{0};
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return dir + "." + name + "." + std::to_string(getpid()) + "." +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

int OpenFlags(const OpenRequest& r) {
    int flags = O_CLOEXEC;
    // Read and write give O_RDWR, write alone gives O_WRONLY, and anything else, including neither
    // flag, gives O_RDONLY; O_CLOEXEC keeps the descriptor out of programs started later.
    flags |= r.Read && r.Write ? O_RDWR : r.Write ? O_WRONLY : O_RDONLY;
    if (r.Append)
        flags |= O_APPEND;
    // Without O_NONBLOCK, opening a FIFO would wait for its other end; Open then refuses anything
    // but an ordinary file and clears the flag again.
    if (r.OrdinaryOnly)
        flags |= O_NONBLOCK;
    switch (r.OpenMode) {
    case Disposition::OpenAlways:
        flags |= O_CREAT;
        break;
    case Disposition::CreateAlways:
        flags |= O_CREAT | O_TRUNC;
        break;
    case Disposition::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case Disposition::TruncateExisting:
        flags |= O_TRUNC;
        break;
    case Disposition::OpenExisting:
        break;
    }
    return flags;
}

// One positioned system transfer, repeated only when a signal interrupted it.
template <typename Io> int Transfer(std::uint64_t pos, std::uint32_t& done, Io io) {
    done = 0;
    // A position above LLONG_MAX would turn negative as off_t, so it gives EINVAL with done left
    // at 0.
    if (pos > static_cast<std::uint64_t>(LLONG_MAX))
        return EINVAL;
    ssize_t n;
    do
        n = io(static_cast<off_t>(pos));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno;
    // n never exceeds count, so it fits; a short count is still a success, and the caller repeats
    // for the rest.
    done = static_cast<std::uint32_t>(n);
    return 0;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

void File::Discard() noexcept {
    if (Fd >= 0) {
        close(Fd);
        Fd = -1;
        if (DeleteOnClose)
            unlink(Path.c_str());
    }
    if (!TempPath.empty()) {
        unlink(TempPath.c_str());
        TempPath.clear();
    }
}

int File::Open(std::string_view path, const OpenRequest& request) {
    Discard();
    if (Unusable(path))
        return EINVAL;
    Path = Str(path);
    DeleteOnClose = request.DeleteOnClose;
    // The temporary route is taken only for CreateAlways or CreateNew, and never together with
    // DeleteOnClose.
    const bool viaTemp = request.HiddenUntilClosed && !request.DeleteOnClose &&
                         (request.OpenMode == Disposition::CreateAlways ||
                          request.OpenMode == Disposition::CreateNew);
    MustBeNew = request.OpenMode == Disposition::CreateNew;
    // Narrowed by the umask, as for any new file.
    const mode_t perms = request.OwnerOnly ? 0600 : 0666;
    if (!viaTemp) {
        do
            Fd = open(Path.c_str(), OpenFlags(request), perms);
        while (Fd < 0 && errno == EINTR);
        if (Fd < 0)
            return errno;
        if (request.OrdinaryOnly) {
            struct stat st;
            if (fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                close(Fd);
                Fd = -1;
                return kErrNotOrdinary;
            }
            // Only opening needed the flag; writes to an ordinary file never wait anyway.
            fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
        }
    } else {
        // An early check so CreateNew fails at once; the hard link in Publish checks again, as the
        // file may appear meanwhile.
        if (MustBeNew && Exists(Path))
            return EEXIST;
        // Replacing a file this user may not write would be refused in place; refuse it here too.
        if (!MustBeNew && access(Path.c_str(), W_OK) != 0 && errno != ENOENT)
            return errno;
        OpenRequest tempRequest = request;
        // The temporary name is always opened with O_EXCL; EEXIST or EINTR only moves on to the
        // next counter value.
        tempRequest.OpenMode = Disposition::CreateNew;
        for (;;) {
            std::string temp = TempSibling(Path);
            Fd = open(temp.c_str(), OpenFlags(tempRequest), perms);
            if (Fd >= 0) {
                TempPath = std::move(temp);
                break;
            }
            if (errno != EEXIST && errno != EINTR)
                return errno;
        }
    }
    posix_fadvise(Fd, 0, 0,
                  request.Hint == AccessHint::Random ? POSIX_FADV_RANDOM : POSIX_FADV_SEQUENTIAL);
    return 0;
}

int File::Size(std::uint64_t& size) const {
    struct stat st;
    if (fstat(Fd, &st) != 0)
        return errno;
    size = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

int File::ReadAt(std::uint64_t pos, void* dst, std::uint32_t count, std::uint32_t& done) {
    return Transfer(pos, done, [&](off_t at) { return pread(Fd, dst, count, at); });
}

int File::WriteAt(std::uint64_t pos, const void* src, std::uint32_t count, std::uint32_t& done) {
    return Transfer(pos, done, [&](off_t at) { return pwrite(Fd, src, count, at); });
}

int File::Flush() {
    // fsync pushes the file's data and metadata to storage; for a new name to survive as well, its
    // directory needs SyncDirectory.
    return fsync(Fd) == 0 ? 0 : errno;
}

int File::Close() {
    if (Fd < 0)
        return EBADF;
    // The descriptor is released even when close reports an error, so it is never retried.
    const int rc = close(Fd);
    const int err = rc == 0 ? 0 : errno;
    Fd = -1;
    if (DeleteOnClose)
        unlink(Path.c_str());
    // On Linux the descriptor is gone even when close reports EINTR, so that case counts as
    // success.
    return err == EINTR ? 0 : err;
}

// Returns 0 at once for a file opened in place. Otherwise it makes the temporary file appear under
// Path; with CreateNew the hard link fails with EEXIST whenever Path exists.
int File::Publish() {
    if (TempPath.empty())
        return 0;
    if (MustBeNew && link(TempPath.c_str(), Path.c_str()) == 0) {
        unlink(TempPath.c_str());
        TempPath.clear();
        return 0;
    }
    if (MustBeNew) {
        // Some file systems (FAT on a memory card) have no hard links: fall back to a checked
        // rename.
        const int err = errno;
        if (err != EPERM && err != EOPNOTSUPP)
            return err;
        if (Exists(Path))
            return EEXIST;
    }
    // rename replaces an existing Path in one step, so a reader sees either the old file or the
    // new one.
    if (rename(TempPath.c_str(), Path.c_str()) != 0)
        return errno; // the temporary file stays until the object is destroyed
    TempPath.clear();
    return 0;
}

PathKind KindOfPath(std::string_view path) {
    struct stat st;
    if (Unusable(path) || stat(Str(path).c_str(), &st) != 0)
        return PathKind::Missing;
    return S_ISREG(st.st_mode) ? PathKind::Ordinary : PathKind::Other;
}

int CreateDirectory(std::string_view path) {
    if (Unusable(path))
        return EINVAL;
    return mkdir(Str(path).c_str(), 0777) == 0 ? 0 : errno;
}

int CreatePrivateDirectory(std::string_view path) {
    if (Unusable(path))
        return EINVAL;
    return mkdir(Str(path).c_str(), 0700) == 0 ? 0 : errno;
}

int RenameFile(std::string_view from, std::string_view to) {
    if (Unusable(from) || Unusable(to))
        return EINVAL;
    return rename(Str(from).c_str(), Str(to).c_str()) == 0 ? 0 : errno;
}

int DeleteFile(std::string_view path) {
    if (Unusable(path))
        return EINVAL;
    return unlink(Str(path).c_str()) == 0 ? 0 : errno;
}

// Opening with O_DIRECTORY fails with ENOTDIR for anything else; fsync on the directory makes
// renames and new names inside it durable.
int SyncDirectory(std::string_view path) {
    if (Unusable(path))
        return EINVAL;
    int fd;
    do
        fd = open(Str(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    const int err = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return err;
}

} // namespace platform
