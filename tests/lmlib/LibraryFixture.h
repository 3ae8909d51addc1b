#pragma once
// Tests of the runtime library run with the library open. LmInit may run once per process, so
// the first test opens it and the others share it. Death tests run in a fresh copy of the
// program ("threadsafe" style), which opens its own library in SetUp before the statement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>

#include "lmlib/LmState.h"
#include "platform/process.h"

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        static const bool opened = (LmLib::LmInit(), true);
        (void)opened;
        // Reports go to the message box service (standard error by default), so death tests
        // can read them, unless a test asks for the console.
        State().Flags |= LmState::NoConsole;
    }

    static LmState& State() { return *LmLib::State(); }
    static std::string ProgramName() { return LmLib::State()->ProgramName.CStr(); }

    // What the standard-error message box shows for a report.
    static ::testing::Matcher<const std::string&> Box(const std::string& kind,
                                                      const std::string& text) {
        return ::testing::HasSubstr(ProgramName() + " -- " + kind + "\n" + text + "\n");
    }
    static ::testing::Matcher<const std::string&> RunTimeBox(const std::string& text) {
        return ::testing::AllOf(
            ::testing::ContainsRegex(ProgramName() + " -- RunTime error at [0-9A-F]{8}h\n"),
            ::testing::HasSubstr("h\n" + text + "\n"));
    }
    static ::testing::Matcher<const std::string&> BadObjectBox(const std::string& name) {
        return RunTimeBox("Uninitialized object reference by \"" + name + "\"");
    }
};

// For code that touches a destroyed buffer or string on purpose: the sanitizer's vptr check
// would report the dead object first (a fine outcome in a real program, but not the library's
// own check under test).
#define NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))

// An object destroyed in storage the test owns: the memory stays valid, so only the object
// check can notice a later use (the address sanitizer has nothing to object to).
template <class T> class Destroyed {
public:
    template <class... Args> explicit Destroyed(Args&&... args) {
        Object = new (Storage) T(std::forward<Args>(args)...);
        Object->~T();
    }
    Destroyed(const Destroyed&) = delete;
    Destroyed& operator=(const Destroyed&) = delete;
    NO_VPTR_CHECK T& operator*() { return *Object; }

private:
    alignas(T) unsigned char Storage[sizeof(T)];
    T* Object;
};

// Runs one disabled test of this program in a child process: for what a child writes to
// standard output, which death tests do not see.
inline platform::ChildResult RunChildTest(const std::string& test,
                                          const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments = {platform::ProgramPath(), "--gtest_filter=" + test,
                                          "--gtest_also_run_disabled_tests"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return platform::RunProgram(arguments);
}

inline std::string Text(const lData& d) {
    return std::string(reinterpret_cast<const char*>(d.Bytes()), d.Length());
}
