#pragma once
// The characters that separate the parts of a file name on this platform.

namespace platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
constexpr bool IsPathSeparator(char c) {
    return c == '\\' || c == ':';
}
#else
inline constexpr char kPathSeparator = '/';
constexpr bool IsPathSeparator(char c) {
    return c == '/';
}
#endif

} // namespace platform
