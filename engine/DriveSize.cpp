#include "engine/DriveSize.h"

#include "device/DriveIdentify.h"
#include "device/lDirIo.h"
#include "engine/CluStt.h"
#include "engine/StopWatchedCall.h"
#include "engine/TestSettings.h"
#include "platform/device.h"

#include <cstdint>
#include <string>

namespace {

constexpr const char* NoProbeThreadText = "Could not create the thread that identifies the drive.";
constexpr const char* NoConnectText = "Can't connect to device: ";

struct Geometry {
    uint64_t LbnCount = 0;
    uint32_t LbnSize = 0;
    uint64_t Identity = 0;
    platform::DriveIdentity Identification;
    std::string Failure; // the device's sentence when it could not be identified
};

// Identifies the drive; with fatal false, a device error is kept in failure instead of ending
// the program.
bool Probe(TestSettings& settings, CluStt& map, const StopRequest& stop, bool fatal,
           std::string& failure) {
    // Every later open of this test goes to the node the name leads to now.
    const lString name = platform::ResolveDeviceName(settings.DriveName.CStr()).c_str();
    const uint64_t identity = settings.DriveIdentity;
    const std::optional<Geometry> found = CallWatchingStop(
        stop,
        [name, identity, fatal] {
            // Closed before the test thread opens the drive for its first pass.
            lDirIo device(name, fatal ? dioRead : dioRead | dioNoFatal, DriveFingerprint{identity});
            Geometry geometry;
            if (device.ErrCode == 0)
                geometry.LbnCount = device.GetSize(geometry.LbnSize);
            if (device.ErrCode != 0) {
                geometry.Failure = device.ErrText.CStr();
                return geometry;
            }
            geometry.Identity = device.Identity();
            geometry.Identification = IdentifyDrive(device, name);
            return geometry;
        },
        NoProbeThreadText);
    if (!found)
        return false;
    if (!found->Failure.empty()) {
        failure = found->Failure;
        return false;
    }
    settings.DriveName = name;
    settings.LbnCount = found->LbnCount;
    settings.LbnSize = found->LbnSize;
    settings.DriveIdentity = found->Identity;
    settings.Identification = found->Identification;
    map.Size(settings.LbnCount, settings.LbnSize);
    return true;
}

} // namespace

bool ProbeDriveSize(TestSettings& settings, CluStt& map, const StopRequest& stop) {
    std::string failure;
    return Probe(settings, map, stop, true, failure);
}

std::string ProbeOneOfSeveralDrives(TestSettings& settings, CluStt& map, const StopRequest& stop) {
    std::string failure;
    if (Probe(settings, map, stop, false, failure) || failure.empty())
        return {};
    return NoConnectText + failure;
}
