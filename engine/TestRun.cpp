/*
 * Manages the lifetime of the one test thread: Start resets every piece of shared state and
 * launches a thread that runs TestThread and then sets Ended, PollEnded and Wait join that thread,
 * and the destructor stops and joins it. The settings, answer and report cross between the thread
 * and a front-end as copies taken under KeptLock.
 */
#include "engine/TestRun.h"

#include "engine/TestThread.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/LmReport.h"
#include "platform/errors.h"

#include <utility>

namespace {
constexpr const char* NoThreadText = "Could not create test tread.";
} // namespace

// Raising Stop first keeps the join from waiting out a whole test.
TestRun::~TestRun() {
    if (HasThread()) {
        RequestStop();
        Wait();
    }
}

bool TestRun::Start(basetestinterface& tester, TickSource clock) {
    if (HasThread())
        return false;
    Counters.Zero();
    StopCommand.Clear();
    AbandonCommand.Clear();
    KeptData.store(false);
    Ended.store(false);
    // With End back at None, LastEnd reads None until the new thread calls KeepEnd.
    End.store(TestEnd::None);
    KeepAnswer({});
    // An empty report counts as written, so ReportWritten reads true until the thread keeps its
    // own.
    KeepReport({}, true);
    Speeds.Clear();
    Record.Begin();
    const int error = Thread.Start([this, &tester, clock = std::move(clock)] {
        TestThread(*this, tester, clock);
        // Set only after TestThread returns, so PollEnded joins a thread that has already finished
        // and never blocks.
        Ended.store(true);
    });
    if (error != 0) {
        platform::SetLastError(error);
        LmFatalSys(NoThreadText);
    }
    return true;
}

bool TestRun::Start(basetestinterface& tester) {
    return Start(tester, LmTicks);
}

bool TestRun::PollEnded() {
    // Ended is not cleared here; the next Start clears it before a new thread can read it.
    if (!HasThread() || !Ended.load())
        return false;
    Thread.Join();
    return true;
}

void TestRun::Wait() {
    if (HasThread())
        Thread.Join();
}

TestSettings TestRun::Settings() const {
    std::lock_guard<std::mutex> hold(KeptLock);
    return SettingsCopy;
}

void TestRun::KeepSettings(const TestSettings& settings) {
    std::lock_guard<std::mutex> hold(KeptLock);
    SettingsCopy = settings;
}

PlainAnswer TestRun::LastAnswer() const {
    std::lock_guard<std::mutex> hold(KeptLock);
    return Answer;
}

void TestRun::KeepAnswer(PlainAnswer answer) {
    std::lock_guard<std::mutex> hold(KeptLock);
    Answer = std::move(answer);
}

std::string TestRun::LastReport() const {
    std::lock_guard<std::mutex> hold(KeptLock);
    return Report;
}

void TestRun::KeepReport(std::string report, bool written) {
    std::lock_guard<std::mutex> hold(KeptLock);
    Report = std::move(report);
    Written.store(written);
}
