#pragma once
// What comes before a test of a real disk: the file systems mounted on it, which must be
// unmounted first, and access to the disk for a user who may not open its node.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Held for the length of a test: while it lives, every open of its disk reuses the access it
// was given, so the user is asked at most once per test.
class DeviceGrant {
public:
    virtual ~DeviceGrant() = default;
};

struct DeviceAccessResult {
    // Empty when the process opens the disk by itself (root, a simulated drive).
    std::unique_ptr<DeviceGrant> Grant;
    int Error = 0;
    // When not empty, what the user can act on, said in place of the system's text for Error.
    std::string Reason;
};

// Asks for access to the disk when the process cannot open it itself; the system may ask the
// user for a password. A name that does not lead to a disk gets no grant and no error: the open
// that follows says what is wrong.
DeviceAccessResult AcquireDeviceAccess(std::string_view name);

// Where the disk or one of its partitions is mounted; empty for a name that leads nowhere.
std::vector<std::string> MountedFileSystems(std::string_view name);

// Unmounts every file system of the disk and its partitions: 0, or a system error code with
// what the user can act on in `reason`.
int UnmountFileSystems(std::string_view name, std::string& reason);

} // namespace platform
