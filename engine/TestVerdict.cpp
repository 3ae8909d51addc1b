/*
 * Turns what is known of an ended test into one VerdictClass, names that class in a word, and
 * ranks classes so that one answer can cover several tests. ClassOfTest decides mostly by how the
 * test ended. A completed test that is not a quick check goes to ClassOfFindings, and so does an
 * aborted /Infinite one; ClassOfFindings looks at the proven size and then at the error counters.
 * Severity gives the order that WorseClass uses.
 */
#include "engine/TestVerdict.h"

#include "engine/ErrorCounters.h"
#include "engine/TestPass.h"

namespace {

// Every state from CompareError up to the last index counts as an error, so this needs the error
// states to stay last in ClusterState. A single nonzero count is enough.
bool ErrorsFound(const ErrorCounters& counters) {
    for (uint32_t state = StateIndex(ClusterState::CompareError); state < ClusterStateCount;
         ++state)
        if (counters.Count(static_cast<ClusterState>(state)) != 0)
            return true;
    return false;
}

// A proven smaller size wins over counted errors, so a drive with both is Fake, not Failing.
VerdictClass ClassOfFindings(const EndedTest& test, const ErrorCounters& counters) {
    if (test.SmallerSize)
        return VerdictClass::Fake;
    return ErrorsFound(counters) ? VerdictClass::Failing : VerdictClass::Good;
}

// Higher is worse.
int Severity(VerdictClass verdict) {
    switch (verdict) {
    case VerdictClass::Failing:
        return 5;
    case VerdictClass::Fake:
        return 4;
    case VerdictClass::StoppedAnswering:
        return 3;
    case VerdictClass::Inconclusive:
        return 2;
    case VerdictClass::Stopped:
        return 1;
    case VerdictClass::Good:
        break;
    }
    return 0;
}

} // namespace

const char* VerdictWord(VerdictClass verdict) {
    switch (verdict) {
    case VerdictClass::Good:
        return "good";
    case VerdictClass::Fake:
        return "fake";
    case VerdictClass::Failing:
        return "failing";
    case VerdictClass::StoppedAnswering:
        return "stopped answering";
    case VerdictClass::Inconclusive:
        return "inconclusive";
    case VerdictClass::Stopped:
        break;
    }
    return "stopped";
}

// Ties keep a. Fake against Failing gives Failing, because 5 is greater than 4.
VerdictClass WorseClass(VerdictClass a, VerdictClass b) {
    return Severity(b) > Severity(a) ? b : a;
}

VerdictClass ClassOfTest(const EndedTest& test, const ErrorCounters& counters) {
    // The quick check marks its scattered bad units too, but its end already weighs them.
    const bool quick = (test.PassMask & (1u << PassQuick)) != 0;
    switch (test.End) {
    case TestEnd::Completed:
        return quick ? VerdictClass::Good : ClassOfFindings(test, counters);
    case TestEnd::Counterfeit:
        return VerdictClass::Fake;
    case TestEnd::Failing:
        return VerdictClass::Failing;
    case TestEnd::Aborted:
        if (!test.Infinite)
            return VerdictClass::Stopped;
        return quick ? VerdictClass::Good : ClassOfFindings(test, counters);
    case TestEnd::NoDevice:
        // A drive that could not be opened at all was never tested.
        return test.Opened ? VerdictClass::StoppedAnswering : VerdictClass::Inconclusive;
    case TestEnd::StoppedAnswering:
        return VerdictClass::StoppedAnswering;
    case TestEnd::None:
    case TestEnd::NothingWritten:
    case TestEnd::Refused:
        break;
    }
    return VerdictClass::Inconclusive;
}
