#include "engine/DriveSize.h"

#include "device/DriveIdentify.h"
#include "device/lDirIo.h"
#include "engine/CluStt.h"
#include "engine/StopWatchedCall.h"
#include "engine/TestSettings.h"
#include "platform/device.h"

#include <cstdint>

namespace {

constexpr const char* NoProbeThreadText = "Could not create the thread that identifies the drive.";

struct Geometry {
    uint64_t LbnCount = 0;
    uint32_t LbnSize = 0;
    uint64_t Identity = 0;
    platform::DriveIdentity Identification;
};

} // namespace

bool ProbeDriveSize(TestSettings& settings, CluStt& map, const StopRequest& stop) {
    // Every later open of this test goes to the node the name leads to now.
    const lString name = platform::ResolveDeviceName(settings.DriveName.CStr()).c_str();
    const uint64_t identity = settings.DriveIdentity;
    const std::optional<Geometry> found = CallWatchingStop(
        stop,
        [name, identity] {
            // Closed before the test thread opens the drive for its first pass.
            lDirIo device(name, dioRead, DriveFingerprint{identity});
            Geometry geometry;
            geometry.LbnCount = device.GetSize(geometry.LbnSize);
            geometry.Identity = device.Identity();
            geometry.Identification = IdentifyDrive(device, name);
            return geometry;
        },
        NoProbeThreadText);
    if (!found)
        return false;
    settings.DriveName = name;
    settings.LbnCount = found->LbnCount;
    settings.LbnSize = found->LbnSize;
    settings.DriveIdentity = found->Identity;
    settings.Identification = found->Identification;
    map.Size(settings.LbnCount, settings.LbnSize);
    return true;
}
