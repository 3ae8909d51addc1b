#pragma once
// Resolution of a file name to an absolute path, the way a name is resolved for opening it.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Longest result, terminator included; a longer path is a resolution failure.
inline constexpr std::size_t kFullPathBufferSize = 1024;

// Makes name absolute against the current directory and removes "." and ".." components and
// repeated separators, without touching the file system beyond the current directory (the name
// need not exist; symbolic links stay as written). A trailing separator is kept.
// Returns 0, or the system error: EINVAL for an empty name or one holding a NUL byte,
// ENAMETOOLONG when the result does not fit the buffer.
int FullPath(std::string_view name, std::string& result);

} // namespace platform
