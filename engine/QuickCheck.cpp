#include "engine/QuickCheck.h"

#include "engine/AlignedBlock.h"
#include "engine/CompareDecoder.h"
#include "engine/Hms.h"
#include "engine/KeptUnits.h"
#include "engine/MbFigure.h"
#include "engine/PlainAnswer.h"
#include "engine/QuickCheckPlan.h"
#include "engine/QuickProgress.h"
#include "engine/QuickVerdict.h"
#include "engine/RetryingDevice.h"
#include "engine/StopRequest.h"
#include "engine/TestRun.h"
#include "engine/basetestinterface.h"
#include "lmlib/LmReport.h"
#include "lmlib/SFormat.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr const char* TooSmallFormat =
    "Can't run a quick check on drive %S: its %qu LBNs of %u bytes are less than the 2 MiB the "
    "check needs.";
constexpr const char* PlanFormat =
    "Quick check: %u units of %u bytes, cache flush up to %qu MiB, %s.";
constexpr const char* FirstMiBWrapFormat =
    "The data written at LBN = %qu comes back at LBN = %qu, in the first MiB: the addresses wrap.";
constexpr const char* WrapFoundFormat =
    "The data written at LBN = %qu comes back %qu LBNs further on: the addresses wrap.";
constexpr const char* CacheFormat = "Cache flush: %qu MiB flushed, %s.";
constexpr const char* SingleUnitFormat = "Unit at LBN = %qu %S.";
constexpr const char* UnitRunFormat = "Units at LBN = %qu..%qu (%u units) fail; the first %S.";
constexpr const char* RefineFormat = "Refining between LBN = %qu and LBN = %qu with %u unit(s).";
constexpr const char* RestoredFormat = "Kept data written back to %u unit(s).";
constexpr const char* HeldFormat = "%u unit(s) refused the write-back but still hold their data.";
constexpr const char* NotPutBackFormat = "The kept data could not be put back at LBN = %S.";
// The LBNs named in a line at most; a drive that refuses everything names the rest as a count.
constexpr std::size_t NamedLbns = 8;
constexpr const char* UndoLeftFormat =
    "The data of %u unit(s) is kept in %s; \"drevanta-cli /Drive:%S /Restore\" puts it back.";
constexpr const char* UndoFailedFormat =
    "Can't keep the drive's data in an undo file, so nothing was written: %S";
constexpr const char* UnkeptFormat =
    "%u unit(s) could not be read before writing: they were not written, and fail as units that "
    "cannot be read (first at LBN = %qu).";
constexpr const char* StopWriteBackFormat =
    "Stop: the check ends here; the drive's own data is written back to %u unit(s) first.";
constexpr const char* StopAgainFormat =
    "Stop noted: the drive's own data is being written back, %u unit(s) left, about %u s; "
    "it is not cut short.";
constexpr const char* AbandonedText = "Writing the kept data back was abandoned.";
constexpr const char* NothingWrittenText =
    "None of the units could be written: the check has no verdict beyond the write errors.";
constexpr const char* StoppedAnsweringText =
    "The drive stopped answering: several commands in a row failed, and so did a read of its "
    "first unit, which it had read before. The check has no verdict.";
constexpr const char* VolumeFormat = "The quick check wrote %S and read %S in %qu commands.";
constexpr const char* CompletedFormat = "Completed \"%s\" for drive %S in %qu:%02u:%02u";
constexpr const char* AbortedFormat = "Aborted \"%s\" for drive %S after %qu:%02u:%02u";
constexpr const char* NoConnectText = "Can't connect to device: ";
constexpr const char* StatusFormat = " %s, %S,";
constexpr const char* NoBuffersText = "RunQuickCheck(): Could not allocate the buffers.";

constexpr uint64_t MiB = uint64_t{1} << 20;
// Commands in a row that fail before the check asks whether the drive is still there.
constexpr uint32_t FailuresBeforeProbe = 4;
constexpr uint32_t RefineRoundUnits = 32;

// The refinement stops when its next round would pass this budget. The budget and the costs
// are counted in bytes moved, a command counting as QuickCommandCostBytes, never in measured time:
// a decision taken on the clock or the drive's speed could end two runs of the same drive at
// different rounds and give two verdict lines. 1.2e9 is about a minute at 20 MB/s.
constexpr uint64_t CostBudget = 1200000000;

constexpr uint32_t StatusTicks = 100; // the status line changes at most once a second

enum class Io { Done, Failed, Stopped };

lString Mb(uint64_t bytes) {
    const MbFigure figure(bytes >> 10);
    return SFormat("%qu.%03uMB", figure.Whole, figure.Frac);
}

lString LbnList(const std::vector<uint64_t>& lbns) {
    lString text;
    for (std::size_t i = 0; i < lbns.size() && i < NamedLbns; ++i)
        text = text + (i == 0 ? "" : ", ") + SFormat("%qu", lbns[i]);
    if (lbns.size() > NamedLbns)
        text = text + SFormat(" and %u more", static_cast<uint32_t>(lbns.size() - NamedLbns));
    return text;
}

// Good marks come from the check itself, one per unit once it is judged; the device's own marks
// of every block moved would paint the flushed regions and the wrap check's reads as tested.
class GoodMarksOff {
public:
    explicit GoodMarksOff(RetryingDevice& device) : Device(device) { Device.SetMarkGood(false); }
    ~GoodMarksOff() { Device.SetMarkGood(true); }
    GoodMarksOff(const GoodMarksOff&) = delete;
    GoodMarksOff& operator=(const GoodMarksOff&) = delete;

private:
    RetryingDevice& Device;
};

