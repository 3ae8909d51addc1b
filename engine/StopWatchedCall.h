#pragma once

#include "engine/StopRequest.h"
#include "lmlib/LmReport.h"
#include "platform/errors.h"
#include "platform/threads.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// Runs work, a call into the drive that may take several command time-outs, on a thread of its
// own and waits for it with Stop in view. Returns what work returned, or nothing once Stop has
// been seen for a whole StopGrace without an answer: the thread is then left to end by itself,
// and what work returns is destroyed there (a device it opened is closed there). A thread that
// cannot be created ends the program with noThreadText.
template <typename Work>
auto CallWatchingStop(const StopRequest& stop, Work work, const char* noThreadText)
    -> std::optional<decltype(work())> {
    using Result = decltype(work());
    // Shared with the thread, which outlives this call when Stop comes first.
    struct Answer {
        std::mutex Lock;
        std::condition_variable Given;
        std::optional<Result> Value;
    };
    const auto answer = std::make_shared<Answer>();
    platform::Thread thread;
    const int error = thread.Start([answer, work = std::move(work)]() mutable {
        Result value = work();
        const std::lock_guard<std::mutex> hold(answer->Lock);
        answer->Value.emplace(std::move(value));
        answer->Given.notify_all();
    });
    if (error != 0) {
        platform::SetLastError(error);
        LmFatalSys(noThreadText);
    }
    std::unique_lock<std::mutex> hold(answer->Lock);
    for (bool stopSeen = false; !answer->Value; stopSeen = stop.Raised()) {
        if (stopSeen) {
            hold.unlock();
            thread.Detach();
            return std::nullopt;
        }
        answer->Given.wait_for(hold, StopGrace);
    }
    std::optional<Result> result = std::move(answer->Value);
    hold.unlock();
    thread.Join();
    return result;
}
