#pragma once

// How the last test thread ended, for front-ends that act on it (the console's exit code).
enum class TestEnd {
    None,      // no test has ended yet (or one is running)
    Completed, // every selected pass ran to its end
    // The quick check ran to its end and found that the drive does not keep what it claims.
    Counterfeit,
    // The quick check ran to its end and found units that lose their data at scattered places,
    // more than its allowance.
    Failing,
    // The quick check could write none of its units: it has no verdict, only the write errors.
    NothingWritten,
    Aborted,  // Stop was noticed
    NoDevice, // the device could not be opened, or its name led to another device
    // The drive went away or stopped answering during the test (every attempt of several
    // commands in a row failed with a transport or system error).
    StoppedAnswering,
    Refused, // the device's geometry cannot be tested
};