UndoDrive UndoDriveOf(const TestSettings& settings, RetryingDevice& device) {
    return UndoDrive{settings.DriveName, settings.DriveText,
                     DriveFingerprint{settings.DriveIdentity, settings.LbnCount, settings.LbnSize},
                     device.InquiryText()};
}

class QuickCheck {
public:
    QuickCheck(TestRun& run, basetestinterface& tester, RetryingDevice& device,
               const TestSettings& settings, const TickSource& clock)
        : Run(run), Stop(run.Stop()), Tester(tester), Device(device), Settings(settings),
          Clock(clock), Geometry{settings.LbnCount, settings.LbnSize},
          Keep(settings.QuickDestructive == 0),
          Budget(settings.QuickThorough ? QuickThoroughFlushBytes : QuickFlushBytes),
          Kept(UndoDriveOf(settings, device), settings.LbnSize) {}

    TestEnd Execute();
    // What the check found, for the plain answer.
    void Tell(AnswerFacts& facts) const;

private:
    // The units are written back through the check's own device, with its retries and marks.
    class WriteBackDevice : public UnitDevice {
    public:
        explicit WriteBackDevice(QuickCheck& check) : Check(check) {}
        bool Write(AlignedBlock& block, uint32_t count, uint64_t lbn) override {
            // Given up by the user: the rest stays in the undo file.
            Check.Halted = Check.Halted || Check.Run.Abandon().Raised();
            return Check.Move(true, block, count, lbn) == Io::Done;
        }
        bool Read(AlignedBlock& block, uint32_t count, uint64_t lbn) override {
            return Check.Move(false, block, count, lbn) == Io::Done;
        }

    private:
        QuickCheck& Check;
    };

    // The test ends at Stop; a device halted (the write-back abandoned), gone or refused the undo
    // file takes no more of the test's commands either.
    bool Stopping() const { return Stop.Raised() || Halted || Gone || UndoFailed; }
    Io Move(bool write, AlignedBlock& buffer, uint32_t count, uint64_t lbn);
    // After several commands in a row failed: whether the drive still reads its first unit.
    bool StillAnswers();
    // Keeps the first MiB, which the check never writes but a drive whose addresses wrap may
    // map its top onto.
    void KeepFirstMiB();
    // Reads the first MiB again: what changed there is written back, and this run's words found
    // there prove addresses that wrap.
    void CheckFirstMiB();
    // Reads and keeps the units not kept yet and puts them in the undo file; false when nothing
    // may be written.
    bool KeepUnits(const std::vector<uint64_t>& lbns);
    // The size at which addresses wrap, from the distances noted: checked with the references
    // where they fit on the drive, else the distance itself, which this run's own words proved.
    uint64_t ProvenWrap();
    void Status(const char* phase, const lString& detail, bool force = false);
    // The last status again with the figures of now, once a second: the clock keeps running
    // through a long flush step.
    void Tick();
    uint64_t WorkDone() const { return Written + Read + Commands * QuickCommandCostBytes; }
    // The unit at lbn shows state on the map unless it shows it already.
    void MarkUnit(uint64_t lbn, ClusterState state);
    lString Count(std::size_t done, std::size_t all) const;

    // The wrap check: the size at which the addresses wrap, 0 when none was found.
    uint64_t FindWrap();
    void WriteReferences();
    bool WrapHits(uint64_t size);
    // The least size at which the references come back, from a size they come back at; 0 when
    // they do not.
    uint64_t LeastWrap(uint64_t size);
    // An LBN read back another's words: on a drive whose addresses wrap, they lie a multiple of
    // the real size apart.
    void NoteOtherLbn(uint64_t lbn, uint64_t source);
    // Looks through a flushed block as read for this run's words at another LBN.
    void ScanFlushed(uint64_t lbn, uint32_t count);
    // The verdict of addresses that wrap at wrap LBNs.
    TestEnd WrapVerdict(uint64_t wrap, lString& verdict);
    // The check's phases up to its verdict; None when it was stopped before one.
    TestEnd Judge(const std::vector<uint64_t>& lbns, lString& verdict);
    // Keeps each unit not kept yet, then writes the units in descending order.
    void WriteUnits(const std::vector<uint64_t>& lbns);
    // Whether every attempt to write the unit at lbn failed: it holds nothing of this run.
    bool Unwritten(uint64_t lbn) const;
    UnitResult ReadUnit(uint64_t lbn);
    // Reads the units in write order, a failing one twice, and records what they hold; a unit
    // that could not be written is not read: it fails as one that cannot be written.
    void ReadUnits(const std::vector<uint64_t>& lbns, const char* phase);
    // Flushes one doubling step below what is flushed; false when nothing is left to flush.
    bool FlushStep();
    bool FlushRegion(uint64_t low, uint64_t high);
    bool WatchedFail(const std::vector<uint64_t>& watched);
    CacheFinding DefeatCache(const std::vector<uint64_t>& lbns);
    void Refine(const CacheFinding& cache);
    uint64_t RoundCost(std::size_t units, const CacheFinding& cache) const;
    // Writes the kept data back to every unit written, whatever ended the test; only an abandon
    // or a drive gone cuts it short, and then the undo file is named.
    void PutBack();
    void OnWriteBack(std::size_t done, std::size_t all);
    void LogFailingUnits(const std::vector<UnitResult>& units);
    std::vector<UnitResult> Results() const;
    TestEnd Finish(TestEnd end, const lString& verdict);

