#include "engine/DriveSize.h"

#include "device/lDirIo.h"
#include "engine/CluStt.h"
#include "engine/TestSettings.h"

void ProbeDriveSize(TestSettings& settings, CluStt& map) {
    {
        // Closed before the test thread opens the drive for its first pass.
        lDirIo device(settings.DriveName, dioRead, DriveFingerprint{settings.DriveIdentity});
        settings.LbnCount = device.GetSize(settings.LbnSize);
        settings.DriveIdentity = device.Identity();
    }
    map.Size(settings.LbnCount, settings.LbnSize);
}
