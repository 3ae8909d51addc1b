#include "ui/StationDrive.h"

#include "engine/ClusterMarking.h"
#include "engine/DriveSize.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/lLog.h"
#include "ui/logedit.h"
#include "ui/logic/LogPaneTrim.h"
#include "ui/logic/StationText.h"

StationDrive::StationDrive(DriveListEntry entry, std::string shortName, TestSettings base)
    : Drive(std::move(entry)), Short(std::move(shortName)), Base(std::move(base)),
      Pending(logedit::TrimLimit) {}

StationDrive::~StationDrive() = default;

bool StationDrive::OpenLog(const lString& name, lString& reason) {
    auto log = std::make_unique<lLog>(name);
    if (log->GetLastError() != 0) {
        reason = log->GetErrorText();
        return false;
    }
    std::lock_guard guard(LogFileLock);
    LogFile = std::move(log);
    return true;
}

void StationDrive::CloseLog() {
    std::lock_guard guard(LogFileLock);
    LogFile.reset();
}

bool StationDrive::LogOpen() const {
    std::lock_guard guard(LogFileLock);
    return LogFile != nullptr;
}

void StationDrive::Start() {
    AppendLogLine(NewTestBanner);
    Test.Start(*this);
    Pending.SetErrorCount(Test.Counters.ErrorCountLine().CStr());
}

void StationDrive::AppendLogLine(const lString& text) {
    // Stamped, written and queued under one lock, so the file and the pane get the lines in the
    // same order and a closing file is never written to.
    std::lock_guard guard(LogFileLock);
    lString line = ElapsedStr(LmTicks()) + " - " + text;
    if (LogFile != nullptr && LogFile->GetLastError() == 0)
        LogFile->Log(lLog::KindInfo, line);
    line += "\r\n";
    Pending.AddLine(std::string_view(line.CStr(), line.Length()));
}

void StationDrive::KeepLines(const PendingReports::Batch& batch) {
    if (batch.Lines.empty())
        return;
    // The same cut the pane makes, so that the pane shows this text when the row is selected.
    const LogPaneCut cut =
        CutForAppend(Log.size(), batch.Lines.size(), batch.LastLineLength, logedit::TrimLimit);
    Log.erase(0, cut.FromPane);
    Log.append(batch.Lines, cut.FromLines);
    LastLineLength = batch.LastLineLength;
}

StationDrive::Tick StationDrive::TakeTick() {
    Tick tick;
    lString status;
    if (HandOver.Take(ShownStatusVersion, status)) {
        StatusText.assign(status.CStr(), status.Length());
        const StatusFigures figures = StatusFiguresOf(StatusText);
        if (!figures.Phase.empty())
            ShownPhase = figures.Phase;
        if (figures.Percent >= 0)
            ShownPercent = OverallPercent(Base.PassMask, CurrentPass.load(), figures.Percent);
        ShownPassPercent = figures.Percent;
        ShownSpeed = figures.MbPerSecond;
        ShownRemaining = figures.Remaining;
        tick.StatusChanged = true;
    }
    // After the last status, whose figures the end replaces; the thread has ended before the
    // answer's lines join its own, so they come last.
    if (Test.HasThread() && Test.PollEnded()) {
        Finish();
        tick.JustEnded = true;
    }
    tick.Reports = Pending.Take();
    KeepLines(tick.Reports);
    if (tick.Reports.LastError)
        ErrorText = *tick.Reports.LastError;
    if (tick.Reports.ErrorCount)
        CountText = *tick.Reports.ErrorCount;
    return tick;
}

void StationDrive::Finish() {
    Answered = Test.LastAnswer();
    for (const std::string& line : AnswerLines(Answered))
        AppendLogLine(line.c_str());
    CloseLog();
    Grant.reset();
    Map.ClearCurCluster();
    if (Test.LastEnd() == TestEnd::Completed && Base.Infinite == 0)
        ShownPercent = 100;
    ShownSpeed = -1;
    Finished = true;
}

void StationDrive::ResetGoodClusters() {
    Map.ResetGood();
}

int StationDrive::MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) {
    return MarkClusterOn(*this, Map, Test.Counters, lbn, count, state);
}

int StationDrive::MarkClusterTimes(uint64_t lbn, uint32_t count, ClusterState state,
                                   uint32_t times) {
    return MarkClusterOn(*this, Map, Test.Counters, lbn, count, state, times);
}

void StationDrive::ShowMessage(MessageKind kind, lString text) {
    switch (kind) {
    case MsgLog:
    case MsgVerdict:
        AppendLogLine(text);
        break;
    case MsgStatus:
        HandOver.Offer(text);
        break;
    case MsgError:
        Pending.SetLastError(std::string_view(text.CStr(), text.Length()));
        AppendLogLine("! " + text);
        break;
    case MsgErrorCount:
        Pending.SetErrorCount(std::string_view(text.CStr(), text.Length()));
        break;
    }
}

int StationDrive::PassStarted(TestPass pass) {
    CurrentPass.store(pass);
    return 0;
}

TestSettings& StationDrive::GetSettings(TestSettings& settings) {
    settings = Base;
    // A drive that cannot be identified ends its own test, not the program and every other
    // drive's test with it.
    if (const std::string failure = ProbeOneOfSeveralDrives(settings, Map, Test.Stop());
        !failure.empty())
        ShowMessage(MsgLog, failure.c_str());
    return settings;
}
