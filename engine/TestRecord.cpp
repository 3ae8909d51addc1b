/*
 * Every method takes the same mutex. This lets the test thread's Begin, AddPass, AddRun and End
 * interleave with a front-end's Take, which returns a whole copy.
 */
#include "engine/TestRecord.h"

void TestRecord::Begin() {
    const std::lock_guard<std::mutex> hold(Lock);
    Kept = {};
    // Ended equals Started until End is called, and Seconds stays 0 until then.
    Kept.Started = Kept.Ended = platform::WallNow();
    Start = std::chrono::steady_clock::now();
}

void TestRecord::End() {
    const std::lock_guard<std::mutex> hold(Lock);
    Kept.Ended = platform::WallNow();
    Kept.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void TestRecord::AddPass(const PassFigures& pass) {
    const std::lock_guard<std::mutex> hold(Lock);
    Kept.Passes.push_back(pass);
}

void TestRecord::AddRun(const ErrorRun& run) {
    const std::lock_guard<std::mutex> hold(Lock);
    Kept.Runs.push_back(run);
}

TestRecord::Copy TestRecord::Take() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return Kept;
}
