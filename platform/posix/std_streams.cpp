/*
 * Gives the process open standard descriptors, ignores SIGPIPE so that a write to a closed pipe
 * fails with EPIPE instead, and routes SIGINT, SIGTERM and SIGHUP to a handler that may decline.
 */
#include "platform/std_streams.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool (*)()> stopHandler{nullptr};

void SetStopAction(void (*action)(int)) {
    struct sigaction sa = {};
    sa.sa_handler = action;
    sigemptyset(&sa.sa_mask);
    for (const int signal : StopSignals)
        sigaction(signal, &sa, nullptr);
}

extern "C" void OnStopSignal(int) {
    bool (*onStop)() = stopHandler.load();
    // A missing or declining handler restores the default action, so the next such signal ends the
    // process.
    if (onStop == nullptr || !onStop())
        SetStopAction(SIG_DFL);
}

} // namespace

void OpenMissingStdStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1)
            continue;
        // The lowest free descriptor is the closed one; it is inherited like any standard stream.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // Descriptors are checked from 0 upwards, so every lower one is open and open lands on fd.
        if (opened != fd && opened >= 0)
            close(opened);
    }
}

void IgnoreBrokenPipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

void CatchStopSignals(bool (*onStop)()) {
    stopHandler.store(onStop);
    SetStopAction(OnStopSignal);
}

void ReleaseStopSignals() {
    SetStopAction(SIG_DFL);
    stopHandler.store(nullptr);
}

} // namespace platform
