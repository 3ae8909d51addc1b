/*
 * Makes an absolute path without touching the file system. A relative name is joined to the
 * working directory, then empty and "." parts are dropped and each ".." removes the part before
 * it, never going above the root. With working directory /home/u, "a/../b/./c/" gives
 * "/home/u/b/c/". A trailing slash is kept, an empty result becomes "/", and symbolic links are
 * not resolved.
 */
#include "platform/fullpath.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace platform {

int FullPath(std::string_view name, std::string& result) {
    result.clear();
    // A NUL would cut the name short at the system call and name another file.
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return EINVAL;
    std::string joined;
    if (name.empty() || name.front() != '/') {
        char cwd[kFullPathBufferSize];
        if (getcwd(cwd, sizeof cwd) == nullptr)
            return errno == ERANGE ? ENAMETOOLONG : errno;
        joined = cwd;
        joined += '/';
    }
    joined += name;

    std::vector<std::string_view> parts;
    std::string_view rest = joined;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string path;
    for (const auto part : parts) {
        path += '/';
        path += part;
    }
    const bool trailing = name.back() == '/';
    if (path.empty() || (trailing && path.back() != '/'))
        path += '/';
    // The result must leave room for a terminating NUL in a buffer of the same size that getcwd
    // was given.
    if (path.size() >= kFullPathBufferSize)
        return ENAMETOOLONG;
    result = std::move(path);
    return 0;
}

} // namespace platform
