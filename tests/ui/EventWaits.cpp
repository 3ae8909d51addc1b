/*
 * Test waits that keep toolkit events handled: each round pumps pending events, then sleeps 2 ms
 * to avoid a busy spin.
 */
#include "EventWaits.h"

#include "tests/ui/WxTestHelpers.h"

#include <gtest/gtest.h>

#include <thread>

#include <wx/debug.h>

void RunEventsFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    // Because this is a do-while, events are pumped at least once, even for a zero duration.
    do {
        PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

bool RunEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // done() is checked before the deadline, so a condition that already holds succeeds even with
    // no time left.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void FailTestsOnToolkitAsserts() {
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        ADD_FAILURE_AT(file.utf8_str(), line)
            << "wx assertion " << cond << " in " << func << ": " << msg;
    });
}
