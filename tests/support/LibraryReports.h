#pragma once
// The runtime library opened once for a test program, with the program's name, and what its
// reports showed: for tests of code that reports through the library (the window and its
// settings file).

#include <mutex>
#include <string>
#include <vector>

#include "lmlib/LmState.h"
#include "platform/messagebox.h"

namespace testsupport::detail {

struct CollectedReports {
    std::mutex Lock;
    std::vector<std::string> Done;
    std::string Current;
};

inline CollectedReports& Collected() {
    static CollectedReports collected;
    return collected;
}

// Every character of a report, then a NUL when the report ends.
inline void CollectReport(char c) {
    CollectedReports& collected = Collected();
    std::lock_guard<std::mutex> lock(collected.Lock);
    if (c != '\0') {
        collected.Current += c;
        return;
    }
    collected.Done.push_back(collected.Current);
    collected.Current.clear();
}

// Reports of the tests are read from the hook; no box waits for a user.
inline void SilentMessageBox(void*, const char*, const char*, platform::MessageIcon) {}

} // namespace testsupport::detail

// Opens the library when it is not yet open (program name "Drevanta").
inline void EnsureLibraryOpen() {
    static const bool opened = [] {
        LmLib::LmInit();
        LmLib::State()->ProgramName = "Drevanta";
        LmLib::State()->OutputHook = testsupport::detail::CollectReport;
        platform::SetMessageBoxHandler(testsupport::detail::SilentMessageBox);
        return true;
    }();
    (void)opened;
}

// The reports shown since the last call, each as the text the report printed (caption, kind and
// message).
inline std::vector<std::string> TakeReports() {
    EnsureLibraryOpen();
    testsupport::detail::CollectedReports& collected = testsupport::detail::Collected();
    std::lock_guard<std::mutex> lock(collected.Lock);
    std::vector<std::string> taken;
    taken.swap(collected.Done);
    return taken;
}
