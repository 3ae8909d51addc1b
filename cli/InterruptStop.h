#pragma once

class TestRun;

// Ctrl+C, termination (SIGTERM) and the terminal closing (SIGHUP) as the Stop command: the first
// one only raises the test's stop flag, so the test ends with its abort report and totals; a
// second one ends the program at once, for a block that does not come back, unless the drive
// holds the test's data where the user's was kept aside: then each further one is only answered
// with a line until the data is back. Every line reported until then is already in the log file.
class InterruptStop {
public:
    explicit InterruptStop(TestRun& run);
    ~InterruptStop();
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;
};
