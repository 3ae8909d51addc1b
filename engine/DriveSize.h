#pragma once

class CluStt;
class StopRequest;
struct TestSettings;

// Identifies the drive settings.DriveName names: follows a link in the name once (DriveName then
// names the node itself), fills LbnCount, LbnSize, DriveIdentity and Identification and sizes the
// cluster map to them. The device object's errors are fatal: a drive that cannot be identified at
// the start of a test ends the program. The drive answers on a thread of its own, with Stop in
// view: at Stop the identification is left to end by itself, settings and map stay as they were,
// and the result is false.
bool ProbeDriveSize(TestSettings& settings, CluStt& map, const StopRequest& stop);
