#pragma once
// Word that the machine's disks may have changed: a stick plugged in or pulled, a card put into
// a reader or taken out. The window rebuilds its drive list on it instead of waiting for Refresh.

#include <functional>
#include <memory>
#include <string_view>

namespace platform {

class DriveWatchBackend;

class DriveWatch {
public:
    // onChange runs on a thread of the watch's own, once a burst of changes has settled (a stick
    // brings its disk, its partitions and a media change within a moment). A watch the system
    // does not grant stays inactive and never calls.
    explicit DriveWatch(std::function<void()> onChange);
    // Returns once onChange has finished and cannot run again.
    ~DriveWatch();
    DriveWatch(const DriveWatch&) = delete;
    DriveWatch& operator=(const DriveWatch&) = delete;

    bool Active() const { return Backend != nullptr; }

private:
    std::unique_ptr<DriveWatchBackend> Backend;
};

// Whether one kernel device event (posix: "ACTION@DEVPATH", then KEY=VALUE fields, each ended
// by a NUL) tells of a whole disk that came, went or changed its medium.
bool IsDiskEvent(std::string_view message);

} // namespace platform
