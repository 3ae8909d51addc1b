// The user's state folder: an absolute $XDG_STATE_HOME, else ~/.local/state.
#include "platform/user_dirs.h"

#include "tests/support/Environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Sets a variable for one test and puts back what it held.
class ScopedVariable {
public:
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
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* Name;
    std::optional<std::string> Old;
};

#ifndef _WIN32
TEST(UserDirs, StateDirectoryFromXdgStateHomeOrHome) {
    const struct {
        const char* Xdg;
        std::string Expected;
    } cases[] = {
        {"/var/state-of-user", "/var/state-of-user"},
        {"relative/state", "/home/someone/.local/state"},
        {"", "/home/someone/.local/state"},
        {nullptr, "/home/someone/.local/state"},
    };
    const ScopedVariable home("HOME", "/home/someone");
    for (const auto& c : cases) {
        const ScopedVariable xdg("XDG_STATE_HOME", c.Xdg);
        EXPECT_EQ(c.Expected, platform::UserStateDirectory()) << (c.Xdg ? c.Xdg : "(unset)");
    }
}
#endif

} // namespace
