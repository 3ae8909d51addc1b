#include "engine/SpeedTrace.h"

#include "engine/TestPass.h"

void SpeedTrace::Begin(uint32_t pass, uint64_t lbnCount, uint32_t lbnSize) {
    const std::lock_guard<std::mutex> hold(Lock);
    Pass = pass;
    Measured = pass == PassWrite ? &Write : &Read;
    Measured->Begin(lbnCount, lbnSize);
}

void SpeedTrace::Clear() {
    const std::lock_guard<std::mutex> hold(Lock);
    Pass = 0;
    Write = {};
    Read = {};
    Measured = &Write;
}

void SpeedTrace::Add(uint64_t lbn, uint32_t count, std::chrono::nanoseconds time) {
    const std::lock_guard<std::mutex> hold(Lock);
    Measured->Add(lbn, count, time);
}

SpeedProfile SpeedTrace::Current() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return *Measured;
}

SpeedView SpeedTrace::View() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return {Pass, Write.Speeds(), Read.Speeds(), Measured->RunningSpeed()};
}
