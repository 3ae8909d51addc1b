/*
 * Judges the quick check's sampled units and turns the judgment into verdict facts and text. Units
 * are written with FillSaltedPattern, and each unit read back goes through ClassifyUnit, which
 * names what its first wrong LBN holds. JudgeUnits walks the ascending results from the top to
 * place the boundary and count scattered failures. RefineUnits proposes units between the last
 * good and first bad unit for another round. FactsOf reduces the findings to QuickVerdictFacts,
 * from which QuickVerdictLine and QuickVerdictEnd derive the log line and how the test ends.
 */
#include "engine/QuickVerdict.h"

#include "engine/CompareDecoder.h"
#include "engine/MbFigure.h"
#include "engine/TestPattern.h"
#include "lmlib/SFormat.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* VerdictFormat =
    "Verdict: %s, %S usable, last good LBN = %S, first bad LBN = %S%S, %S, %S%s.";
constexpr const char* FailingFormat =
    "Verdict: failing, %qu of %qu units (%qu.%qu %%) did not keep their data, first bad LBN = "
    "%S, %S%s.";
constexpr const char* WrapFormat = ", the addresses wrap every %qu LBNs";
constexpr const char* FullTestAdvice = "; run the full test to be sure";
// Shifting by 20 gives whole MiB, rounded down: 5,767,168 bytes (5.5 MiB) prints as 5.
constexpr uint32_t MiBShift = 20;

lString LbnText(bool known, uint64_t lbn) {
    return known ? SFormat("%qu", lbn) : lString("none");
}

lString CacheText(const CacheFinding& cache) {
    switch (cache.Seen) {
    case CacheFinding::NotMeasured:
        break;
    case CacheFinding::None:
        return lString("no cache");
    case CacheFinding::Between:
        return SFormat("a cache of %qu to %qu MiB", cache.LowBytes >> MiBShift,
                       cache.HighBytes >> MiBShift);
    case CacheFinding::NotSeen:
        return SFormat("no fake cache up to %qu MiB", cache.HighBytes >> MiBShift);
    }
    return lString("cache not measured");
}

} // namespace

// XOR is its own inverse, so one call both salts and unsalts. Bytes go one at a time, low salt
// byte first: salt 0x11223344 XORs each group of four with 44h, 33h, 22h, 11h. A tail of fewer
// than 4 bytes is left as it is.
void UnsaltWords(unsigned char* bytes, std::size_t size, uint32_t salt) {
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        bytes[at] ^= static_cast<unsigned char>(salt);
        bytes[at + 1] ^= static_cast<unsigned char>(salt >> 8);
        bytes[at + 2] ^= static_cast<unsigned char>(salt >> 16);
        bytes[at + 3] ^= static_cast<unsigned char>(salt >> 24);
    }
}

void FillSaltedPattern(void* buffer, uint64_t lbn, uint32_t count, uint32_t lbnSize,
                       uint32_t salt) {
    FillPattern(buffer, lbn, count, lbnSize);
    UnsaltWords(static_cast<unsigned char*>(buffer), std::size_t{count} * lbnSize, salt);
}

UnitResult ClassifyUnit(const unsigned char* data, uint64_t lbn, const QuickGeometry& geometry,
                        uint32_t salt, unsigned char* scratch) {
    const uint32_t size = geometry.LbnSize;
    const std::size_t bytes = geometry.UnitBytes();
    // The copy leaves data as read, because the zero and FFh test below needs the bytes before the
    // salt comes off.
    std::memcpy(scratch, data, bytes);
    UnsaltWords(scratch, bytes, salt);
    UnitResult result{lbn};
    // LBNs are checked in order, and the first that fails decides the whole result; later LBNs are
    // not looked at.
    for (uint32_t i = 0; i < geometry.UnitLbns(); ++i) {
        const std::size_t at = std::size_t{i} * size;
        if (HoldsPattern(scratch + at, lbn + i, size))
            continue;
        result.FirstBadLbn = lbn + i;
        // Zero and FFh bytes are judged as read: the salt would hide them.
        const DecodedLbn raw = DecodeLbn(data + at, lbn + i, size, geometry.LbnCount);
        if (raw.Content == LbnContent::Zeros || raw.Content == LbnContent::Ones) {
            result.State = raw.Content == LbnContent::Zeros ? UnitState::Zeros : UnitState::Ones;
            return result;
        }
        const DecodedLbn decoded = DecodeLbn(scratch + at, lbn + i, size, geometry.LbnCount);
        switch (decoded.Content) {
        case LbnContent::OtherLbn:
            result.State = UnitState::OtherLbn;
            result.Source = decoded.Source;
            break;
        case LbnContent::Changed:
            result.State = UnitState::Changed;
            break;
        default:
            result.State = UnitState::Corrupted;
        }
        return result;
    }
    // Every LBN held its words: State keeps its default Kept, and FirstBadLbn is the unit's first
    // LBN.
    result.FirstBadLbn = lbn;
    return result;
}

