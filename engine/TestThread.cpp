#include "engine/TestThread.h"

#include "device/IdentityText.h"
#include "engine/AlignedBlock.h"
#include "engine/BadPlaces.h"
#include "engine/CompareBlock.h"
#include "engine/CompareRuns.h"
#include "engine/PassProgress.h"
#include "engine/PlainAnswer.h"
#include "engine/QuickCheck.h"
#include "engine/ReportFiles.h"
#include "engine/RetryingDevice.h"
#include "engine/SpeedReport.h"
#include "engine/StopRequest.h"
#include "engine/TestEnd.h"
#include "engine/TestPattern.h"
#include "engine/TestReport.h"
#include "engine/TestRun.h"
#include "engine/TestVerdict.h"
#include "engine/UnwrittenLbns.h"
#include "engine/basetestinterface.h"
#include "lmlib/LmReport.h"
#include "lmlib/SFormat.h"
#include "platform/threads.h"
#include "platform/usb_link.h"

#include <limits>

namespace {

constexpr const char* StartedFormat = "Started \"%s\" for drive %S";
constexpr const char* NoConnectText = "Can't connect to device: ";
constexpr const char* RestartFormat = "Whole test pass #%u complete. Restarting entire operation.";
constexpr const char* BadGeometryFormat =
    "Can't test drive %S: %qu LBNs of %u bytes cannot be tested.";
constexpr const char* StoppedBeforeStartFormat =
    "Stopped while drive %S was being identified: no test was started.";
constexpr const char* NoBuffersText = "TestThread(): Could not allocate the block buffers.";
constexpr const char* BadPassFlagsFormat = "TestThread(): #1 Invalid test pass value = %u.";
constexpr const char* BadPassActionFormat = "TestThread(): #2 Invalid test pass value = %u.";
constexpr const char* ResultFormat = "Result: %s.";

// A block is 128 LBNs of 512 bytes: 64 KiB for every power-of-two LBN size up to 65536.
constexpr uint32_t SectorsPer512ByteBlock = 128;
constexpr uint32_t MinLbnSize = 512;
constexpr uint32_t MaxLbnSize = 65536;
constexpr uint32_t AllPasses = (1u << TestPassCount) - 1;

uint32_t PassFlags(uint32_t pass) {
    switch (pass) {
    case PassWrite:
        return dioWrite | dioNoFatal | dioLockVolume;
    case PassRead:
    case PassCompare:
        return dioRead | dioNoFatal | dioLockVolume;
    case PassQuick:
        return dioRead | dioWrite | dioNoFatal | dioLockVolume;
    default:
        LmInternalF(BadPassFlagsFormat, pass);
    }
}

// One test: the settings, the two block buffers allocated once, the device of the current
// pass and the progress figures.
class TestSweep {
public:
    TestSweep(TestRun& run, basetestinterface& tester, const TickSource& clock)
        : Run(run), Stop(run.Stop()), Places(tester), Runs(Places, &run.Record), Tester(Runs),
          Device(Runs, Stop), QuickDevice(Runs, run.Abandon()), Clock(clock), Progress(clock) {}

    TestEnd Execute();
    // What the test found, for its class.
    EndedTest Ended(TestEnd end) const;
    // What the test found, for its plain answer.
    AnswerFacts Facts(VerdictClass verdict) const;
    // The settings the test ran with.
    const TestSettings& Chosen() const { return Settings; }

private:
    bool Testable() const;
    // Runs the passes of the mask in order, up to the first that does not complete.
    TestEnd RunPasses();
    TestEnd RunPass(uint32_t pass);
    uint32_t CountAt(uint64_t lbn) const;
    AlignedBlock& BufferOf(uint64_t lbn);
    // Moves one block, with the next ones queued behind it. While the device moves them, the
    // write pass makes the patterns ahead and the compare pass checks the block read before; the
    // device commands, marks and reports keep the order of one block after the other.
    RetryingDevice::BlockEnd MoveBlock(uint32_t pass, uint32_t count, uint64_t lbn);
    // Compares the block read last, if it waits for that, then updates the progress with it.
    void CheckReadBlock();
    // The pass's verdict, after its totals; keeps a smaller size it proved.
    void EndComparison();
    // The pass ends before the block at lbn.
    void EndedAt(uint32_t pass, uint64_t lbn);
    // Stop: the pass ends before the block at lbn with its abort report and verdict.
    TestEnd AbortAt(uint32_t pass, uint64_t lbn);
    // The pass moved the LBNs before lbn: its figures for the report.
    void KeepPass(uint32_t pass, uint64_t lbn);
    // After a pass over the whole drive: its speeds, and for a write pass the class it claims.
    void ReportSpeeds(uint32_t pass);

