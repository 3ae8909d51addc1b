/*
 * Keeps the per-region speeds of the running test under one mutex. The test thread calls Begin for
 * each pass and Add for each block, while front-end threads read copies through Current, View and
 * Regions. Measured points at the write profile for PassWrite and at the read profile for every
 * other pass. Clear empties both profiles and points Measured back at Write.
 */
#include "engine/SpeedTrace.h"

#include "engine/TestPass.h"

void SpeedTrace::Begin(uint32_t pass, uint64_t lbnCount, uint32_t lbnSize) {
    const std::lock_guard<std::mutex> hold(Lock);
    Pass = pass;
    // Read, compare and quick passes all share the Read profile.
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

std::vector<SpeedRegion> SpeedTrace::Regions() const {
    const std::lock_guard<std::mutex> hold(Lock);
    // Both passes profile the same drive; a pass that did not run has no regions.
    const SpeedProfile& shape = Write.Regions() != 0 ? Write : Read;
    const std::vector<double> write = Write.Speeds();
    const std::vector<double> read = Read.Speeds();
    std::vector<SpeedRegion> regions;
    for (uint32_t i = 0; i < shape.Regions(); ++i) {
        // LastLbn is one below the next region's start. A pass whose speed list is shorter than
        // the region count gives 0 for the regions it lacks.
        SpeedRegion region{shape.RegionStart(i), shape.RegionStart(i + 1) - 1,
                           i < write.size() ? write[i] : 0, i < read.size() ? read[i] : 0};
        // Regions that neither pass measured are left out, so the list can have gaps.
        if (region.Write != 0 || region.Read != 0)
            regions.push_back(region);
    }
    return regions;
}

SpeedView SpeedTrace::View() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return {Pass, Write.Speeds(), Read.Speeds(), Measured->RunningSpeed()};
}
