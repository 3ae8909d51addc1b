#include "cli/ConsoleTester.h"

#include "device/lDirIo.h"
#include "engine/ClusterMarking.h"

ConsoleTester::ConsoleTester(ConsoleLog& log, TestRun& run, ConsoleTestChoice choice)
    : log_(log), run_(run), choice_(std::move(choice)) {}

void ConsoleTester::ResetGoodClusters() {
    map_.ResetGood();
}

int ConsoleTester::MarkCluster(uint64_t lbn, ClusterState state) {
    return MarkClusterOn(*this, map_, run_.Counters, lbn, state);
}

void ConsoleTester::ShowMessage(MessageKind kind, lString text) {
    switch (kind) {
    case MsgLog:
        log_.Append(text);
        break;
    case MsgStatus:
        log_.Status(text);
        break;
    case MsgError:
        log_.Append("! " + text);
        break;
    case MsgErrorCount:
        // The console has no error-count field: the totals lines carry the counts.
        break;
    }
}

TestSettings& ConsoleTester::GetSettings(TestSettings& settings) {
    settings.PassMask = TestTypePassMask(choice_.Type);
    settings.Infinite = choice_.Infinite ? 1 : 0;
    settings.DriveText = choice_.DriveText;
    settings.DriveName = choice_.DriveName;
    {
        lDirIo device(settings.DriveName, dioRead);
        settings.LbnCount = device.GetSize(settings.LbnSize);
    }
    map_.Size(settings.LbnCount, settings.LbnSize);
    return settings;
}