    TestRun& Run;
    const StopRequest& Stop;
    basetestinterface& Tester;
    RetryingDevice& Device;
    const TestSettings& Settings;
    const TickSource& Clock;
    const QuickGeometry Geometry;
    const bool Keep;
    const uint64_t Budget;
    uint32_t Salt = 0;
    uint32_t Start = 0;
    uint32_t LastStatus = 0;
    const char* LastPhase = nullptr;
    lString LastDetail;
    // The work the check plans, in the units of QuickProgress.h; it grows with each refinement
    // round and follows what the flush really moved once it is over.
    uint64_t Planned = 0;
    // What the flush adds to the plan.
    uint64_t FlushPlanned = 0;
    // The state each sampled unit shows on the map: marked as it is judged, once per state.
    std::map<uint64_t, ClusterState> Shown;
    AlignedBlock Unit;
    AlignedBlock Flush;
    std::vector<unsigned char> Scratch;
    KeptUnits Kept;
    // Units whose data could not be read to be kept: not written, judged unreadable.
    std::set<uint64_t> Unkept;
    std::map<uint64_t, UnitResult> Found;
    std::map<uint64_t, bool> WriteFailed;
    uint64_t Flushed = 0;
    // The verdict's facts, once the check reached one.
    QuickVerdictFacts Verdict;
    // The greatest common divisor of the distances noted by NoteOtherLbn.
    uint64_t WrapDistance = 0;
    // The first of this run's LBNs found in the first MiB, and where: (written at, found at).
    std::optional<std::pair<uint64_t, uint64_t>> FirstMiBAlias;
    uint64_t Written = 0;
    uint64_t Read = 0;
    uint64_t Commands = 0;
    // The write-back was abandoned while a transfer had not returned: the device is closed and
    // takes no more commands.
    bool Halted = false;
    uint32_t Failures = 0;         // commands in a row that failed
    std::optional<uint64_t> Probe; // an LBN of the first MiB the drive read
    bool Probing = false;
    bool Gone = false;
    bool UndoFailed = false;
    // For the lines that answer a Stop during the write-back.
    uint32_t StopsAnswered = 0;
    uint32_t WriteBackStart = 0;
};

bool QuickCheck::StillAnswers() {
    // The first unit read well at the start; a drive that refuses part of its addresses (a fake
    // that fails past its real size) still reads it, one that went away does not.
    if (!Probe)
        return true;
    Probing = true;
    AlignedBlock block(Geometry.UnitBytes());
    const bool answers =
        block.Data() && Move(false, block, Geometry.UnitLbns(), *Probe) == Io::Done;
    Probing = false;
    return answers;
}

Io QuickCheck::Move(bool write, AlignedBlock& buffer, uint32_t count, uint64_t lbn) {
    if (Halted)
        return Io::Stopped;
    if (Gone)
        return Io::Failed;
    const uint64_t bytes = uint64_t{count} * Geometry.LbnSize;
    (write ? Written : Read) += bytes;
    ++Commands;
    Device.Begin(write, buffer, count, lbn);
    const RetryingDevice::BlockEnd end = Device.Finish();
    Tick();
    switch (end) {
    case RetryingDevice::BlockEnd::Moved:
        Failures = 0;
        return Io::Done;
    case RetryingDevice::BlockEnd::Fatal:
        if (++Failures >= FailuresBeforeProbe && !Probing)
            Gone = !StillAnswers();
        return Io::Failed;
    case RetryingDevice::BlockEnd::Stopped:
        break;
    }
    Halted = true;
    return Io::Stopped;
}

void QuickCheck::Status(const char* phase, const lString& detail, bool force) {
    const uint32_t now = Clock();
    if (!force && phase == LastPhase && now - LastStatus < StatusTicks)
        return;
    LastPhase = phase;
    LastDetail = detail;
    LastStatus = now;
    Tester.ShowMessage(MsgStatus,
                       SFormat(StatusFormat, phase, &detail) +
                           QuickProgressFigures(Planned, WorkDone(), Written + Read, now - Start));
}

void QuickCheck::Tick() {
    if (LastPhase != nullptr && Clock() - LastStatus >= StatusTicks)
        Status(LastPhase, lString(LastDetail), true);
}

void QuickCheck::MarkUnit(uint64_t lbn, ClusterState state) {
    const auto shown = Shown.find(lbn);
    if (shown != Shown.end() && shown->second == state)
        return;
    Shown[lbn] = state;
    Tester.MarkCluster(lbn, Geometry.UnitLbns(), state);
}

lString QuickCheck::Count(std::size_t done, std::size_t all) const {
    return SFormat("%u of %u units", static_cast<uint32_t>(done), static_cast<uint32_t>(all));
}

bool QuickCheck::WrapHits(uint64_t size) {
    for (uint64_t reference : WrapReferenceBytes) {
        const uint64_t lbn = reference / Geometry.LbnSize;
        if (Move(false, Unit, Geometry.UnitLbns(), lbn + size) != Io::Done)
            return false;
        if (Failed(ClassifyUnit(Unit.Data(), lbn, Geometry, Salt, Scratch.data())))
            return false;
    }
    return true;
}

