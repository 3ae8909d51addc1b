#pragma once

#include "engine/TestEnd.h"

#include <cstdint>

class ErrorCounters;

// The class every ended test falls in: the one word the log, the window, the report and the
// console's exit code all give.
enum class VerdictClass : uint8_t {
    Good,             // every pass ran to its end and found nothing wrong
    Fake,             // the drive stores less than it claims
    Failing,          // the drive loses or refuses data at scattered places
    StoppedAnswering, // the drive went away during the test
    Inconclusive,     // the test could not judge the drive (refused, nothing written, not opened)
    Stopped,          // the user stopped the test
};

// "good", "fake", "failing", "stopped answering", "inconclusive", "stopped".
const char* VerdictWord(VerdictClass verdict);

// The class that says more about what is wrong with a drive, for one answer over several tests:
// failing, then fake, stopped answering, inconclusive, stopped, and good last.
VerdictClass WorseClass(VerdictClass a, VerdictClass b);

// What the engine knows of a test once its thread ends.
struct EndedTest {
    TestEnd End = TestEnd::None;
    uint32_t PassMask = 0; // the test type's passes
    bool Infinite = false;
    // The drive was opened for a pass: a device lost after that went away during the test.
    bool Opened = false;
    // A compare pass proved a smaller real size: wrapped addresses or data lost from an LBN to
    // the drive's end.
    bool SmallerSize = false;
};

// The class of the ended test. The quick check's end is its verdict. The other tests are judged
// by their errors (any fatal, recoverable or comparison error, as counted), unless a compare pass
// proved a smaller size; an /Infinite one ends only at the user's Stop, so it is judged by what
// it found until then.
VerdictClass ClassOfTest(const EndedTest& test, const ErrorCounters& counters);
