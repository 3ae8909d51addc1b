#include "engine/DriveSize.h"

#include "device/lDirIo.h"
#include "engine/CluStt.h"
#include "engine/TestSettings.h"
#include "platform/device.h"

void ProbeDriveSize(TestSettings& settings, CluStt& map) {
    // Every later open of this test goes to the node the name leads to now.
    settings.DriveName = platform::ResolveDeviceName(settings.DriveName.CStr()).c_str();
    {
        // Closed before the test thread opens the drive for its first pass.
        lDirIo device(settings.DriveName, dioRead, DriveFingerprint{settings.DriveIdentity});
        settings.LbnCount = device.GetSize(settings.LbnSize);
        settings.DriveIdentity = device.Identity();
    }
    map.Size(settings.LbnCount, settings.LbnSize);
}