uint64_t QuickCheck::LeastWrap(uint64_t size) {
    // The farther reference read past size must stay on the drive.
    const uint64_t farthest = WrapReferenceBytes[1] / Geometry.LbnSize + Geometry.UnitLbns();
    const uint64_t least = QuickMinBytes / Geometry.LbnSize;
    if (size < least || size > Geometry.LbnCount - std::min(Geometry.LbnCount, farthest) ||
        !WrapHits(size))
        return 0;
    // A hit is a multiple of the real size: the factors 2, 3, 5 and 7 are tried off.
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (uint64_t factor : {2, 3, 5, 7})
            if (size % factor == 0 && size / factor >= least && WrapHits(size / factor)) {
                size /= factor;
                smaller = true;
                break;
            }
    }
    return size;
}

void QuickCheck::WriteReferences() {
    std::vector<uint64_t> references;
    for (uint64_t reference : WrapReferenceBytes)
        references.push_back(reference / Geometry.LbnSize);
    WriteUnits(references);
}

uint64_t QuickCheck::FindWrap() {
    WriteReferences();
    const std::vector<uint64_t> candidates = WrapCandidates(Geometry);
    for (std::size_t i = 0; i < candidates.size() && !Stopping(); ++i) {
        Status("Looking for wrapped addresses", Count(i, candidates.size()));
        if (const uint64_t size = LeastWrap(candidates[i]); size != 0)
            return size;
    }
    return 0;
}

void QuickCheck::NoteOtherLbn(uint64_t lbn, uint64_t source) {
    WrapDistance = std::gcd(WrapDistance, lbn > source ? lbn - source : source - lbn);
    if (lbn < Geometry.LbnOfUnit(Geometry.FirstUnit()) && !FirstMiBAlias)
        FirstMiBAlias = std::make_pair(source, lbn);
}

void QuickCheck::ScanFlushed(uint64_t lbn, uint32_t count) {
    const uint32_t size = Geometry.LbnSize;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* data = Flush.Data() + std::size_t{i} * size;
        // Only this run's words can name an LBN once the salt is off; the user's data cannot.
        std::copy(data, data + size, Scratch.data());
        UnsaltWords(Scratch.data(), size, Salt);
        const DecodedLbn decoded = DecodeLbn(Scratch.data(), lbn + i, size, Geometry.LbnCount);
        if (decoded.Content == LbnContent::OtherLbn && !decoded.Ambiguous)
            NoteOtherLbn(lbn + i, decoded.Source);
    }
}

bool QuickCheck::KeepUnits(const std::vector<uint64_t>& lbns) {
    const std::size_t bytes = Geometry.UnitBytes();
    // Every unit is read before any is written: on a drive whose addresses wrap, a unit written
    // first could otherwise be read back as another's original data.
    for (std::size_t i = 0; i < lbns.size() && !Stopping(); ++i) {
        Status("Keeping the data of the units", Count(i, lbns.size()));
        if (Kept.Holds(lbns[i]) || Unkept.count(lbns[i]) != 0)
            continue;
        if (Move(false, Unit, Geometry.UnitLbns(), lbns[i]) == Io::Done) {
            Kept.Add(lbns[i], Unit.Data(), bytes);
        } else if (!Stopping()) {
            // Not written, since its data could not be kept; it fails as unreadable.
            Unkept.insert(lbns[i]);
            Found[lbns[i]] = UnitResult{lbns[i], UnitState::ReadError, lbns[i]};
        }
    }
    lString error;
    if (!Kept.Commit(error)) {
        Tester.ShowMessage(MsgLog, SFormat(UndoFailedFormat, &error));
        UndoFailed = true;
    }
    // Set before Stop is looked at again: a signal that finds it clear may end the program, and
    // then nothing of this run has been written yet.
    Run.HoldKeptData(true);
    return !Stopping();
}

void QuickCheck::WriteUnits(const std::vector<uint64_t>& lbns) {
    const uint32_t count = Geometry.UnitLbns();
    if (Keep && !KeepUnits(lbns))
        return;
    for (std::size_t i = lbns.size(); i-- > 0 && !Stopping();) {
        if (Unkept.count(lbns[i]) != 0)
            continue;
        Status("Writing the units", Count(lbns.size() - i, lbns.size()));
        FillSaltedPattern(Unit.Data(), lbns[i], count, Geometry.LbnSize, Salt);
        // A write that failed or did not return may still have reached the drive.
        Kept.Touched(lbns[i]);
        WriteFailed[lbns[i]] = Move(true, Unit, count, lbns[i]) == Io::Failed;
    }
}

void QuickCheck::KeepFirstMiB() {
    const uint32_t unitLbns = Geometry.UnitLbns();
    const uint64_t end = Geometry.LbnOfUnit(Geometry.FirstUnit());
    const uint64_t blockLbns =
        std::max<uint64_t>(unitLbns, QuickFlushBlockBytes / Geometry.LbnSize);
    for (uint64_t lbn = 0; lbn < end && !Stopping(); lbn += blockLbns) {
        const auto count = static_cast<uint32_t>(std::min(blockLbns, end - lbn));
        if (Move(false, Flush, count, lbn) != Io::Done)
            continue;
        if (!Probe)
            Probe = lbn;
        for (uint32_t i = 0; i < count; i += unitLbns)
            Kept.Add(lbn + i, Flush.Data() + std::size_t{i} * Geometry.LbnSize,
                     Geometry.UnitBytes());
    }
}

