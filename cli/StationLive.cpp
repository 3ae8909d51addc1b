/*
 * Keeps the drives' live lines in one vector guarded by a mutex; each change from any test thread
 * updates its entry and redraws every line while still holding the lock, so two threads' drawings
 * never interleave.
 */
#include "cli/StationLive.h"

#include <string>
#include <vector>

std::size_t StationLive::Add(LiveDrive drive) {
    std::lock_guard<std::mutex> hold(Lock);
    Drives.push_back(std::move(drive));
    RedrawLocked();
    // Entries are only removed all at once by Clear, so this position stays the drive's index
    // until then.
    return Drives.size() - 1;
}

void StationLive::Status(std::size_t index, std::string_view status) {
    std::lock_guard<std::mutex> hold(Lock);
    if (index >= Drives.size())
        return;
    Drives[index].Status = status;
    RedrawLocked();
}

void StationLive::Done(std::size_t index, std::string_view headline) {
    std::lock_guard<std::mutex> hold(Lock);
    if (index >= Drives.size())
        return;
    Drives[index].Headline = headline;
    RedrawLocked();
}

void StationLive::Clear() {
    std::lock_guard<std::mutex> hold(Lock);
    Drives.clear();
    Output.ClearStatus();
}

void StationLive::RedrawLocked() {
    if (!Output.Terminal())
        return;
    if (!Output.RedrawsRows()) {
        Output.LiveLines({CompactLiveLine(Drives)});
        return;
    }
    std::vector<std::string> lines;
    lines.reserve(Drives.size());
    for (const LiveDrive& drive : Drives)
        lines.push_back(LiveLine(drive));
    Output.LiveLines(std::move(lines));
}