QuickFindings JudgeUnits(const std::vector<UnitResult>& units) {
    const std::size_t n = units.size();
    QuickFindings findings{n, n, 0, 0};
    uint64_t failing = 0;
    // Counting down keeps failing as the number of failures in units i..n-1. Each failing unit
    // whose share reaches 9 in 10 (failing*10 >= (n-i)*9) moves the boundary down to it. With 10
    // units where 5, 7, 8 and 9 fail, i = 9, 8 and 7 pass (10>=9, 20>=18, 30>=27), but i = 5 does
    // not (40<45). So Boundary is 7 and Failing is 3.
    for (std::size_t i = n; i-- > 0;) {
        if (!Failed(units[i]))
            continue;
        ++failing;
        if (failing * 10 >= (n - i) * 9) {
            findings.Boundary = i;
            findings.Failing = failing;
        }
    }
    // In that example, unit 5 makes Scattered 1 and unit 6 makes LastGood 6.
    for (std::size_t i = 0; i < findings.Boundary; ++i) {
        if (Failed(units[i]))
            ++findings.Scattered;
        else
            findings.LastGood = i;
    }
    // A boundary with fewer than MinBoundaryFailures failures, or no boundary, marks no smaller
    // size, so those failures count as scattered.
    if (!findings.Fake(units))
        findings.Scattered += findings.Failing;
    return findings;
}

// Integer division turns the LBNs into unit indices. When the indices differ by 1 or less, no unit
// lies strictly between them and the list stays empty.
std::vector<uint64_t> RefineUnits(uint64_t lastGood, uint64_t firstBad,
                                  const QuickGeometry& geometry, uint32_t count) {
    std::vector<uint64_t> lbns;
    const uint64_t low = lastGood / geometry.UnitLbns();
    const uint64_t high = firstBad / geometry.UnitLbns();
    if (high <= low + 1)
        return lbns;
    const uint64_t distance = high - low;
    const uint64_t parts = uint64_t{count} + 1;
    // Unit j lies j/(count+1) of the way from low to high: low 10, high 20, count 3 give units 12,
    // 15 and 17. On a short span, picks repeat or land on low: low 10, high 12, count 3 give 10
    // (not above low), then 11 twice, so one LBN is returned.
    for (uint64_t j = 1; j <= count; ++j) {
        // distance * j / parts without the product, which may pass 64 bits.
        const uint64_t unit = low + distance / parts * j + distance % parts * j / parts;
        if (unit > low && unit < high && (lbns.empty() || geometry.LbnOfUnit(unit) > lbns.back()))
            lbns.push_back(geometry.LbnOfUnit(unit));
    }
    return lbns;
}

