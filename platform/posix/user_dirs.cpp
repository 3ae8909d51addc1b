/*
 * Picks the user's configuration, state and data folders from the XDG variables with home-relative
 * fallbacks, and tells whether a path is a folder the process may add files to.
 */
#include "platform/user_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

bool IsWritableDirectory(std::string_view path) {
    const std::string p(path);
    struct stat st {};
    // stat first so a writable file is not taken for a folder; X_OK is there because adding
    // entries also needs search permission.
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(p.c_str(), W_OK | X_OK) == 0;
}

namespace {

// $variable when it holds an absolute path, else the home folder followed by fallback.
std::string XdgDirectory(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    // An unset or relative HOME falls back to the password entry of the real user id.
    if (home == nullptr || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    // Empty when no absolute home is found, so a caller never gets a path relative to the working
    // folder.
    if (home == nullptr || home[0] != '/')
        return {};
    return std::string(home) + fallback;
}

} // namespace

std::string UserConfigDirectory() {
    return XdgDirectory("XDG_CONFIG_HOME", "/.config");
}

std::string UserStateDirectory() {
    return XdgDirectory("XDG_STATE_HOME", "/.local/state");
}

std::string UserDataDirectory() {
    return XdgDirectory("XDG_DATA_HOME", "/.local/share");
}

} // namespace platform
