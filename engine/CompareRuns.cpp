/*
 * Groups a compare pass's differing LBNs into runs, feeding every LBN's result into Tally on the
 * way. Differs decodes each LBN and either extends the open run silently or closes it, sends the
 * single-LBN line and opens a new run. Continue lets the caller take whole stretches into the run
 * without decoding. Close sends the record entry and summary line. Kept, transfer marks, most
 * messages and Verdict all call Close first, so a run's lines always go out before anything that
 * follows it.
 */
#include "engine/CompareRuns.h"

#include "engine/TestPattern.h"
#include "lmlib/SFormat.h"

#include <cstddef>

namespace {

constexpr const char* DataErrorFormat =
    "Error in data at LBN = %qu (Off: %Xh): expected %08Xh, encountered %08Xh.";
constexpr const char* RunFormat = "Error in data at LBN = %qu..%qu (%qu LBNs): %S";
constexpr const char* SourceFormat = "they hold the data of LBN = %qu..%qu.";

// Close sends unambiguous OtherLbn runs through SourceFormat, so this OtherLbn text is only
// reached for ambiguous ones.
const char* ContentText(LbnContent content) {
    switch (content) {
    case LbnContent::OtherLbn:
        return "they hold the data of other LBNs, which cannot be told apart on a drive of more "
               "than 2^32 LBNs.";
    case LbnContent::Zeros:
        return "they read back as zeros.";
    case LbnContent::Ones:
        return "they read back as FFh bytes.";
    case LbnContent::Changed:
        return "the data is changed in a few bits.";
    case LbnContent::Corrupted:
        break;
    }
    return "the data is corrupted.";
}

} // namespace

void CompareRuns::Begin(const TestSettings& settings) {
    LbnCount = settings.LbnCount;
    LbnSize = settings.LbnSize;
    AllErrorLines = settings.AllErrorLines != 0;
    RunOpen = false;
    // A fresh tally over the new LbnCount, so nothing counted in the previous pass leaks into this
    // verdict.
    Tally = CompareTally(LbnCount);
}

void CompareRuns::Kept(uint64_t first, uint32_t count) {
    // An LBN that compared equal breaks adjacency, so the open run's lines go out before the tally
    // takes these.
    Close();
    Tally.Kept(first, count);
}

uint32_t CompareRuns::Continue(const void* data, uint64_t lbn, uint32_t count) {
    const DecodedLbn& first = Current.FirstContent;
    // Ambiguous sources and damaged data predict nothing: those LBNs are decoded one by one.
    if (!RunOpen || AllErrorLines || lbn != Current.Last + 1 || first.Ambiguous)
        return 0;
    DecodedLbn next = first;
    // The distance to the source is kept along the run: a run that began at LBN 1000 holding LBN
    // 200 predicts LBN 205 for LBN 1005.
    next.Source = first.Source + (lbn - Current.First);
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t n = 0;
    if (first.Content == LbnContent::OtherLbn) {
        // Sources stay on the drive, as the decoder's do.
        if (next.Source >= LbnCount)
            return 0;
        // With LbnCount 100, Source 98 and count 5, only 2 are checked, so no predicted source
        // passes the drive's end.
        if (LbnCount - next.Source < count)
            count = static_cast<uint32_t>(LbnCount - next.Source);
        n = LbnsHoldingPattern(bytes, next.Source, count, LbnSize);
    } else {
        // Zeros and Ones are checked LBN by LBN; HoldsContent is false for Changed and Corrupted,
        // so n stays 0 and those LBNs go through Differs.
        while (n < count && HoldsContent(bytes + static_cast<size_t>(n) * LbnSize, LbnSize, next))
            ++n;
    }
    if (n != 0) {
        Tally.Differs(lbn, n, next);
        Current.Last = lbn + n - 1;
    }
    return n;
}

void CompareRuns::Differs(const DifferingWord& word, const void* data) {
    // Every LBN is decoded and tallied, whether or not it continues the run.
    const DecodedLbn decoded = DecodeLbn(data, word.Lbn, LbnSize, LbnCount);
    Tally.Differs(word.Lbn, 1, decoded);
    const DecodedLbn& first = Current.FirstContent;
    // Ambiguous sources are not compared: which of their LBNs is meant cannot be known.
    const bool continues = RunOpen && !AllErrorLines && word.Lbn == Current.Last + 1 &&
                           decoded.Content == first.Content &&
                           decoded.Ambiguous == first.Ambiguous &&
                           (decoded.Content != LbnContent::OtherLbn || decoded.Ambiguous ||
                            decoded.Source - word.Lbn == first.Source - Current.First);
    // The distance test relies on unsigned wraparound: LBN 1000 holding 200 and LBN 1001 holding
    // 201 give the same difference even though both are "negative".
    if (continues) {
        Current.Last = word.Lbn;
        return;
    }
    Close();
    Owner.ShowMessage(MsgError,
                      SFormat(DataErrorFormat, word.Lbn, word.Offset, word.Expected, word.Found));
    Current = {word.Lbn, word.Lbn, decoded};
    RunOpen = true;
}

void CompareRuns::Close() {
    if (!RunOpen)
        return;
    RunOpen = false;
    const DecodedLbn& first = Current.FirstContent;
    // The record takes every run, single-LBN ones included, before the early return below.
    if (Record)
        Record->AddRun(ContentRun(Current.First, Current.Last, first));
    // A run of one LBN already had its full line from Differs.
    if (Current.Last == Current.First)
        return;
    // A run from LBN 1000 to 1009 whose first LBN holds LBN 200 names LBN = 200..209.
    const lString what =
        first.Content == LbnContent::OtherLbn && !first.Ambiguous
            ? SFormat(SourceFormat, first.Source, first.Source + (Current.Last - Current.First))
            : lString(ContentText(first.Content));
    Owner.ShowMessage(MsgError, SFormat(RunFormat, Current.First, Current.Last,
                                        Current.Last - Current.First + 1, &what));
}

void CompareRuns::NoteTransferError(uint64_t lbn, uint32_t count, ClusterState state) {
    const std::optional<ErrorClass> transfer = TransferErrorClass(state);
    // Marks that name no transfer error pass on without closing the run.
    if (!transfer)
        return;
    // The line of the failed transfer follows: the open run's lines go first, as does its record.
    Close();
    if (Record)
        Record->AddRun({lbn, lbn + count - 1, *transfer, std::nullopt});
}

void CompareRuns::Verdict() {
    // Closing first puts the last run's line before the verdict.
    Close();
    if (const lString line = Tally.VerdictLine(LbnSize); line.Length() != 0)
        Owner.ShowMessage(MsgVerdict, line);
}

void CompareRuns::ShowMessage(MessageKind kind, lString text) {
    // Status and error-count messages leave the run open, so a run may span them.
    if (kind != MsgStatus && kind != MsgErrorCount)
        Close();
    Owner.ShowMessage(kind, text);
}
