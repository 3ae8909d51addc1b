#pragma once

class CluStt;
struct TestSettings;

// Identifies the drive settings.DriveName names: follows a link in the name once (DriveName then
// names the node itself), fills LbnCount, LbnSize and DriveIdentity and sizes the cluster map to
// them. The device object's errors are fatal: a drive that cannot be
// identified at the start of a test ends the program.
void ProbeDriveSize(TestSettings& settings, CluStt& map);
