#pragma once

#include <atomic>
#include <deque>

class TestRun;

// Ctrl+C, termination (SIGTERM) and the terminal closing (SIGHUP) as the Stop command: the first
// one only raises the stop flag of every test, so each ends with its abort report and totals; a
// second one ends the program at once, for a block that does not come back, unless a drive
// holds a test's data where the user's was kept aside: then each further one is only answered
// with a line until the data is back. Every line reported until then is already in the log file.
class InterruptStop {
public:
    explicit InterruptStop(TestRun& run);
    // For tests added as they start, with Add.
    InterruptStop();
    ~InterruptStop();
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;

    // From the thread that made this object; run must outlive it. A signal after Add stops the
    // run; so that none is missed, a run added after a signal is to be stopped by its owner
    // (Raised() tells), not started.
    void Add(TestRun& run);
    // Whether a stop signal came.
    bool Raised() const;

    // One test of the chain the signal handler walks; never freed while it may walk it.
    struct Entry {
        TestRun* Run;
        const Entry* Next;
    };

private:
    std::deque<Entry> Entries;
};
