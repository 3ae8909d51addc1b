/*
 * Opens and closes the library's process-wide state. LmInit creates the LmState record once,
 * publishes it through an atomic pointer, starts the clock, fills in the program's path and
 * arguments and launches the watchdog thread. On each wake-up the watchdog counts down
 * GeneralTimeout, then WatchDogTimeout; when one runs out it starts an abort thread and makes an
 * internal report, which leads into LmClose. LmClose lets only one close go on, starts an abort
 * thread that ends the process if closing stalls, runs the close hooks, frees the argument
 * strings, signals the watchdog and exits.
 */
#include <atomic>

#include "lmlib/FileNames.h"
#include "lmlib/LmCommandLine.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/LmReport.h"
#include "lmlib/LmState.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/process.h"

namespace {

constexpr const char* BadInitText = "Bad LmLib::LmInit initialization state = ";
constexpr const char* BadCloseText = "Bad LmLib::LmClose initialization state = ";
constexpr const char* NoProgramPathText = "Could not resolve file name \"/proc/self/exe\"";
constexpr const char* NotOpenHookText = "LmAddCloseHook(): The library is not open.";
constexpr const char* WdtStartText = "Could not start WDT thread";
constexpr const char* AbortStartText = "Could not start WDT task abort thread";
constexpr const char* GeneralTimeoutText = "General task execution timeout occured";
constexpr const char* WatchDogTimeoutText = "WatchDog task execution timeout occured";
constexpr const char* AbortText =
    "\r\n\r\n*** Task was aborted via Exit timeout abort mode %u.\r\n\r\n";

// Abort modes: the exit time-out of a close, and the longer one after a watchdog time-out.
constexpr std::uint32_t AbortAfterClose = 1;
// The mode multiplies AbortUnitSeconds: with the default 360 s, a close may take 360 s and a
// watchdog-started close 720 s.
constexpr std::uint32_t AbortAfterTimeout = 2;
constexpr std::uint32_t DefaultWatchdogPeriodMs = 60000;

std::atomic<LmState*> TheState{nullptr};
std::atomic<std::uint32_t> WatchdogPeriodMs{DefaultWatchdogPeriodMs};

void AbortThread(const LmState* state, std::uint32_t mode) {
    // Worked in 64 bits: 360 * 2 * 1000 = 720000 fits easily, and any larger product is clamped to
    // the 32-bit sleep limit.
    const std::uint64_t ms = static_cast<std::uint64_t>(state->AbortUnitSeconds) * mode * 1000u;
    platform::SleepMs(static_cast<std::uint32_t>(ms < 0xFFFFFFFFu ? ms : 0xFFFFFFFFu));
    ConsolePrintf(AbortText, mode);
    platform::ExitProcess(LmCodeCloseTimeout);
}

// Starts an abort thread that runs on by itself; 0 or the system error code.
int StartAbortThread(const LmState* state, std::uint32_t mode) {
    platform::Thread thread;
    const int error = thread.Start([state, mode] { AbortThread(state, mode); });
    // Detached whether or not it started; the caller sees only the error code.
    thread.Detach();
    return error;
}

// Counts a countdown down by one wake-up; true when it has just run out.
bool RunsOut(std::atomic<std::uint32_t>& countdown) {
    std::uint32_t left = countdown.load();
    // The compare-exchange loop keeps a decrement from overwriting a value stored by another
    // thread. 30 becomes 29 (false), 1 becomes 0 (true), and 0 stays 0 (off).
    while (left != 0 && !countdown.compare_exchange_weak(left, left - 1)) {
    }
    return left == 1;
}

void WatchdogThread(LmState* state, std::uint32_t periodMs) {
    for (;;) {
        // True means WdtStop was raised by LmClose.
        if (state->WdtStop.WaitMs(periodMs)) {
            return;
        }
        // Once a close is running, no further time-out report is made.
        if (state->AbortThreadSet.load()) {
            continue;
        }
        const char* message = nullptr;
        // GeneralTimeout is checked first; WatchDogTimeout counts down only on wake-ups where
        // GeneralTimeout did not run out.
        if (RunsOut(state->GeneralTimeout)) {
            message = GeneralTimeoutText;
        } else if (RunsOut(state->WatchDogTimeout)) {
            message = WatchDogTimeoutText;
        }
        if (message == nullptr) {
            continue;
        }
        // Not recorded as the close's abort thread: the close this report starts runs normally,
        // and stops this thread only by signal, never while it is reporting.
        StartAbortThread(state, AbortAfterTimeout);
        // This is not a warning code, so the report goes on into LmClose.
        LmReport(LmKindInternal, LmCodeTimeout, message);
        return;
    }
}

void SetProgramArguments(LmState& state) {
    const lString path(platform::ProgramPath().c_str());
    if (path.Length() == 0) {
        LmFatalSys(NoProgramPathText);
    }
    state.ArgV.Clear();
    // ArgV owns these heap strings as untyped pointers; ReleaseArguments deletes them. Entry 0 is
    // the full path, so ArgC starts at 1.
    state.ArgV += static_cast<const void*>(new lString(path));
    state.ArgC = 1;
    state.ArgText = LmArgumentText(platform::CommandLineText().c_str());
    for (const lString& argument : LmSplitArguments(state.ArgText)) {
        state.ArgV += static_cast<const void*>(new lString(argument));
        ++state.ArgC;
    }
    // "/opt/bin/myTool.bin" gives the base "/opt/bin/myTool" and the file name "Mytool".
    state.ProgramPathBase = FileNoExt(path);
    state.ProgramFileName = LmLib::ProgramFileNameOf(state.ProgramPathBase);
    state.ProgramName = state.ProgramFileName;
}

void RunCloseHooks(LmState& state) {
    // The count is read anew on each step: a hook may add another.
    for (std::uint32_t i = 0; i < state.CloseHooks.EntryCount(); ++i) {
        const lTValue hook = state.CloseHooks.TValueAt(i);
        // The slot is emptied before the call, and empty slots are skipped.
        state.CloseHooks.SetTValueAt(i, nullptr);
        if (hook != nullptr) {
            hook();
        }
    }
}

void ReleaseArguments(LmState& state) {
    for (std::uint32_t i = 0; i < state.ArgV.EntryCount(); ++i) {
        delete static_cast<lString*>(state.ArgV.PointerAt(i));
        state.ArgV.SetPointerAt(i, nullptr);
    }
}

} // namespace