void QuickCheck::CheckFirstMiB() {
    const uint32_t unitLbns = Geometry.UnitLbns();
    const uint64_t end = Geometry.LbnOfUnit(Geometry.FirstUnit());
    const uint64_t blockLbns =
        std::max<uint64_t>(unitLbns, QuickFlushBlockBytes / Geometry.LbnSize);
    for (uint64_t lbn = 0; lbn < end && !Halted && !Gone; lbn += blockLbns) {
        const auto count = static_cast<uint32_t>(std::min(blockLbns, end - lbn));
        if (Move(false, Flush, count, lbn) != Io::Done)
            continue;
        ScanFlushed(lbn, count);
        for (uint32_t i = 0; i < count; i += unitLbns) {
            const std::vector<unsigned char>* kept = Kept.Data(lbn + i);
            const unsigned char* now = Flush.Data() + std::size_t{i} * Geometry.LbnSize;
            if (kept && !std::equal(kept->begin(), kept->end(), now))
                Kept.Touched(lbn + i);
        }
    }
}

uint64_t QuickCheck::ProvenWrap() {
    WriteReferences();
    if (Stopping())
        return 0;
    if (const uint64_t wrap = LeastWrap(WrapDistance); wrap != 0)
        return wrap;
    // Too close to the end for the references to be read past it: only the first MiB can be
    // reached there, and this run's words found in it are the proof.
    const uint64_t farthest = WrapReferenceBytes[1] / Geometry.LbnSize + Geometry.UnitLbns();
    if (!FirstMiBAlias || WrapDistance + farthest <= Geometry.LbnCount)
        return 0;
    Tester.ShowMessage(MsgLog,
                       SFormat(FirstMiBWrapFormat, FirstMiBAlias->first, FirstMiBAlias->second));
    return WrapDistance;
}

bool QuickCheck::Unwritten(uint64_t lbn) const {
    const auto failed = WriteFailed.find(lbn);
    return failed != WriteFailed.end() && failed->second;
}

UnitResult QuickCheck::ReadUnit(uint64_t lbn) {
    if (Unwritten(lbn))
        return UnitResult{lbn, UnitState::WriteError, lbn};
    if (Move(false, Unit, Geometry.UnitLbns(), lbn) == Io::Done)
        return ClassifyUnit(Unit.Data(), lbn, Geometry, Salt, Scratch.data());
    return UnitResult{lbn, UnitState::ReadError, lbn};
}

void QuickCheck::ReadUnits(const std::vector<uint64_t>& lbns, const char* phase) {
    for (std::size_t i = lbns.size(); i-- > 0 && !Stopping();) {
        if (Unkept.count(lbns[i]) != 0)
            continue;
        Status(phase, Count(lbns.size() - i, lbns.size()));
        UnitResult result = ReadUnit(lbns[i]);
        // Content is read twice; a read error already had every attempt, and on a drive that
        // stalls each of them waits out the time-out.
        if (Failed(result) && result.State != UnitState::WriteError &&
            result.State != UnitState::ReadError && !Stopping())
            result = ReadUnit(lbns[i]);
        if (Stopping())
            return;
        if (result.State == UnitState::OtherLbn)
            NoteOtherLbn(result.FirstBadLbn, result.Source);
        Found[lbns[i]] = result;
        // A unit that could not be written keeps the write error it was marked with.
        if (result.State != UnitState::WriteError)
            MarkUnit(lbns[i], Failed(result) ? ClusterState::CompareError : ClusterState::Good);
    }
}

bool QuickCheck::FlushRegion(uint64_t low, uint64_t high) {
    const uint32_t blockLbns = std::max<uint32_t>(1, QuickFlushBlockBytes / Geometry.LbnSize);
    // Every unit written so far: the sample, the refinement's and the wrap references.
    std::vector<uint64_t> units;
    units.reserve(WriteFailed.size());
    for (const auto& written : WriteFailed)
        units.push_back(written.first);
    for (uint64_t top = high; top > low && !Stopping();) {
        const LbnRange block = FlushBlockBelow(top, low, blockLbns, Geometry.UnitLbns(), units);
        top = block.Lbn;
        const uint64_t lbn = block.Lbn;
        const uint32_t count = block.Count;
        if (count == 0)
            continue;
        if (Keep) {
            // The region is read and written back unchanged; a block that cannot be read is not
            // written.
            if (Move(false, Flush, count, lbn) == Io::Done) {
                ScanFlushed(lbn, count);
                Move(true, Flush, count, lbn);
            }
        } else {
            // This run's own words, so the units inside the region keep what they should hold.
            FillSaltedPattern(Flush.Data(), lbn, count, Geometry.LbnSize, Salt);
            Move(true, Flush, count, lbn);
        }
    }
    return !Stopping();
}

bool QuickCheck::FlushStep() {
    const uint32_t size = Geometry.LbnSize;
    const uint64_t flushedLbns = Flushed / size;
    const uint64_t lowest = (QuickKeptBytes + size - 1) / size; // the kept MiB stays untouched
    if (Geometry.LbnCount <= lowest + flushedLbns)
        return false;
    const uint64_t high = Geometry.LbnCount - flushedLbns;
    const uint64_t step = (Flushed == 0 ? QuickFirstFlushBytes : Flushed) / size;
    const uint64_t low = high - std::min(high - lowest, step);
    Status("Flushing the cache", SFormat("%qu MiB", (Flushed + (high - low) * size) / MiB), true);
    if (!FlushRegion(low, high))
        return false;
    Flushed += (high - low) * size;
    return true;
}

