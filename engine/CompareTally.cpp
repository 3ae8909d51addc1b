#include "engine/CompareTally.h"

#include "engine/MbFigure.h"
#include "lmlib/SFormat.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

constexpr const char* KeptFormat = "Verdict: %qu of %qu LBNs compared (%S of %S) kept their data";
constexpr const char* WrapFormat =
    "; %S the data of other LBNs: the addresses wrap every %qu LBNs (%S)";
constexpr const char* UnknownWrapFormat =
    "; %S the data of other LBNs: the addresses wrap; the LBNs compared do not tell where";
constexpr const char* OtherLbnsFormat = "; %S the data of other LBNs";
constexpr const char* GoodRangeFormat = ", good data only in LBN = %qu..%qu";
constexpr const char* AmbiguousFormat =
    "; %S the data of other LBNs, which cannot be told apart on a drive of more than 2^32 LBNs";
constexpr const char* LostFromFormat = "; the data is lost from LBN = %qu on: %S back as %s";
constexpr const char* LostFormat = "; %S back as %s";
constexpr const char* ChangedFormat = "; %S a few bits changed";
constexpr const char* CorruptedFormat = "; %S corrupted";

lString Mb(uint64_t lbns, uint32_t lbnSize) {
    const MbFigure figure(lbns * lbnSize >> 10);
    return SFormat("%qu.%03uMB", figure.Whole, figure.Frac);
}

// "1 LBN holds" or "5 LBNs hold".
lString Lbns(uint64_t count, const char* verbOfOne, const char* verbOfMany) {
    return count == 1 ? SFormat("1 LBN %s", verbOfOne) : SFormat("%qu LBNs %s", count, verbOfMany);
}

} // namespace

void CompareTally::Kept(uint64_t first, uint64_t count) {
    if (KeptCount == 0)
        KeptFirst = first;
    LowestWriter = std::min(LowestWriter, first);
    KeptCount += count;
    KeptLast = first + count - 1;
    End = first + count;
}

void CompareTally::Differs(uint64_t first, uint64_t count, const DecodedLbn& decoded) {
    const uint64_t lostBefore = Counts[static_cast<uint32_t>(LbnContent::Zeros)] +
                                Counts[static_cast<uint32_t>(LbnContent::Ones)];
    Counts[static_cast<uint32_t>(decoded.Content)] += count;
    End = first + count;
    switch (decoded.Content) {
    case LbnContent::OtherLbn:
        if (decoded.Ambiguous) {
            AmbiguousCount += count;
            break;
        }
        WrapDistance = std::gcd(WrapDistance, decoded.Source > first ? decoded.Source - first
                                                                     : first - decoded.Source);
        LowestWriter = std::min(LowestWriter, decoded.Source);
        break;
    case LbnContent::Zeros:
    case LbnContent::Ones:
        if (lostBefore == 0)
            LostFirst = first;
        LostLast = first + count - 1;
        break;
    case LbnContent::Changed:
    case LbnContent::Corrupted:
        break;
    }
}

uint64_t CompareTally::DifferingCount() const {
    return std::accumulate(std::begin(Counts), std::end(Counts), uint64_t(0));
}

// Addresses that wrap every P LBNs keep, of all the LBNs P apart, the data of the one written
// last: the one among the drive's top P LBNs. So P divides every distance found, and so their
// greatest common divisor G, and every LBN whose data was read back lies in the top P. G is the
// wrap when every such LBN lies in the top G and not all in the top G / 2, since a shorter period
// divides G and is at most half of it. A pass stopped in the first lap has seen only writers of
// the last lap, which any divisor of G explains as well.
uint64_t CompareTally::ProvenWrap() const {
    if (WrapDistance == 0 || LowestWriter >= LbnCount)
        return 0;
    const uint64_t top = LbnCount - LowestWriter;
    return top <= WrapDistance && top > WrapDistance / 2 ? WrapDistance : 0;
}

// Only a pass that reached the drive's end knows that the loss lasts to it.
bool CompareTally::LostToTheEnd() const {
    const uint64_t lost = Counts[static_cast<uint32_t>(LbnContent::Zeros)] +
                          Counts[static_cast<uint32_t>(LbnContent::Ones)];
    return lost != 0 && End == LbnCount && LostLast + 1 == End && LostLast - LostFirst + 1 == lost;
}

uint64_t CompareTally::RealLbns() const {
    if (const uint64_t wrap = ProvenWrap(); wrap != 0)
        return wrap;
    return LostToTheEnd() ? LostFirst : 0;
}

lString CompareTally::VerdictLine(uint32_t lbnSize) const {
    const uint64_t differing = DifferingCount();
    if (differing == 0)
        return {};
    const auto count = [this](LbnContent content) {
        return Counts[static_cast<uint32_t>(content)];
    };
    const uint64_t compared = KeptCount + differing;
    const lString kept = Mb(KeptCount, lbnSize), all = Mb(compared, lbnSize);
    lString line = SFormat(KeptFormat, KeptCount, compared, &kept, &all);

    const uint64_t wrapped = count(LbnContent::OtherLbn) - AmbiguousCount;
    if (wrapped != 0) {
        const lString lbns = Lbns(wrapped, "holds", "hold");
        if (const uint64_t wrap = ProvenWrap(); wrap != 0) {
            const lString period = Mb(wrap, lbnSize);
            line += SFormat(WrapFormat, &lbns, wrap, &period);
            if (KeptCount != 0 && KeptLast - KeptFirst + 1 == KeptCount)
                line += SFormat(GoodRangeFormat, KeptFirst, KeptLast);
        } else if (LbnCount - LowestWriter <= WrapDistance) {
            line += SFormat(UnknownWrapFormat, &lbns);
        } else {
            line += SFormat(OtherLbnsFormat, &lbns);
        }
    }
    if (AmbiguousCount != 0) {
        const lString lbns = Lbns(AmbiguousCount, "holds", "hold");
        line += SFormat(AmbiguousFormat, &lbns);
    }
    const uint64_t zeros = count(LbnContent::Zeros), ones = count(LbnContent::Ones);
    if (const uint64_t lost = zeros + ones; lost != 0) {
        const char* as = ones == 0 ? "zeros" : zeros == 0 ? "FFh bytes" : "zeros or FFh bytes";
        const lString lbns = Lbns(lost, "reads", "read");
        if (LostToTheEnd())
            line += SFormat(LostFromFormat, LostFirst, &lbns, as);
        else
            line += SFormat(LostFormat, &lbns, as);
    }
    if (const uint64_t changed = count(LbnContent::Changed); changed != 0) {
        const lString lbns = Lbns(changed, "has", "have");
        line += SFormat(ChangedFormat, &lbns);
    }
    if (const uint64_t corrupted = count(LbnContent::Corrupted); corrupted != 0) {
        const lString lbns = Lbns(corrupted, "is", "are");
        line += SFormat(CorruptedFormat, &lbns);
    }
    line += ".";
    return line;
}
