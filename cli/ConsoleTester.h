#pragma once

#include "cli/ConsoleLog.h"
#include "engine/CluStt.h"
#include "engine/TestRun.h"
#include "engine/TestType.h"
#include "engine/basetestinterface.h"

#include <string>
#include <vector>

// What the console's keys chose: the test and the drive.
struct ConsoleTestChoice {
    TestType Type = TestRead;
    bool Infinite = false;
    bool AllErrorLines = false; // a log line for every differing LBN
    bool QuickDestructive = false;
    bool QuickThorough = false;
    SpeedClass ClaimedClass = SpeedClass::None; // checked after the write pass
    lString DriveName;                          // what the device object opens
    lString DriveText;                          // the drive-list entry, for "for drive %s"
    uint64_t DriveIdentity = 0;                 // the device the drive list found
    std::vector<std::string> Keys;              // the command line's keys, for the report
    std::vector<std::string> ReportFiles;       // where the report goes besides the history
    bool OneOfSeveral = false; // tested beside other drives, which its errors must not end
};

// The console's side of the engine's interface: log lines and errors go to the console log,
// the status line to the live line, marks to a cluster map nobody paints (it keeps the
// engine's rules, the internal message for a mark beyond the map included).
class ConsoleTester final : public basetestinterface {
public:
    ConsoleTester(ConsoleLog& log, TestRun& run, ConsoleTestChoice choice);

    void ResetGoodClusters() override;
    int MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) override;
    int MarkClusterTimes(uint64_t lbn, uint32_t count, ClusterState state, uint32_t times) override;
    void ShowMessage(MessageKind kind, lString text) override;
    // The console shows no pass of its own: how the test ended comes from TestRun::LastEnd.
    int PassStarted(TestPass) override { return 0; }
    // Identifies the drive with a device object whose errors are fatal, as the window does.
    TestSettings& GetSettings(TestSettings& settings) override;

private:
    ConsoleLog& Log;
    TestRun& Run;
    const ConsoleTestChoice Choice;
    CluStt Map;
};
