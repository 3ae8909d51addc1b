#include "tests/ui/LibraryFixture.h"

#include <mutex>

#include "lmlib/LmState.h"
#include "platform/messagebox.h"

namespace {

std::mutex reportLock;
std::vector<std::string> reports;
std::string current;

// Every character of a report, then a NUL when the report ends.
void CollectReport(char c) {
    std::lock_guard<std::mutex> lock(reportLock);
    if (c != '\0') {
        current += c;
        return;
    }
    reports.push_back(current);
    current.clear();
}

// Reports of the tests are read from the hook; no box waits for a user.
void SilentMessageBox(void*, const char*, const char*, platform::MessageIcon) {}

} // namespace

void EnsureLibraryOpen() {
    static const bool opened = [] {
        LmLib::LmInit();
        LmLib::State()->ProgramName = "Drevanta";
        LmLib::State()->OutputHook = CollectReport;
        platform::SetMessageBoxHandler(SilentMessageBox);
        return true;
    }();
    (void)opened;
}

std::vector<std::string> TakeReports() {
    EnsureLibraryOpen();
    std::lock_guard<std::mutex> lock(reportLock);
    std::vector<std::string> taken;
    taken.swap(reports);
    return taken;
}
