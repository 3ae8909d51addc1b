#include "platform/dirlist.h"

#include "platform/files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

DIR* Stream(void* p) {
    return static_cast<DIR*>(p);
}

// Read-only is taken from the permission bits that apply to this user, not from access(2),
// which grants everything to the superuser and would hide the mark there.
bool WritableByThisUser(const struct stat& st) {
    if (st.st_uid == geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    if (st.st_gid == getegid())
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

std::uint32_t Attributes(const char* name, const struct stat& st) {
    std::uint32_t attributes = 0;
    if (name[0] == '.')
        attributes |= kAttrHidden;
    if (S_ISDIR(st.st_mode))
        attributes |= kAttrDirectory;
    else if (!S_ISREG(st.st_mode))
        attributes |= kAttrSystem;
    if (!WritableByThisUser(st))
        attributes |= kAttrReadOnly;
    return attributes;
}

} // namespace

int DirListing::Open(std::string_view directory) {
    if (Dir != nullptr)
        Close();
    const std::string path = directory.empty() ? std::string(".") : std::string(directory);
    Dir = opendir(path.c_str());
    return Dir != nullptr ? 0 : errno;
}

int DirListing::Next(DirEntry& entry) {
    if (Dir == nullptr)
        return EBADF;
    const int dirFd = dirfd(Stream(Dir));
    for (;;) {
        errno = 0;
        const dirent* d = readdir(Stream(Dir));
        if (d == nullptr)
            return errno != 0 ? errno : kErrNoMoreFiles;
        struct stat st;
        // A dangling symbolic link is still an entry: describe the link itself.
        if (fstatat(dirFd, d->d_name, &st, 0) != 0 &&
            fstatat(dirFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue; // removed since the listing was read
            return errno;
        }
        entry.Name = d->d_name;
        entry.Size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
        entry.Attributes = Attributes(d->d_name, st);
        return 0;
    }
}

int DirListing::Close() {
    if (Dir == nullptr)
        return EBADF;
    const int rc = closedir(Stream(Dir));
    Dir = nullptr;
    return rc == 0 ? 0 : errno;
}

} // namespace platform
