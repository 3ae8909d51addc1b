#pragma once

#include "engine/TestEnd.h"
#include "engine/TickSource.h"

struct AnswerFacts;
class RetryingDevice;
class TestRun;
class basetestinterface;
struct TestSettings;

// The quick check on a device opened for reading and writing: samples a few hundred units
// (QuickCheckPlan.h), looks for wrapped addresses, writes the units with this run's salt, flushes
// a cache, reads them back, refines the boundary of the kept data and logs the verdict
// (QuickVerdict.h). Unless settings.QuickDestructive, every unit is read and kept (KeptUnits.h,
// with its undo file) before it is written; the first MiB is kept always. Whatever ends the
// check, the kept data is written back and verified: Stop ends the test, never the write-back,
// which only run.Abandon() or a drive that stopped answering cut short. The device must halt on
// run.Abandon(), not on Stop.
//
// Returns Completed for a good drive, Counterfeit for a fake one, Failing for one that loses data
// at more scattered units than allowed (QuickVerdict.h), NothingWritten for one that took none of
// the units' writes, Aborted at Stop, StoppedAnswering when the drive went away, Refused for a
// drive too small to sample or without an undo file, and NoDevice when the device was lost.
// Fills the quick check's part of facts: units judged and failed, bytes written, the usable size
// of a fake and whether a cache may have hidden more.
TestEnd RunQuickCheck(TestRun& run, basetestinterface& tester, RetryingDevice& device,
                      const TestSettings& settings, const TickSource& clock, AnswerFacts& facts);
