#pragma once
// Files and directories of the platform: open/create with a disposition, positioned 64-bit reads
// and writes, flush to the medium, close, rename, delete and directory creation.
// Every call returns 0 on success or the system error code; nothing throws.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// System error codes that callers test by name; each system's backend gives the values.
extern const int kErrPathNotFound;    // a directory of the path is missing
extern const int kErrInvalidAccess;   // the handle lacks the access asked for
extern const int kErrFileExists;      // a file that must be new exists
extern const int kErrAlreadyExists;   // the directory to create exists
extern const int kErrInvalidArgument; // a request the system call refuses as malformed
extern const int kErrDiskFull;        // no room left on the medium
extern const int kErrNoMoreFiles;     // a directory listing has ended
extern const int kErrNotOrdinary;     // the name leads to a folder, a device or a pipe

// What a name leads to, following symbolic links.
enum class PathKind { Missing, Ordinary, Other };
PathKind KindOfPath(std::string_view path);

enum class Disposition {
    OpenAlways,       // open, or create if missing
    CreateAlways,     // create, replacing an existing file
    CreateNew,        // create; fails with kErrFileExists if the file exists
    TruncateExisting, // open an existing file and empty it
    OpenExisting,     // open an existing file
};

enum class AccessHint { Sequential, Random };

struct OpenRequest {
    bool Read = false;
    bool Write = false;
    Disposition OpenMode = Disposition::OpenExisting;
    // Only for CreateAlways and CreateNew: the data goes to a hidden temporary file in the same
    // folder, which Publish() renames over the target, so a crash never leaves a torn file.
    bool HiddenUntilClosed = false;
    bool DeleteOnClose = false;
    // Every write goes to the end of the file, wherever another writer has put it.
    bool Append = false;
    // Refuses with kErrNotOrdinary anything but an ordinary file, without waiting for a pipe's
    // other end.
    bool OrdinaryOnly = false;
    // A new file only its owner may read or write (posix: mode 0600; on Windows the user's own
    // folders already keep others out).
    bool OwnerOnly = false;
    AccessHint Hint = AccessHint::Sequential;
};

// An open file. Move-only; the destructor closes the handle and discards an unpublished
// temporary file.
class File {
public:
    File() noexcept = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int Open(std::string_view path, const OpenRequest& request);
    bool IsOpen() const noexcept { return Fd >= 0; }

    int Size(std::uint64_t& size) const;
    // One system read or write at pos; done receives the bytes moved (fewer than count at the end
    // of the file, or when the medium fills).
    int ReadAt(std::uint64_t pos, void* dst, std::uint32_t count, std::uint32_t& done);
    int WriteAt(std::uint64_t pos, const void* src, std::uint32_t count, std::uint32_t& done);
    int Flush();
    // Closes the handle (and deletes a delete-on-close file). A file created hidden until closed
    // keeps its temporary name until Publish().
    int Close();
    int Publish();

private:
    void Discard() noexcept;

    int Fd = -1;
    std::string Path;
    std::string TempPath; // non-empty while the data lives under a temporary name
    bool MustBeNew = false;
    bool DeleteOnClose = false;
};

int CreateDirectory(std::string_view path);
// A new directory only its owner may enter (posix: mode 0700).
int CreatePrivateDirectory(std::string_view path);
int RenameFile(std::string_view from, std::string_view to);
int DeleteFile(std::string_view path);
// Puts the directory's entries on the medium, so a file just created, renamed or deleted there
// keeps its name, or stays gone, after power loss (Windows writes them through by itself).
int SyncDirectory(std::string_view path);

} // namespace platform