bool QuickCheck::WatchedFail(const std::vector<uint64_t>& watched) {
    for (uint64_t lbn : watched) {
        if (Stopping())
            return false;
        if (Failed(ReadUnit(lbn)))
            return true;
    }
    return false;
}

CacheFinding QuickCheck::DefeatCache(const std::vector<uint64_t>& lbns) {
    // The units written first: the highest ones.
    const std::size_t first = lbns.size() > QuickWatchedUnits ? lbns.size() - QuickWatchedUnits : 0;
    const std::vector<uint64_t> watched(lbns.begin() + static_cast<std::ptrdiff_t>(first),
                                        lbns.end());
    CacheFinding cache;
    bool failed = false;
    for (uint64_t lbn : watched)
        if (const auto unit = Found.find(lbn); unit != Found.end())
            failed = failed || Failed(unit->second);
    uint64_t before = 0;
    if (failed) {
        cache.Seen = CacheFinding::None;
        FlushStep();
    }
    while (cache.Seen != CacheFinding::None && Flushed < Budget && !Stopping()) {
        before = Flushed;
        if (!FlushStep())
            break;
        if (WatchedFail(watched)) {
            cache.Seen = CacheFinding::Between;
            cache.LowBytes = before;
            cache.HighBytes = Flushed;
            // One step more, past the budget if need be, pushes out what a cache of that size
            // still held.
            cache.BudgetFilled = !FlushStep();
            break;
        }
    }
    if (cache.Seen == CacheFinding::NotMeasured) {
        cache.Seen = CacheFinding::NotSeen;
        cache.HighBytes = Flushed;
    }
    const char* seen = cache.Seen == CacheFinding::None      ? "the units failed before it"
                       : cache.Seen == CacheFinding::Between ? "the units failed after it"
                                                             : "the units still hold their data";
    Tester.ShowMessage(MsgLog, SFormat(CacheFormat, Flushed / MiB, seen));
    return cache;
}

uint64_t QuickCheck::RoundCost(std::size_t units, const CacheFinding& cache) const {
    // Keeping, writing, reading and writing back each unit; the flush again when a cache was seen.
    const uint64_t unitMoves = Keep ? 4 : 2;
    uint64_t cost = units * unitMoves * (Geometry.UnitBytes() + QuickCommandCostBytes);
    if (cache.Seen == CacheFinding::Between) {
        const uint64_t flushMoves = Keep ? 2 : 1;
        const uint64_t blocks = (Flushed + QuickFlushBlockBytes - 1) / QuickFlushBlockBytes;
        cost += flushMoves * (Flushed + blocks * QuickCommandCostBytes);
    }
    return cost;
}

void QuickCheck::Refine(const CacheFinding& cache) {
    for (;;) {
        const std::vector<UnitResult> units = Results();
        const QuickFindings findings = JudgeUnits(units);
        // A single failing unit is a bad spot, not a boundary to refine.
        if (!findings.Bounded(units) || findings.Failing < 2 || findings.LastGood == units.size() ||
            Stopping())
            return;
        const uint64_t low = units[findings.LastGood].Lbn;
        const uint64_t high = units[findings.Boundary].Lbn;
        const std::vector<uint64_t> lbns = RefineUnits(low, high, Geometry, RefineRoundUnits);
        const uint64_t spent = WorkDone();
        if (lbns.empty() || spent + RoundCost(lbns.size(), cache) > CostBudget)
            return;
        Tester.ShowMessage(MsgLog,
                           SFormat(RefineFormat, low, high, static_cast<uint32_t>(lbns.size())));
        Planned += RoundCost(lbns.size(), cache);
        WriteUnits(lbns);
        if (cache.Seen == CacheFinding::Between) {
            // The same regions again: at least as much as pushed the units out before.
            const uint64_t flushed = Flushed;
            Flushed = 0;
            while (Flushed < flushed && FlushStep()) {
            }
            Flushed = std::max(Flushed, flushed);
        }
        ReadUnits(lbns, "Refining the boundary");
    }
}

void QuickCheck::OnWriteBack(std::size_t done, std::size_t all) {
    const auto left = static_cast<uint32_t>(all - done);
    Status("Writing the kept data back",
           SFormat("%u of %u units", static_cast<uint32_t>(done), static_cast<uint32_t>(all)));
    const uint32_t stops = Stop.Times();
    if (stops == StopsAnswered)
        return;
    if (StopsAnswered == 0 && done == 0) {
        Tester.ShowMessage(MsgLog, SFormat(StopWriteBackFormat, left));
    } else {
        // The time per unit so far; one tick is 10 ms.
        const uint64_t spent = Clock() - WriteBackStart;
        const uint64_t perUnit = done == 0 ? 0 : spent / done;
        const auto seconds = static_cast<uint32_t>((perUnit * left + 99) / 100);
        Tester.ShowMessage(MsgLog, SFormat(StopAgainFormat, left, seconds));
    }
    StopsAnswered = stops;
}

