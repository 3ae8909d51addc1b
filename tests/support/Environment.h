// Setting environment variables for a child the tests start, on either system.
#pragma once

#include <cstdlib>

// A variable already set is kept: a death test's child finds what its parent set.
inline void SetEnvironmentUnlessSet(const char* name, const char* value) {
#ifdef _WIN32
    if (std::getenv(name) == nullptr)
        _putenv_s(name, value);
#else
    setenv(name, value, 0);
#endif
}

// Sets the variable whatever it held before.
inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline void UnsetEnvironment(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

// The variable the user's data folder (the reports kept) comes from on this system.
#ifdef _WIN32
inline constexpr const char* DataFolderVariable = "LOCALAPPDATA";
#else
inline constexpr const char* DataFolderVariable = "XDG_DATA_HOME";
#endif

// The variable the user's state folder (undo files) comes from on this system.
#ifdef _WIN32
inline constexpr const char* StateFolderVariable = "LOCALAPPDATA";
#else
inline constexpr const char* StateFolderVariable = "XDG_STATE_HOME";
#endif