// A failing drive gets only its first bad LBN; Scattered above the allowance means at least two
// units failed, so find_if finds one. A good drive is usable up to its last LBN. A fake drive's
// usable bytes are those below the boundary unit's first bad LBN. WrapLbns stays 0 here.
QuickVerdictFacts FactsOf(const std::vector<UnitResult>& units, const QuickFindings& findings,
                          const QuickGeometry& geometry, const CacheFinding& cache) {
    QuickVerdictFacts facts;
    facts.Cache = cache;
    facts.Scattered = findings.Scattered;
    facts.Checked = units.size();
    facts.Fake = findings.Fake(units);
    facts.Failing = !facts.Fake && facts.Scattered > ScatteredAllowance;
    if (facts.Failing) {
        const auto bad = std::find_if(units.begin(), units.end(), Failed);
        facts.HasFirstBad = true;
        facts.FirstBadLbn = bad->FirstBadLbn;
        return facts;
    }
    if (!facts.Fake) {
        facts.UsableBytes = geometry.Bytes();
        facts.HasLastGood = true;
        facts.LastGoodLbn = geometry.LbnCount - 1;
        return facts;
    }
    facts.HasFirstBad = true;
    facts.FirstBadLbn = units[findings.Boundary].FirstBadLbn;
    facts.UsableBytes = facts.FirstBadLbn * geometry.LbnSize;
    // LastGood equals units.size() when no kept unit lies below the boundary, and the last good
    // LBN then stays unknown.
    if (findings.LastGood < units.size()) {
        facts.HasLastGood = true;
        facts.LastGoodLbn = units[findings.LastGood].Lbn + geometry.UnitLbns() - 1;
    }
    return facts;
}

lString QuickVerdictLine(const QuickVerdictFacts& facts) {
    const lString cache = CacheText(facts.Cache);
    // The full-test advice is added when the flush saw no cache within its budget, or had no room
    // to flush past where the units failed.
    const bool unsure = facts.Cache.Seen == CacheFinding::NotSeen || facts.Cache.BudgetFilled;
    const char* advice = unsure ? FullTestAdvice : "";
    // For 3 failing of 7 checked, (6000 + 7) / 14 = 429 tenths, printed as 42.9 %. Adding Checked
    // before dividing by 2*Checked rounds to the nearest tenth.
    if (facts.Failing) {
        // The share in tenths of a percent, rounded.
        const uint64_t tenths = (facts.Scattered * 2000 + facts.Checked) / (facts.Checked * 2);
        const lString firstBad = LbnText(facts.HasFirstBad, facts.FirstBadLbn);
        return SFormat(FailingFormat, facts.Scattered, facts.Checked, tenths / 10, tenths % 10,
                       &firstBad, &cache, advice);
    }
    // The usable size goes to MbFigure in KiB (bytes shifted right by 10) and is printed with
    // three decimals.
    const MbFigure usable(facts.UsableBytes >> 10);
    const lString size = SFormat("%qu.%03uMB", usable.Whole, usable.Frac);
    const lString lastGood = LbnText(facts.HasLastGood, facts.LastGoodLbn);
    const lString firstBad = LbnText(facts.HasFirstBad, facts.FirstBadLbn);
    const lString wrap = facts.WrapLbns ? SFormat(WrapFormat, facts.WrapLbns) : lString();
    const lString scattered = facts.Scattered == 1
                                  ? lString("1 scattered bad unit")
                                  : SFormat("%qu scattered bad units", facts.Scattered);
    return SFormat(VerdictFormat, facts.Fake ? "fake" : "good", &size, &lastGood, &firstBad, &wrap,
                   &cache, &scattered, advice);
}

TestEnd QuickVerdictEnd(const QuickVerdictFacts& facts) {
    return facts.Fake      ? TestEnd::Counterfeit
           : facts.Failing ? TestEnd::Failing
                           : TestEnd::Completed;
}

lString UnitStateText(const UnitResult& unit) {
    switch (unit.State) {
    case UnitState::Kept:
        return lString("kept its data");
    case UnitState::OtherLbn:
        return SFormat("holds the data of LBN = %qu", unit.Source);
    case UnitState::Zeros:
        return lString("reads back as zeros");
    case UnitState::Ones:
        return lString("reads back as FFh bytes");
    case UnitState::Changed:
        return lString("has a few bits changed");
    case UnitState::Corrupted:
        break;
    case UnitState::ReadError:
        return lString("cannot be read");
    case UnitState::WriteError:
        return lString("cannot be written");
    }
    return lString("is corrupted");
}
