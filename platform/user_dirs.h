#pragma once
// Folders of the user and the checks that decide where the program keeps its own files.

#include <string>
#include <string_view>

namespace platform {

// Whether this process may create files in the directory path.
bool IsWritableDirectory(std::string_view path);

// The user's configuration folder: $XDG_CONFIG_HOME when it holds an absolute path, else
// $HOME/.config (the home folder from the user database when HOME is unset); empty when
// neither is known.
std::string UserConfigDirectory();

// The folder of what the program keeps between runs that is neither settings nor a cache:
// $XDG_STATE_HOME when it holds an absolute path, else $HOME/.local/state (%LOCALAPPDATA% on
// Windows); empty when none is known.
std::string UserStateDirectory();

// The folder of the user's own data the program writes, such as its reports: $XDG_DATA_HOME when
// it holds an absolute path, else $HOME/.local/share (%LOCALAPPDATA% on Windows); empty when none
// is known.
std::string UserDataDirectory();

} // namespace platform
