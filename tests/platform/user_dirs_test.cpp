// The user's state and data folders: an absolute $XDG_STATE_HOME or $XDG_DATA_HOME, else the
// folder under ~/.local.
#include "platform/user_dirs.h"

#include "tests/support/Environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Sets a variable for one test and puts back what it held.
class ScopedVariable {
public:
    // The old value is copied into a string before the variable changes, because the pointer from
    // getenv need not stay valid afterwards. A null value unsets the variable.
    ScopedVariable(const char* name, const char* value) : Name(name) {
        if (const char* old = std::getenv(name))
            Old = old;
        if (value != nullptr)
            SetEnvironment(name, value);
        else
            UnsetEnvironment(name);
    }
    ~ScopedVariable() {
        if (Old)
            SetEnvironment(Name, Old->c_str());
        else
            UnsetEnvironment(Name);
    }
    // Copying is deleted, so only one object restores a given variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Name keeps the caller's pointer, so that string must outlive this object; the string
    // literals used here do.
    const char* Name;
    std::optional<std::string> Old;
};

#ifndef _WIN32
TEST(UserDirs, StateAndDataDirectoriesFromXdgOrHome) {
    const struct {
        const char* Variable;
        // Directory points at the function under test, so the state and data folders share one
        // table.
        std::string (*Directory)();
        const char* Xdg;
        std::string Expected;
    } cases[] = {
        {"XDG_STATE_HOME", platform::UserStateDirectory, "/var/state-of-user",
         "/var/state-of-user"},
        {"XDG_STATE_HOME", platform::UserStateDirectory, "relative/state",
         "/home/someone/.local/state"},
        {"XDG_STATE_HOME", platform::UserStateDirectory, "", "/home/someone/.local/state"},
        {"XDG_STATE_HOME", platform::UserStateDirectory, nullptr, "/home/someone/.local/state"},
        {"XDG_DATA_HOME", platform::UserDataDirectory, "/srv/data-of-user", "/srv/data-of-user"},
        {"XDG_DATA_HOME", platform::UserDataDirectory, "data", "/home/someone/.local/share"},
        {"XDG_DATA_HOME", platform::UserDataDirectory, nullptr, "/home/someone/.local/share"},
    };
    // HOME is set once for all cases and restored after the loop. xdg is restored at the end of
    // each pass, so a case never sees the previous case's value.
    const ScopedVariable home("HOME", "/home/someone");
    for (const auto& c : cases) {
        const ScopedVariable xdg(c.Variable, c.Xdg);
        // The message names the variable and its value, or (unset), so that a failing case can be
        // told apart.
        EXPECT_EQ(c.Expected, c.Directory()) << c.Variable << "=" << (c.Xdg ? c.Xdg : "(unset)");
    }
}
#endif

} // namespace
