#pragma once

#include "engine/TestEnd.h"
#include "engine/TickSource.h"

class RetryingDevice;
class StopRequest;
class basetestinterface;
struct TestSettings;

// The quick check on a device opened for reading and writing: samples a few hundred units
// (QuickCheckPlan.h), looks for wrapped addresses, writes the units with this run's salt, flushes
// a cache, reads them back, refines the boundary of the kept data and logs the verdict
// (QuickVerdict.h). Unless settings.QuickDestructive, every unit is read and kept before it is
// written, and written back at the end or at Stop where the drive keeps data.
//
// Returns Completed for a good drive, Counterfeit for a fake one, Failing for one that loses data
// at more scattered units than allowed (QuickVerdict.h), NothingWritten for one that
// took none of the units' writes, Aborted at Stop, Refused for a drive too small to sample and
// NoDevice when the device was lost.
TestEnd RunQuickCheck(const StopRequest& stop, basetestinterface& tester, RetryingDevice& device,
                      const TestSettings& settings, const TickSource& clock);
