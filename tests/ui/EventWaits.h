#pragma once
// Waiting in window tests: events keep being handled (timers, calls from the test thread,
// repaints) while a test waits for the dialog.

#include <chrono>
#include <functional>

// Handles events for about the given time.
void RunEventsFor(std::chrono::milliseconds duration);
// Handles events until done() holds or the time-out passes; returns done().
bool RunEventsUntil(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(60));
// A failed toolkit assertion fails the running test instead of waiting in a dialog.
void FailTestsOnToolkitAsserts();
