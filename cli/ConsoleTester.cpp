#include "cli/ConsoleTester.h"

#include "engine/ClusterMarking.h"
#include "engine/DriveSize.h"
#include "engine/ReportFiles.h"

ConsoleTester::ConsoleTester(ConsoleLog& log, TestRun& run, ConsoleTestChoice choice)
    : Log(log), Run(run), Choice(std::move(choice)) {}

void ConsoleTester::ResetGoodClusters() {
    Map.ResetGood();
}

int ConsoleTester::MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) {
    return MarkClusterOn(*this, Map, Run.Counters, lbn, count, state);
}

int ConsoleTester::MarkClusterTimes(uint64_t lbn, uint32_t count, ClusterState state,
                                    uint32_t times) {
    return MarkClusterOn(*this, Map, Run.Counters, lbn, count, state, times);
}

void ConsoleTester::ShowMessage(MessageKind kind, lString text) {
    switch (kind) {
    case MsgLog:
    case MsgVerdict:
        Log.Append(text);
        break;
    case MsgStatus:
        Log.Status(text);
        break;
    case MsgError:
        Log.Append("! " + text);
        break;
    case MsgErrorCount:
        // The console has no error-count field: the totals lines carry the counts.
        break;
    }
    // Output nobody can read (a closed pipe, a full disk) stops the test like Ctrl+C.
    if (Log.OutputFailed())
        Run.RequestStop();
}

TestSettings& ConsoleTester::GetSettings(TestSettings& settings) {
    settings.PassMask = TestTypePassMask(Choice.Type);
    settings.Infinite = Choice.Infinite ? 1 : 0;
    settings.AllErrorLines = Choice.AllErrorLines ? 1 : 0;
    settings.QuickDestructive = Choice.QuickDestructive ? 1 : 0;
    settings.QuickThorough = Choice.QuickThorough ? 1 : 0;
    settings.ClaimedClass = Choice.ClaimedClass;
    settings.DriveText = Choice.DriveText;
    settings.DriveName = Choice.DriveName;
    settings.DriveIdentity = Choice.DriveIdentity;
    settings.Keys = Choice.Keys;
    settings.ReportFiles = Choice.ReportFiles;
    settings.ReportHistory = ReportHistoryFolder();
    // One of several drives that cannot be identified ends its own test, not the program and
    // every other drive's test with it.
    if (!Choice.OneOfSeveral)
        ProbeDriveSize(settings, Map, Run.Stop());
    else if (const std::string failure = ProbeOneOfSeveralDrives(settings, Map, Run.Stop());
             !failure.empty())
        ShowMessage(MsgLog, failure.c_str());
    return settings;
}