    TestRun& Run;
    const StopRequest& Stop;
    BadPlaces Places;
    // Every message of the test passes through the comparison's runs, which keep them in order.
    CompareRuns Runs;
    basetestinterface& Tester;
    TestSettings Settings;
    uint32_t BlockSectors = 0;
    // One buffer per block queued on the device, block after block in turn: a block's buffer holds
    // its pattern until it is written, or its data until it is compared.
    AlignedBlock IoBuffers[RetryingDevice::QueueLength];
    AlignedBlock Expected;
    // The blocks of the last write pass that could not be written, which its compare pass skips.
    UnwrittenLbns Unwritten;
    // A block read whose comparison and progress update wait for the next transfer.
    bool Unchecked = false;
    uint64_t UncheckedLbn = 0;
    uint32_t UncheckedCount = 0;
    RetryingDevice Device;
    // The quick check's: it puts the user's data back after Stop, so only an abandon halts it.
    RetryingDevice QuickDevice;
    TickSource Clock;
    PassProgress Progress;
    bool Opened = false;
    bool IdentityShown = false;
    // The real size a compare pass proved, when smaller than the claimed one; 0 when none.
    uint64_t RealLbns = 0;
    bool Wraps = false;
    uint32_t EndPass = 0;
    uint64_t EndLbn = 0;
    AnswerFacts QuickFacts;
};

TestEnd TestSweep::Execute() {
    Tester.GetSettings(Settings);
    // A Stop while the front-end identified the drive left the settings without its geometry.
    if (Stop.Raised()) {
        Tester.ShowMessage(MsgLog, SFormat(StoppedBeforeStartFormat, &Settings.DriveText));
        return TestEnd::Aborted;
    }
    Run.KeepSettings(Settings);
    // A test without passes would only restart, never reaching the stop check.
    if ((Settings.PassMask & AllPasses) == 0)
        return TestEnd::Completed;
    if (!Testable()) {
        Tester.ShowMessage(MsgLog, SFormat(BadGeometryFormat, &Settings.DriveText,
                                           Settings.LbnCount, Settings.LbnSize));
        return TestEnd::Refused;
    }
    BlockSectors = SectorsPer512ByteBlock / (Settings.LbnSize / MinLbnSize);
    const size_t blockBytes = static_cast<size_t>(BlockSectors) * Settings.LbnSize;
    for (AlignedBlock& buffer : IoBuffers) {
        buffer = AlignedBlock(blockBytes);
        if (!buffer.Data())
            LmInternal(NoBuffersText);
    }
    Expected = AlignedBlock(blockBytes);
    if (!Expected.Data())
        LmInternal(NoBuffersText);
    TestEnd end = RunPasses();
    for (uint32_t wholePass = 1; end == TestEnd::Completed && Settings.Infinite; ++wholePass) {
        Tester.ShowMessage(MsgLog, SFormat(RestartFormat, wholePass));
        end = RunPasses();
    }
    Device.Close();
    return end;
}

EndedTest TestSweep::Ended(TestEnd end) const {
    return {end, Settings.PassMask, Settings.Infinite != 0, Opened, RealLbns != 0};
}

AnswerFacts TestSweep::Facts(VerdictClass verdict) const {
    AnswerFacts facts = QuickFacts;
    facts.Class = verdict;
    facts.PassMask = Settings.PassMask;
    facts.ClaimedBytes = Settings.LbnCount * Settings.LbnSize;
    if (RealLbns != 0) {
        facts.UsableBytes = RealLbns * Settings.LbnSize;
        facts.Wraps = Wraps;
    }
    if ((Settings.PassMask & (1u << PassQuick)) == 0) {
        facts.BadPlaces = Places.Count();
        facts.BadBytes = Places.Lbns() * Settings.LbnSize;
        facts.OnlyRecovered = Places.OnlyRecovered();
        facts.OnlyWrites = Places.OnlyWrites();
    }
    facts.EndPass = EndPass;
    facts.DoneBytes = EndLbn * Settings.LbnSize;
    return facts;
}

// A device the block loop can sweep: it has LBNs, at least one LBN fits a block, the pattern's
// words divide its LBNs, and every byte offset fits 64 bits (a counterfeit may claim more).
bool TestSweep::Testable() const {
    return Settings.LbnCount > 0 && Settings.LbnSize >= MinLbnSize &&
           Settings.LbnSize <= MaxLbnSize && Settings.LbnSize % 4 == 0 &&
           Settings.LbnCount <= std::numeric_limits<uint64_t>::max() / Settings.LbnSize;
}

TestEnd TestSweep::RunPasses() {
    for (uint32_t pass = 0; pass < TestPassCount; ++pass) {
        if ((Settings.PassMask & (1u << pass)) == 0)
            continue;
        if (const TestEnd end = RunPass(pass); end != TestEnd::Completed)
            return end;
    }
    return TestEnd::Completed;
}

TestEnd TestSweep::RunPass(uint32_t pass) {
    Tester.PassStarted(static_cast<TestPass>(pass));
    Tester.ResetGoodClusters();
    Tester.ShowMessage(MsgLog, SFormat(StartedFormat, PassName(pass), &Settings.DriveText));
    // Which drive this is, once a test: the serial and the port tell two alike apart.
    if (!IdentityShown) {
        IdentityShown = true;
        for (const lString& line : IdentityLines(Settings.Identification))
            Tester.ShowMessage(MsgLog, line);
    }
    const DriveFingerprint expected{Settings.DriveIdentity, Settings.LbnCount, Settings.LbnSize};
    RetryingDevice& device = pass == PassQuick ? QuickDevice : Device;
    // A Stop while the drive is opened leaves it closed; the checks of Stop below end the pass.
    if (device.Open(Settings.DriveName, PassFlags(pass), expected) ==
        RetryingDevice::OpenEnd::Failed) {
        Tester.ShowMessage(MsgLog, lString(NoConnectText) + device.ErrText());
        EndedAt(pass, 0);
        return TestEnd::NoDevice;
    }
    Opened = true;
    if (pass == PassQuick) {
        const TestEnd end = RunQuickCheck(Run, Tester, QuickDevice, Settings, Clock, QuickFacts);
        QuickDevice.Close();
        return end;
    }
    if (pass == PassWrite)
        Unwritten.Clear();
    if (const std::optional<lString> link =
            UsbLinkLine(platform::UsbLinkMbps(Settings.DriveName.CStr())))
        Tester.ShowMessage(MsgLog, *link);
    Run.Speeds.Begin(pass, Settings.LbnCount, Settings.LbnSize);
    Progress.Begin(pass, Settings.LbnCount, Settings.LbnSize);
    Runs.Begin(Settings);
    for (uint64_t lbn = 0; lbn < Settings.LbnCount; lbn += BlockSectors) {
        if (Stop.Raised()) {
            CheckReadBlock();
            return AbortAt(pass, lbn);
        }
        if (MoveBlock(pass, CountAt(lbn), lbn) == RetryingDevice::BlockEnd::Stopped)
            return AbortAt(pass, lbn);
        if (Device.Lost()) {
            EndedAt(pass, lbn);
            KeepPass(pass, lbn);
            Tester.ShowMessage(MsgLog, lString(NoConnectText) + Device.ErrText());
            return TestEnd::NoDevice;
        }
        if (!Unchecked)
            Progress.Update(lbn, Tester);
    }
    CheckReadBlock();
    // Before "Completed", so the pass's totals and verdict stay its last lines.
    ReportSpeeds(pass);
    Progress.Completed(Settings.DriveText, Run.Counters, Tester);
    KeepPass(pass, Settings.LbnCount);
    EndComparison();
    Device.Close();
    return TestEnd::Completed;
}

uint32_t TestSweep::CountAt(uint64_t lbn) const {
    const uint64_t left = Settings.LbnCount - lbn;
    return left < BlockSectors ? static_cast<uint32_t>(left) : BlockSectors;
}

RetryingDevice::BlockEnd TestSweep::MoveBlock(uint32_t pass, uint32_t count, uint64_t lbn) {
    bool write = false;
    switch (pass) {
    case PassWrite:
        write = true;
        break;
    case PassRead:
        break;
    case PassCompare:
        // Frees the buffer of the block before, for the block queued next.
        CheckReadBlock();
        break;
    default:
        LmInternalF(BadPassActionFormat, pass);
    }
    // The first block queues as many as the queue holds; every later one the block whose buffer
    // the block before it has just freed, so the device need not wait for this thread.
    const uint64_t ahead = uint64_t{RetryingDevice::QueueLength - 1} * BlockSectors;
    for (uint64_t queued = lbn == 0 ? 0 : lbn + ahead;
         queued <= lbn + ahead && queued < Settings.LbnCount; queued += BlockSectors) {
        AlignedBlock& buffer = BufferOf(queued);
        if (write)
            StreamPattern(buffer.Data(), queued, CountAt(queued), Settings.LbnSize);
        Device.Begin(write, buffer, CountAt(queued), queued);
    }
    const RetryingDevice::BlockEnd end = Device.Finish();
    if (end != RetryingDevice::BlockEnd::Stopped)
        Run.Speeds.Add(lbn, count, Device.BlockTime());
    if (write && end == RetryingDevice::BlockEnd::Fatal)
        Unwritten.Add(lbn, count);
    if (pass == PassCompare && end == RetryingDevice::BlockEnd::Moved && !Unwritten.Holds(lbn)) {
        Unchecked = true;
        UncheckedLbn = lbn;
        UncheckedCount = count;
    }
    return end;
}

AlignedBlock& TestSweep::BufferOf(uint64_t lbn) {
    return IoBuffers[lbn / BlockSectors % RetryingDevice::QueueLength];
}

void TestSweep::CheckReadBlock() {
    if (!Unchecked)
        return;
    Unchecked = false;
    CompareBlock(Expected.Data(), BufferOf(UncheckedLbn).Data(), UncheckedCount, UncheckedLbn,
                 Settings.LbnSize, Runs);
    Progress.Update(UncheckedLbn, Tester);
}

void TestSweep::EndComparison() {
    Runs.Verdict();
    if (Runs.RealLbns() != 0) {
        RealLbns = Runs.RealLbns();
        Wraps = Runs.Wraps();
    }
}

void TestSweep::EndedAt(uint32_t pass, uint64_t lbn) {
    EndPass = pass;
    EndLbn = lbn;
}

TestEnd TestSweep::AbortAt(uint32_t pass, uint64_t lbn) {
    EndedAt(pass, lbn);
    Progress.Aborted(lbn, Settings.DriveText, Run.Counters, Tester);
    KeepPass(pass, lbn);
    EndComparison();
    return TestEnd::Aborted;
}

void TestSweep::KeepPass(uint32_t pass, uint64_t lbn) {
    Run.Record.AddPass({pass, lbn * Settings.LbnSize, Progress.Seconds()});
}

void TestSweep::ReportSpeeds(uint32_t pass) {
    const SpeedProfile profile = Run.Speeds.Current();
    if (!profile.Complete())
        return;
    const char* verb = pass == PassWrite ? "Writing" : "Reading";
    Tester.ShowMessage(MsgLog, SpeedSummaryLine(verb, profile));
    if (const std::optional<lString> fall = SpeedFallLine(verb, profile))
        Tester.ShowMessage(MsgLog, *fall);
    if (pass == PassWrite && Settings.ClaimedClass != SpeedClass::None)
        Tester.ShowMessage(MsgLog, SpeedClassLine(Settings.ClaimedClass, profile));
}

// What the drive can be trusted to store: what a test proved it stores when less than it claims,
// all of it when the test found nothing wrong, else not known.
std::optional<uint64_t> UsableBytes(const AnswerFacts& facts) {
    if (facts.UsableBytes != 0)
        return facts.UsableBytes;
    if (facts.Class == VerdictClass::Good)
        return facts.ClaimedBytes;
    return std::nullopt;
}

} // namespace

uint32_t TestThread(TestRun& run, basetestinterface& tester, const TickSource& clock) {
    TestSweep sweep(run, tester, clock);
    // This thread makes and checks patterns while the transfer thread keeps the device busy, and
    // must not hold that thread up each time it is woken. The sweep has started the transfer
    // thread by now, so that one keeps the ordinary class.
    platform::WakeWithoutPreempting();
    const TestEnd end = sweep.Execute();
    const VerdictClass verdict = ClassOfTest(sweep.Ended(end), run.Counters);
    tester.ShowMessage(MsgLog, SFormat(ResultFormat, VerdictWord(verdict)));
    const AnswerFacts facts = sweep.Facts(verdict);
    run.KeepAnswer(AnswerOf(facts));
    run.Record.End();
    const std::string report =
        ReportDocument(ReportInputOf(run, sweep.Chosen(), verdict, UsableBytes(facts)));
    const bool written =
        WriteTestReports(sweep.Chosen(), run.Record.Take().Started, report, tester);
    run.KeepReport(report, written);
    run.KeepEnd(end, verdict);
    return 0;
}
