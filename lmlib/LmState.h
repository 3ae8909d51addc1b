#pragma once
// The library's process-wide state record and its opening and closing.
// LmLib::LmInit creates the record (it is never freed), learns whether there is a console,
// takes the program's path and names, splits the command line into ArgV and starts the
// watchdog thread. LmLib::LmClose runs the close hooks, releases the arguments, stops the
// watchdog and ends the process with its exit code; if closing takes longer than
// AbortUnitSeconds, an abort thread ends the process with exit code 7.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "lmlib/lString.h"
#include "platform/threads.h"

class lLog;

// Receives every character a report prints, then a NUL at the end of the report.
using LmOutputHook = void (*)(char c);
// The millisecond counter LmTicks reads (replaceable so tests can drive a wrap).
using LmTickSource = std::uint32_t (*)();

struct LmState {
    // Bit of Flags: the process has no console on its standard error.
    static constexpr std::uint32_t NoConsole = 1;
    // InitState values.
    static constexpr std::uint32_t NeverOpened = 0;
    static constexpr std::uint32_t Open = 1;
    static constexpr std::uint32_t Closing = 2;

    // Working copy of the command line; after LmInit the text after the program name.
    lString ArgText;
    // lTValue entries, called in registration order by LmClose.
    lData CloseHooks;
    std::atomic<LmOutputHook> OutputHook{nullptr};
    std::uint32_t ArgC = 0;
    // Pointer entries to lString; entry 0 is the program's full path. Read with Arg().
    lData ArgV;
    // Display name in report captions; the application sets its own after LmInit.
    lString ProgramName;
    // File name without directory and extension, lower-cased, first letter upper-cased.
    lString ProgramFileName;
    // The program's full path without its extension.
    lString ProgramPathBase;
    std::uint32_t Flags = 0;
    // Countdowns of the watchdog in wake-ups (minutes); 0 = off.
    std::atomic<std::uint32_t> GeneralTimeout{30};
    std::atomic<std::uint32_t> WatchDogTimeout{0};
    // One unit of the exit time-out.
    std::uint32_t AbortUnitSeconds = 360;
    std::atomic<std::uint32_t> InitState{NeverOpened};

    // The elapsed-time clock of LmTicks, guarded by TickLock.
    std::mutex TickLock;
    std::uint32_t TickBase = 0;
    std::uint32_t TickWraps = 0;
    std::uint32_t TickLast = 0;
    LmTickSource TickSource = nullptr;

    // The open log file and the line it is collecting from reports.
    std::atomic<lLog*> Log{nullptr};
    lString LogLine;

    // Owner of report message boxes (a window of the installed message box service).
    std::atomic<void*> OwnerWindow{nullptr};

    platform::Thread WdtThread;
    platform::StopSignal WdtStop;
    // Set while a close is in progress (the abort thread has been started).
    std::atomic<bool> AbortThreadSet{false};

    bool HasConsole() const { return (Flags & NoConsole) == 0; }
    // Makes LmTicks read 1 at this moment.
    void StartTicks();
    // The clock in hundredths before the base is taken off; call with TickLock held.
    std::uint32_t iReadTickClock();
    // Argument i, 0 <= i < ArgC.
    const lString& Arg(std::uint32_t i) const;
};

namespace LmLib {

// The state record; null before the first LmInit.
LmState* State();

// Opens the library. Must be the first call into it; a second call while open is a fatal report.
void LmInit();

// Closes the library and ends the process with exitCode. Returns at once, without closing,
// when a close is already in progress.
void LmClose(std::uint32_t exitCode);

// Adds a routine that LmClose calls once, in registration order.
void LmAddCloseHook(lTValue hook);

// The display form of a program file's name: the name part of pathBase (a path without its
// extension) lower-cased, then its first letter upper-cased.
lString ProgramFileNameOf(const lString& pathBase);

// Time between two wake-ups of the watchdog thread (60 s); takes effect for a watchdog started
// afterwards, so tests can shorten it before LmInit.
void SetWatchdogPeriod(std::uint32_t milliseconds);

} // namespace LmLib
