#include "engine/DriveSize.h"

#include "device/lDirIo.h"
#include "engine/CluStt.h"
#include "engine/StopRequest.h"
#include "engine/TestSettings.h"
#include "lmlib/LmReport.h"
#include "platform/device.h"
#include "platform/errors.h"
#include "platform/threads.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

constexpr const char* NoProbeThreadText = "Could not create the thread that identifies the drive.";
// How often the wait looks at Stop, which has no way to wake it.
constexpr std::chrono::milliseconds StopPoll{50};

// What the identifying thread found; the waiting side takes it once Done is set.
struct Probe {
    std::mutex Lock;
    std::condition_variable Answered;
    bool Done = false;
    uint64_t LbnCount = 0;
    uint32_t LbnSize = 0;
    uint64_t Identity = 0;
};

} // namespace

bool ProbeDriveSize(TestSettings& settings, CluStt& map, const StopRequest& stop) {
    // Every later open of this test goes to the node the name leads to now.
    const lString name = platform::ResolveDeviceName(settings.DriveName.CStr()).c_str();
    const uint64_t identity = settings.DriveIdentity;
    // Shared with the thread, which may outlive this call when Stop comes first.
    const auto probe = std::make_shared<Probe>();
    platform::Thread identifier;
    const int error = identifier.Start([probe, name, identity] {
        uint32_t lbnSize = 0;
        uint64_t lbnCount = 0;
        uint64_t found = 0;
        {
            // Closed before the test thread opens the drive for its first pass.
            lDirIo device(name, dioRead, DriveFingerprint{identity});
            lbnCount = device.GetSize(lbnSize);
            found = device.Identity();
        }
        const std::lock_guard<std::mutex> hold(probe->Lock);
        probe->LbnCount = lbnCount;
        probe->LbnSize = lbnSize;
        probe->Identity = found;
        probe->Done = true;
        probe->Answered.notify_all();
    });
    if (error != 0) {
        platform::SetLastError(error);
        LmFatalSys(NoProbeThreadText);
    }
    std::unique_lock<std::mutex> hold(probe->Lock);
    while (!probe->Done && !stop.Raised())
        probe->Answered.wait_for(hold, StopPoll);
    if (!probe->Done) {
        hold.unlock();
        identifier.Detach();
        return false;
    }
    settings.DriveName = name;
    settings.LbnCount = probe->LbnCount;
    settings.LbnSize = probe->LbnSize;
    settings.DriveIdentity = probe->Identity;
    hold.unlock();
    identifier.Join();
    map.Size(settings.LbnCount, settings.LbnSize);
    return true;
}