const lString& LmState::Arg(std::uint32_t i) const {
    return *static_cast<const lString*>(ArgV.PointerAt(i));
}

namespace LmLib {

LmState* State() {
    return TheState.load();
}

lString ProgramFileNameOf(const lString& pathBase) {
    // "/x/MyPROG" becomes "myprog", then "Myprog".
    lString name = LowerStr(FileNameOf(pathBase));
    if (name.Length() > 0) {
        name = UpperStr(name.Copy(0, 1)) + name.Copy(1);
    }
    return name;
}

void SetWatchdogPeriod(std::uint32_t milliseconds) {
    WatchdogPeriodMs = milliseconds;
}

void LmInit() {
    LmState* state = State();
    // The record is created only the first time; a later LmInit reuses it and fails the InitState
    // check below.
    if (state == nullptr) {
        state = new LmState;
        state->TickSource = platform::MilliTicks;
        TheState = state;
    }
    // This is set before the state check, so even a repeated-init report takes the right output
    // form.
    if (!platform::StdErrIsConsole()) {
        state->Flags |= LmState::NoConsole;
    }
    const std::uint32_t was = state->InitState.load();
    if (was != LmState::NeverOpened) {
        LmFatal(BadInitText + DecStr(was));
    }
    state->InitState = LmState::Open;
    state->StartTicks();
    platform::MakeStdOutUnbuffered();
    SetProgramArguments(*state);
    // The period is read once; a later SetWatchdogPeriod does not reach the running thread.
    const std::uint32_t periodMs = WatchdogPeriodMs.load();
    const int error =
        state->WdtThread.Start([state, periodMs] { WatchdogThread(state, periodMs); });
    if (error != 0) {
        platform::SetLastError(error);
        LmInternalSys(WdtStartText);
    }
}

void LmClose(std::uint32_t exitCode) {
    LmState* state = State();
    if (state == nullptr) {
        LmFatal(BadCloseText + DecStr(LmState::NeverOpened));
    }
    // fetch_add moves Open to Closing in one step; any other value means the library is not open
    // or is already closing.
    const std::uint32_t was = state->InitState.fetch_add(1);
    if (was != LmState::Open) {
        // Setting Open again lets the report's own LmClose pass this check. If a close is already
        // running, LmReport returns, the state becomes one step past what was found, and the
        // process exits with the run-time code.
        state->InitState = LmState::Open;
        LmReport(LmKindFatal, LmCodeFatal, BadCloseText + DecStr(was));
        state->InitState = was + 1;
        platform::ExitProcess(LmCodeRunTime);
    }
    // Testing and setting is one step: of two closes started at once only one goes on.
    if (state->AbortThreadSet.exchange(true)) {
        return;
    }
    const int error = StartAbortThread(state, AbortAfterClose);
    if (error != 0) {
        platform::SetLastError(error);
        LmInternalSys(AbortStartText);
    }
    RunCloseHooks(*state);
    ReleaseArguments(*state);
    // Detached rather than joined, since ExitProcess follows at once.
    if (state->WdtThread.Running()) {
        state->WdtStop.Raise();
        state->WdtThread.Detach();
    }
    platform::ExitProcess(exitCode);
}

void LmAddCloseHook(lTValue hook) {
    LmState* state = State();
    if (state == nullptr) {
        // LmInternal does not return, so the line below runs only with a state record.
        LmInternal(NotOpenHookText);
    }
    state->CloseHooks += hook;
}

} // namespace LmLib
