#pragma once

#include "engine/ErrorCounters.h"
#include "engine/PlainAnswer.h"
#include "engine/SpeedTrace.h"
#include "engine/StopRequest.h"
#include "engine/TestEnd.h"
#include "engine/TestRecord.h"
#include "engine/TestSettings.h"
#include "engine/TestVerdict.h"
#include "engine/TickSource.h"
#include "platform/threads.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class basetestinterface;

// The Start command's banner. Its owner logs it before calling Start, so it precedes every
// message of the new thread.
inline constexpr const char* NewTestBanner = "-------------------------------- New test process "
                                             "started --------------------------------";

// The state of the one running test: the thread, its Stop request, the error counters and the
// thread's copy of the settings. Owned by the front-end; at most one test runs per TestRun.
//
// The front-end's Start sequence: check nothing runs, log NewTestBanner, Start(), then show the
// error-count text (Counters.ErrorCountLine()). Stop is RequestStop(); the end of the thread is
// noticed with PollEnded() (window timer) or Wait() (console, tests).
class TestRun {
public:
    TestRun() = default;
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;
    // Stops a test still running and waits for its thread.
    ~TestRun();

    // Zeroes the error counters, clears the stop flag and starts the test thread reporting to
    // tester, its progress timed by clock. Returns false, changing nothing, while a thread
    // exists. A thread that cannot be created ends the program ("Could not create test tread.").
    bool Start(basetestinterface& tester, TickSource clock);
    // As above, timed by LmTicks.
    bool Start(basetestinterface& tester);

    // The Stop command: the thread notices it before its next block, or within a second while a
    // transfer or an open does not return. One lock-free store, so a signal handler may call it.
    void RequestStop() { StopCommand.Raise(); }
    bool StopRequested() const { return StopCommand.Raised(); }
    // What the test's own parts read.
    const StopRequest& Stop() const { return StopCommand; }
    // Gives up putting the user's data back: the window asks the user first. Stop alone never
    // cuts that short.
    void RequestAbandon() { AbandonCommand.Raise(); }
    const StopRequest& Abandon() const { return AbandonCommand; }
    // Whether the drive holds the test's data where the user's data was kept aside and not yet
    // put back: a signal then must not end the program. Set before the first such write.
    bool HoldsKeptData() const { return KeptData.load(); }
    void HoldKeptData(bool holds) { KeptData.store(holds); }

    // A test thread exists (started and not yet noticed as ended).
    bool HasThread() const { return Thread.Running(); }
    // Without waiting: true once the thread has ended, which is then forgotten.
    bool PollEnded();
    // Waits for the thread to end and forgets it.
    void Wait();

    // The thread's copy of the settings; it stays after the thread has ended.
    TestSettings Settings() const;
    void KeepSettings(const TestSettings& settings);

    // How the last test ended; None until its thread has ended.
    TestEnd LastEnd() const { return End.load(); }
    // The class of the last test, which every front-end shows; meaningful once LastEnd() is not
    // None.
    VerdictClass LastClass() const { return Class.load(); }
    // The test thread's last step: the class first, so a front-end that sees the end sees it too.
    void KeepEnd(TestEnd end, VerdictClass verdict) {
        Class.store(verdict);
        End.store(end);
    }

    // The plain answer of the last test; kept by the thread before its end, so a front-end that
    // sees the end reads it.
    PlainAnswer LastAnswer() const;
    void KeepAnswer(PlainAnswer answer);

    // The JSON report of the last test (empty until its thread has ended), and whether it reached
    // every report file the settings named. Kept by the thread before its end.
    std::string LastReport() const;
    bool ReportWritten() const { return Written.load(); }
    void KeepReport(std::string report, bool written);

    ErrorCounters Counters;
    // The speeds of the passes over the whole drive, which a front-end may read at any time.
    SpeedTrace Speeds;
    // The times, passes and error runs of the test, for its report.
    TestRecord Record;

private:
    platform::Thread Thread;
    std::atomic<bool> Ended{false};
    StopRequest StopCommand;
    StopRequest AbandonCommand;
    std::atomic<bool> KeptData{false};
    std::atomic<bool> Written{true};
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<TestEnd> End{TestEnd::None};
    std::atomic<VerdictClass> Class{VerdictClass::Inconclusive};
    // Guards the settings copy and the answer, which the thread writes and a front-end reads.
    mutable std::mutex KeptLock;
    TestSettings SettingsCopy;
    PlainAnswer Answer;
    std::string Report;
};