void QuickCheck::PutBack() {
    CheckFirstMiB();
    const std::size_t pending = Kept.Pending();
    if (!Halted && !Gone) {
        WriteBackStart = Clock();
        WriteBackDevice device(*this);
        const KeptUnits::Outcome outcome = Kept.WriteBack(
            device, [this](std::size_t done, std::size_t all) { OnWriteBack(done, all); });
        if (pending != 0)
            Tester.ShowMessage(MsgLog, SFormat(RestoredFormat, outcome.Verified));
        if (outcome.Held != 0)
            Tester.ShowMessage(MsgLog, SFormat(HeldFormat, outcome.Held));
        if (!outcome.NotPutBack.empty()) {
            const lString lbns = LbnList(outcome.NotPutBack);
            Tester.ShowMessage(MsgLog, SFormat(NotPutBackFormat, &lbns));
        }
    }
    if (Halted)
        Tester.ShowMessage(MsgLog, lString(AbandonedText));
    if (Kept.UndoLeft() && Kept.Pending() != 0)
        Tester.ShowMessage(MsgLog, SFormat(UndoLeftFormat, static_cast<uint32_t>(Kept.Pending()),
                                           Kept.UndoPath().c_str(), &Settings.DriveName));
    Run.HoldKeptData(false);
}

std::vector<UnitResult> QuickCheck::Results() const {
    std::vector<UnitResult> units;
    units.reserve(Found.size());
    for (const auto& entry : Found)
        units.push_back(entry.second);
    return units;
}

void QuickCheck::LogFailingUnits(const std::vector<UnitResult>& units) {
    for (std::size_t i = 0; i < units.size();) {
        std::size_t end = i + 1;
        if (!Failed(units[i])) {
            i = end;
            continue;
        }
        while (end < units.size() && units[end].State == units[i].State)
            ++end;
        const lString text = UnitStateText(units[i]);
        if (const std::optional<ErrorRun> run =
                UnitRun(units[i], units[end - 1].Lbn, Geometry.UnitLbns()))
            Run.Record.AddRun(*run);
        if (end - i == 1)
            Tester.ShowMessage(MsgLog, SFormat(SingleUnitFormat, units[i].Lbn, &text));
        else
            Tester.ShowMessage(MsgLog, SFormat(UnitRunFormat, units[i].Lbn, units[end - 1].Lbn,
                                               static_cast<uint32_t>(end - i), &text));
        i = end;
    }
}

TestEnd QuickCheck::Finish(TestEnd end, const lString& verdict) {
    const lString written = Mb(Written);
    const lString read = Mb(Read);
    Tester.ShowMessage(MsgLog, SFormat(VolumeFormat, &written, &read, Commands));
    if (verdict.Length() != 0)
        Tester.ShowMessage(MsgVerdict, verdict);
    const uint32_t ticks = Clock() - Start;
    Run.Record.AddPass({PassQuick, Written + Read, ticks / 100.0});
    const Hms spent(ticks);
    Tester.ShowMessage(MsgLog, SFormat(end == TestEnd::Aborted ? AbortedFormat : CompletedFormat,
                                       PassName(PassQuick), &Settings.DriveText, spent.Hours,
                                       spent.Minutes, spent.Seconds));
    return end;
}

TestEnd QuickCheck::WrapVerdict(uint64_t wrap, lString& verdict) {
    const uint64_t reference = WrapReferenceBytes[0] / Geometry.LbnSize;
    if (reference + wrap < Geometry.LbnCount)
        Tester.ShowMessage(MsgLog, SFormat(WrapFoundFormat, reference, wrap));
    for (uint64_t bytes : WrapReferenceBytes)
        Tester.MarkCluster(bytes / Geometry.LbnSize, Geometry.UnitLbns(), ClusterState::Good);
    if (reference + wrap < Geometry.LbnCount)
        Tester.MarkCluster(reference + wrap, Geometry.UnitLbns(), ClusterState::CompareError);
    for (const auto& [lbn, unit] : Found)
        MarkUnit(lbn,
                 Failed(unit) || lbn >= wrap ? ClusterState::CompareError : ClusterState::Good);
    QuickVerdictFacts facts;
    facts.Fake = true;
    facts.UsableBytes = wrap * Geometry.LbnSize;
    facts.HasLastGood = facts.HasFirstBad = true;
    facts.LastGoodLbn = wrap - 1;
    facts.FirstBadLbn = wrap;
    facts.WrapLbns = wrap;
    verdict = QuickVerdictLine(facts);
    Verdict = facts;
    return TestEnd::Counterfeit;
}

