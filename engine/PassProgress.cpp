/*
 * Turns a pass's position and the clock's ticks, hundredths of a second, into the status line and
 * the end-of-pass log lines. Begin resets the per-pass fields; Update, called after each block,
 * recomputes speed and time left and sends MsgStatus; Completed or Aborted then log a summary from
 * the last update's time and speed, followed by the totals that ErrorCounters hold. Line always
 * holds the last line built.
 */
#include "engine/PassProgress.h"

#include "engine/ClusterState.h"
#include "engine/ErrorCounters.h"
#include "engine/Hms.h"
#include "engine/MbFigure.h"
#include "engine/TestPass.h"
#include "engine/basetestinterface.h"
#include "lmlib/SFormat.h"

namespace {

// Hours are printed whole (a 30-hour test shows 30:00:00), so they take a 64-bit directive.
constexpr const char* StatusFormat =
    " %s, %u%%, %qu.%03uMB/s, %qu:%02u:%02u elapsed, %qu:%02u:%02u remaining";
constexpr const char* SummaryFormat = " %qu.%03uMB in %qu:%02u:%02u with %2qu.%03uMB/s";
constexpr const char* CompletedFormat = "Completed \"%s\" for drive %S";
constexpr const char* AbortedFormat = "Aborted \"%s\" for drive %S";
constexpr const char* TestedTotalText = "Tested total";
constexpr const char* WriteTotalsFormat = "Total write errors: Fatal=%qu, Recoverable=%qu";
constexpr const char* ReadTotalsFormat = "Total read errors: Fatal=%qu, Recoverable=%qu";
// The completed form keeps the log's established spelling "Comparsion".
constexpr const char* CompareTotalsFormat =
    "Total errors: Read fatal=%qu, Read recoverable=%qu; "
    "Write fatal=%qu, Write recoverable=%qu; Comparsion=%qu";
constexpr const char* CompareAbortedTotalsFormat =
    "Total errors: Read fatal=%qu, Read recoverable=%qu; Write fatal=%qu, Write recoverable=%qu; "
    "Comparison=%qu";
constexpr const char* UndefinedPassText = "Internal error: Undefined pass type.";

// With 512-byte LBNs the step is 3145728 / 512 = 6144 LBNs.
constexpr uint64_t StatusStepBytes = 3145728; // a status update at least every 3 MiB

// a * b / c with the product in 128 bits, since LBN counts times hundredths of a second outgrow
// 64 bits on drives of petabytes; a quotient past 64 bits shows as the largest figure.
uint64_t MulDiv(uint64_t a, uint64_t b, uint64_t c) {
    // Two 2^40 factors give 2^80, which fits the 128-bit product; only the quotient is clamped.
    const unsigned __int128 q = static_cast<unsigned __int128>(a) * b / c;
    return q > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(q);
}

const char* NameOf(uint32_t pass) {
    const char* name = PassName(pass);
    // A pass PassName does not know prints as empty text.
    return name ? name : "";
}

} // namespace

void PassProgress::Begin(uint32_t pass, uint64_t lbnCount, uint32_t lbnSize) {
    Pass = pass;
    LbnCount = lbnCount;
    LbnSize = lbnSize;
    PassStart = Clock();
    // No percentage matches -1, so the first Update of a pass always sends a line.
    LastPercentage = -1;
    LastLbn = 0;
    LastTime = PassStart;
}

void PassProgress::Update(uint64_t lbn, basetestinterface& tester) {
    // The percentage of LBNs done: LBN 500 of 1000 gives 50.
    const auto pct = static_cast<int32_t>(lbn * 100 / LbnCount);
    // Nothing is sent only while the percentage is unchanged and at most 3 MiB of LBNs have passed
    // since the last line.
    if (pct == LastPercentage && lbn <= LastLbn + StatusStepBytes / LbnSize)
        return;
    LastPercentage = pct;
    LastLbn = lbn;
    const uint32_t now = Clock();
    LastTime = now;
    uint32_t elapsed = now - PassStart;
    if (elapsed == 0)
        elapsed = 1;
    // No ceiling: fast drives show their real speed.
    Speed = MulDiv(lbn * LbnSize, 100, uint64_t{elapsed} << 10);
    // Time left at the rate so far: 250 of 1000 LBNs done in 3000 ticks gives 750 * 3000 / 250 =
    // 9000 ticks, 90 seconds; LBN 0 is taken as 1.
    const uint64_t remaining = MulDiv(LbnCount - lbn, elapsed, lbn ? lbn : 1);
    const MbFigure speed(Speed);
    const Hms spent(elapsed), left(remaining);
    Line =
        SFormat(StatusFormat, NameOf(Pass), static_cast<uint32_t>(pct), speed.Whole, speed.Frac,
                spent.Hours, spent.Minutes, spent.Seconds, left.Hours, left.Minutes, left.Seconds);
    tester.ShowMessage(MsgStatus, Line);
}

void PassProgress::Completed(const lString& driveText, const ErrorCounters& counters,
                             basetestinterface& tester) {
    // Completed counts every LBN of the device; Aborted counts only lbnDone.
    Report(false, LbnCount * LbnSize, driveText, counters, tester);
}

void PassProgress::Aborted(uint64_t lbnDone, const lString& driveText,
                           const ErrorCounters& counters, basetestinterface& tester) {
    Report(true, lbnDone * LbnSize, driveText, counters, tester);
}

void PassProgress::Report(bool aborted, uint64_t sizeBytes, const lString& driveText,
                          const ErrorCounters& counters, basetestinterface& tester) {
    // Bytes become KiB, the unit MbFigure takes.
    const MbFigure size(sizeBytes >> 10);
    const MbFigure speed(Speed);
    // The summary's time ends at the last Update, not now, so it agrees with the speed that update
    // computed.
    const Hms time(LastTime - PassStart);
    Line = SFormat(SummaryFormat, size.Whole, size.Frac, time.Hours, time.Minutes, time.Seconds,
                   speed.Whole, speed.Frac);
    tester.ShowMessage(
        MsgLog, SFormat(aborted ? AbortedFormat : CompletedFormat, NameOf(Pass), &driveText));
    tester.ShowMessage(MsgLog, lString(TestedTotalText) + Line);
    // Line ends up holding the totals line, which StatusLine then returns.
    Line = TotalsLine(Pass, aborted, counters);
    tester.ShowMessage(MsgLog, Line);
}

lString PassProgress::TotalsLine(uint32_t pass, bool aborted, const ErrorCounters& counters) {
    // Write and read passes print only their own two counters; the compare pass prints all five;
    // any other pass gives the internal-error text.
    const auto n = [&counters](ClusterState state) { return counters.Count(state); };
    switch (pass) {
    case PassWrite:
        return SFormat(WriteTotalsFormat, n(ClusterState::WriteFatal),
                       n(ClusterState::WriteRecoverable));
    case PassRead:
        return SFormat(ReadTotalsFormat, n(ClusterState::ReadFatal),
                       n(ClusterState::ReadRecoverable));
    case PassCompare:
        return SFormat(aborted ? CompareAbortedTotalsFormat : CompareTotalsFormat,
                       n(ClusterState::ReadFatal), n(ClusterState::ReadRecoverable),
                       n(ClusterState::WriteFatal), n(ClusterState::WriteRecoverable),
                       n(ClusterState::CompareError));
    default:
        return lString(UndefinedPassText);
    }
}
