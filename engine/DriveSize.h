#pragma once

class CluStt;
struct TestSettings;

// Identifies the drive settings.DriveName names: fills LbnCount, LbnSize and DriveIdentity and
// sizes the cluster map to them. The device object's errors are fatal: a drive that cannot be
// identified at the start of a test ends the program.
void ProbeDriveSize(TestSettings& settings, CluStt& map);