TestEnd QuickCheck::Judge(const std::vector<uint64_t>& lbns, lString& verdict) {
    if (const uint64_t wrap = FindWrap(); wrap != 0 && !Stopping())
        return WrapVerdict(wrap, verdict);
    CacheFinding cache;
    if (!Stopping()) {
        WriteUnits(lbns);
        ReadUnits(lbns, "Reading the units");
        // The top of a drive that claims a little more than it stores wraps onto the first MiB;
        // no flush can add to that proof.
        CheckFirstMiB();
        if (FirstMiBAlias && !Stopping())
            if (const uint64_t wrap = ProvenWrap(); wrap != 0 && !Stopping())
                return WrapVerdict(wrap, verdict);
    }
    // A drive that takes no write would only add the flush's failed writes and a verdict on
    // data it never held.
    if (!Stopping() && !Found.empty() &&
        std::all_of(Found.begin(), Found.end(),
                    [this](const auto& unit) { return Unwritten(unit.first); })) {
        Tester.ShowMessage(MsgLog, lString(NothingWrittenText));
        return TestEnd::NothingWritten;
    }
    if (!Stopping()) {
        const uint64_t before = WorkDone();
        cache = DefeatCache(lbns);
        // A flush cut short leaves less to do; one that moved more than planned leaves the plan
        // as it is, so the share shown never goes back.
        const uint64_t flushed = WorkDone() - before;
        if (flushed < FlushPlanned)
            Planned -= std::min(Planned, FlushPlanned - flushed);
    }
    if (!Stopping()) {
        // A unit that failed stays failed; reading it again could only wait on one that stalls.
        std::vector<uint64_t> kept;
        for (uint64_t lbn : lbns)
            if (const auto unit = Found.find(lbn); unit == Found.end() || !Failed(unit->second))
                kept.push_back(lbn);
        ReadUnits(kept, "Reading the units again");
    }
    // Addresses that wrap at a size the wrap check does not try still show: units and flushed
    // blocks that hold the words of LBNs a multiple of the real size away.
    if (WrapDistance != 0 && !Stopping())
        if (const uint64_t wrap = ProvenWrap(); wrap != 0 && !Stopping())
            return WrapVerdict(wrap, verdict);
    if (!Stopping())
        Refine(cache);
    if (Stopping())
        return TestEnd::None;

    std::vector<UnitResult> units = Results();
    const QuickFindings findings = JudgeUnits(units);
    for (const UnitResult& unit : units)
        if (unit.State != UnitState::WriteError)
            MarkUnit(unit.Lbn, Failed(unit) ? ClusterState::CompareError : ClusterState::Good);
    LogFailingUnits(units);
    if (!Unkept.empty())
        Tester.ShowMessage(
            MsgLog, SFormat(UnkeptFormat, static_cast<uint32_t>(Unkept.size()), *Unkept.begin()));
    Verdict = FactsOf(units, findings, Geometry, cache);
    verdict = QuickVerdictLine(Verdict);
    return QuickVerdictEnd(Verdict);
}

TestEnd QuickCheck::Execute() {
    if (!Geometry.Sampleable()) {
        Tester.ShowMessage(MsgLog, SFormat(TooSmallFormat, &Settings.DriveText, Settings.LbnCount,
                                           Settings.LbnSize));
        return TestEnd::Refused;
    }
    const GoodMarksOff marks(Device);
    Start = Clock();
    Unit = AlignedBlock(Geometry.UnitBytes());
    Flush = AlignedBlock(std::max<std::size_t>(QuickFlushBlockBytes, Geometry.UnitBytes()));
    if (!Unit.Data() || !Flush.Data())
        LmInternal(NoBuffersText);
    Scratch.resize(Geometry.UnitBytes());
    // Drawn anew for every run: data an earlier run left behind never passes as this run's.
    std::random_device entropy;
    while (Salt == 0)
        Salt = entropy();

    const std::vector<uint64_t> lbns = QuickPositions(Geometry);
    const std::size_t candidates = WrapCandidates(Geometry).size();
    Planned = QuickPlannedWork(Geometry, lbns.size(), candidates, Budget, Keep);
    FlushPlanned = Planned - QuickPlannedWork(Geometry, lbns.size(), candidates, 0, Keep);
    Tester.ShowMessage(MsgLog,
                       SFormat(PlanFormat, static_cast<uint32_t>(lbns.size()),
                               static_cast<uint32_t>(Geometry.UnitBytes()), Budget / MiB,
                               Keep ? "the drive's data kept" : "the drive's data not kept"));
    // The first MiB is kept even when the units are not: it holds the partition table.
    Status("Keeping the data", lString("the first MiB"), true);
    KeepFirstMiB();
    lString verdict;
    TestEnd end = TestEnd::None;
    if (KeepUnits({}))
        end = Judge(lbns, verdict);
    PutBack();
    if (Gone) {
        Tester.ShowMessage(MsgLog, lString(StoppedAnsweringText));
        return Finish(TestEnd::StoppedAnswering, lString());
    }
    if (UndoFailed)
        return Finish(TestEnd::Refused, lString());
    // A Stop during the write-back leaves a verdict already reached as it is.
    if (end == TestEnd::None || Halted)
        return Finish(TestEnd::Aborted, lString());
    return Finish(end, verdict);
}

void QuickCheck::Tell(AnswerFacts& facts) const {
    facts.UnitsChecked = Verdict.Checked;
    facts.UnitsFailed = Verdict.Scattered;
    facts.WrittenBytes = Written;
    facts.CacheMayHide = Verdict.Cache.BudgetFilled;
    if (Verdict.Fake) {
        facts.UsableBytes = Verdict.UsableBytes;
        facts.Wraps = Verdict.WrapLbns != 0;
    }
}

} // namespace

TestEnd RunQuickCheck(TestRun& run, basetestinterface& tester, RetryingDevice& device,
                      const TestSettings& settings, const TickSource& clock, AnswerFacts& facts) {
    QuickCheck check(run, tester, device, settings, clock);
    const TestEnd end = check.Execute();
    check.Tell(facts);
    if (device.Lost()) {
        tester.ShowMessage(MsgLog, lString(NoConnectText) + device.ErrText());
        return TestEnd::NoDevice;
    }
    return end;
}
