#pragma once

#include <string>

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

// The same for one of several drives tested at once, where one drive must not end the others'
// tests: a drive that cannot be identified is left as it was (the test then refuses its empty
// geometry) and its log line, "Can't connect to device: " and the device's sentence, is
// returned; empty when identified or stopped.
std::string ProbeOneOfSeveralDrives(TestSettings& settings, CluStt& map, const StopRequest& stop);
