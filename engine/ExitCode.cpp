/*
 * Turns a test's verdict class into the console's exit code; Stopped, and any value outside the
 * listed classes, reach the final return and give ExitStopped.
 */
#include "engine/ExitCode.h"

uint32_t ExitCodeOfClass(VerdictClass verdict) {
    switch (verdict) {
    case VerdictClass::Good:
        return ExitTestPassed;
    case VerdictClass::Fake:
        return ExitFake;
    case VerdictClass::Failing:
        return ExitFailing;
    case VerdictClass::StoppedAnswering:
        return ExitStoppedAnswering;
    case VerdictClass::Inconclusive:
        return ExitInconclusive;
    case VerdictClass::Stopped:
        break;
    }
    return ExitStopped;
}
